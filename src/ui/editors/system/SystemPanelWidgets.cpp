/*
 * Implements the shared builders; each creates its widget with the given parent, which then owns
 * it.
 */
#include "SystemPanelWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace telmara {

QLabel* wrappedLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The buddy receives the focus when the label's shortcut is used.
    label->setBuddy(buddy);
    return label;
}

void fitToContents(QComboBox* combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QLineEdit* secretEdit(const char* name, QWidget* parent)
{
    auto* edit = named(new QLineEdit(parent), name);
    // Password echo mode masks the typed characters; text() still returns them in full.
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace telmara
