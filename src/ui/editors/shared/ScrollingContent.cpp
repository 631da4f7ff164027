#include "ScrollingContent.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace telmara {

void layOutScrolling(QWidget& panel, QWidget* content)
{
    auto* scroll = new QScrollArea(&panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);  // takes ownership
    auto* outer = new QVBoxLayout(&panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

}  // namespace telmara
