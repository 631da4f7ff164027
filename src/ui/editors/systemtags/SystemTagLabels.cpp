/*
 * Sets up two labels as selectable form rows and gives them fixed object names, so every panel
 * that calls this names its name and comment labels the same way.
 */
#include "SystemTagLabels.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>

namespace telmara {

void addNameAndComment(QFormLayout& form, QLabel& name, QLabel& comment)
{
    name.setObjectName(QStringLiteral("lblNameInSystem"));
    comment.setObjectName(QStringLiteral("lblComment"));
    comment.setWordWrap(true);
    for (QLabel* label : {&name, &comment})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form.addRow(QCoreApplication::translate("SystemTagLabels", "Name in system:"), &name);
    form.addRow(QCoreApplication::translate("SystemTagLabels", "Comment"), &comment);
}

}  // namespace telmara
