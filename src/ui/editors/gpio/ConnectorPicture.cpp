/*
 * Paints a fixed-size connector face: a rounded housing with a latch tab centred above it and two
 * rows of five numbered contact squares, all coloured from the widget's palette.
 */
#include "ConnectorPicture.h"

#include <QPainter>

namespace telmara {

namespace {

constexpr int kColumns = 5;
constexpr int kCell = 30;
constexpr int kMargin = 10;
constexpr int kLatch = 8;

}  // namespace

ConnectorPicture::ConnectorPicture(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ConnectorPicture::sizeHint() const
{
    // Width is 5 × 30 + 2 × 10 = 170 and height is 2 × 30 + 2 × 10 + 8 = 88, which leaves room for
    // the latch above the body.
    return {kColumns * kCell + 2 * kMargin, 2 * kCell + 2 * kMargin + kLatch};
}

void ConnectorPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRect body(kMargin, kMargin + kLatch, kColumns * kCell, 2 * kCell);
    // The latch marks the top side of the housing.
    p.setPen(QPen(pal.color(QPalette::WindowText), 1.5));
    p.setBrush(pal.color(QPalette::Mid));
    // The body spans x 10 to 160 with its centre at 85, so the 30-wide latch spans x 70 to 100 and
    // rises from y 10 to the body top at 18.
    p.drawRect(QRect(body.center().x() - kCell / 2, kMargin, kCell, kLatch));
    p.setBrush(pal.color(QPalette::Button));
    p.drawRoundedRect(body, 4, 4);

    QFont font = p.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    p.setFont(font);
    // Contacts 1-5 in the top row, 6-10 below, numbered from the left.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell(body.left() + column * kCell, body.top() + row * kCell, kCell, kCell);
            const QRect contact = cell.adjusted(4, 4, -4, -4);
            p.setBrush(pal.color(QPalette::Base));
            p.drawRect(contact);
            // Each contact is its 30-pixel cell inset by 4, which gives 22 × 22. The number is row
            // × 5 + column + 1, so row 1, column 2 shows 8.
            p.drawText(contact, Qt::AlignCenter, QString::number(row * kColumns + column + 1));
        }
    }
}

}  // namespace telmara
