/*
 * Draws its own text, elided in the middle to fit the contents less four pixels on each side. It
 * asks for the width it was built with and a height of the font height plus six, and reports left
 * clicks.
 */
#include "StatusField.h"

#include <QMouseEvent>
#include <QPainter>

namespace telmara {

StatusField::StatusField(int width, QWidget* parent) : QFrame(parent), width_(width)
{
    setFrameShape(QFrame::NoFrame);
    setMinimumWidth(60);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusField::setText(const QString& text)
{
    text_ = text;
    setToolTip(text);
    update();
}

void StatusField::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(4, 0, -4, 0);
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideMiddle, area.width());
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

void StatusField::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release still inside the field counts, so a press dragged off it emits
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

QSize StatusField::sizeHint() const
{
    return {width_, fontMetrics().height() + 6};
}

}  // namespace telmara
