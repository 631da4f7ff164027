#pragma once
// The shapes the tree images are made of. Everything is drawn on a 16 x 16 grid that the
// caller scales to the pixel size: fills end on whole units and thin strokes run along half
// units, so the 16 and 32 pixel renderings stay sharp.

#include <QPainter>
#include <QPointF>
#include <QRgb>

namespace telmara::treeimage {

// One palette for the whole set: a hue per kind of thing, a darker shade for depth.
namespace color {
constexpr QRgb blue = 0xFF2D7DD2;
constexpr QRgb blueDark = 0xFF1B5A9E;
constexpr QRgb blueLight = 0xFFD5E6F7;
constexpr QRgb amber = 0xFFF4BE4F;
constexpr QRgb amberDark = 0xFFD69A2A;
constexpr QRgb green = 0xFF2E9E5B;
constexpr QRgb greenDark = 0xFF1F7A43;
constexpr QRgb red = 0xFFD9463F;
constexpr QRgb orange = 0xFFEC8A2C;
constexpr QRgb purple = 0xFF8A63C8;
constexpr QRgb teal = 0xFF18A3A0;
constexpr QRgb sky = 0xFF2AA3E0;
constexpr QRgb slate = 0xFF4A5B6E;
constexpr QRgb slateLight = 0xFF8795A4;
constexpr QRgb paper = 0xFFFFFFFF;
constexpr QRgb paperEdge = 0xFF8C99A6;
constexpr QRgb line = 0xFFB4BEC8;
constexpr QRgb white = 0xFFFFFFFF;
}  // namespace color

QColor rgb(QRgb value);
void fillRect(QPainter& p, const QRectF& rect, QRgb fill, qreal radius = 0);
void strokeLine(QPainter& p, QPointF from, QPointF to, QRgb stroke, qreal width = 1,
                Qt::PenCapStyle cap = Qt::FlatCap);
void strokePolyline(QPainter& p, std::initializer_list<QPointF> points, QRgb stroke, qreal width);
void fillPolygon(QPainter& p, std::initializer_list<QPointF> points, QRgb fill);
void fillCircle(QPainter& p, QPointF center, qreal radius, QRgb fill);

// Containers.
void folder(QPainter& p);
void openFolder(QPainter& p);
// A small square of a tag's colour on a folder's front: what the folder holds.
void folderMark(QPainter& p, QRgb fill);

// Tags: a rounded tile of the tag's colour with a white sign.
void tile(QPainter& p, QRgb fill);
void sparkline(QPainter& p);
void bolt(QPainter& p, QRgb fill);
void checkMark(QPainter& p);
void letterV(QPainter& p);
void letterT(QPainter& p);

// Things.
void chip(QPainter& p);
void plug(QPainter& p);
void person(QPainter& p, QPointF offset, QRgb head, QRgb body);
void gear(QPainter& p, QPointF center, qreal radius, QRgb fill);
void page(QPainter& p, const QRectF& rect);
void textLines(QPainter& p, qreal left, qreal right, qreal top, int count);
void modem(QPainter& p);
void simCard(QPainter& p);
void terminalBlock(QPainter& p);
void ioArrows(QPainter& p);
void globe(QPainter& p);
void clockFace(QPainter& p);
void calendar(QPainter& p);
void envelope(QPainter& p);
void speechBubble(QPainter& p);
void paperPlane(QPainter& p);
void book(QPainter& p);
void floppy(QPainter& p);
void handset(QPainter& p);
void server(QPainter& p);
void priceTag(QPainter& p, QRgb fill);
void hierarchy(QPainter& p);
void redCross(QPainter& p);
void neutral(QPainter& p);

// Arrows: a shaft with a head, pointing from `from` to `to` along one axis.
void arrow(QPainter& p, QPointF from, QPointF to, QRgb fill);

// Badges in the lower right corner, set off from the image by a white ring.
void plusBadge(QPainter& p);
void importBadge(QPainter& p);
void updateBadge(QPainter& p);
void gearBadge(QPainter& p);

}  // namespace telmara::treeimage
