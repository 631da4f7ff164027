#include "ScrollingContent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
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

void scrollIntoView(QWidget& widget)
{
    QScrollArea* area = nullptr;
    for (QWidget* w = widget.parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (!area || !area->widget()) return;
    // Inner layouts first: each one's new size hint reaches the layout around it.
    for (QWidget* w = widget.parentWidget(); w && w != area->viewport(); w = w->parentWidget())
        if (w->layout()) w->layout()->activate();
    // The area resizes its content and its scroll bars on a layout request.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area, &request);
    area->ensureWidgetVisible(&widget);
}

}  // namespace telmara
