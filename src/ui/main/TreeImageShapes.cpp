/*
 * Implements the drawing helpers and the glyph routines that the tree images are built from, all
 * in the 16-unit grid, with the caller's painter transform doing all scaling. Each glyph paints
 * through the shared helpers (fillRect, fillPolygon, fillCircle, strokeLine, strokePolyline),
 * which turn a QRgb into a colour through rgb and fill a path or draw with a pen on the painter
 * they are handed. Within a glyph, later fills cover earlier ones, so the order of calls shapes
 * the picture. fillPath and strokePath calls leave the painter's pen and brush alone, while
 * strokeLine, strokePolyline, globe, calendar and envelope leave a pen (and, except strokeLine, no
 * brush) set on the painter for whatever draws next. The badges share one centre and radius, so
 * they land in the same corner.
 */
#include "TreeImageShapes.h"

#include <QPainterPath>
#include <QTransform>
#include <QVector2D>

namespace telmara::treeimage {

namespace {

// The lower right corner where every badge sits.
constexpr QPointF kBadgeCenter{11.5, 11.5};
// The coloured disk spans 7.75 to 15.25 on each axis; badgeDisk adds one unit for its white ring.
constexpr qreal kBadgeRadius = 3.75;

// closeSubpath joins the last point back to the first, so a stroked outline (page) also draws the
// closing edge, not only a fill.
QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// The larger white disk goes first and the coloured one over it, leaving a one-unit white ring
// between the badge and the image below.
void badgeDisk(QPainter& p, QRgb fill)
{
    fillCircle(p, kBadgeCenter, kBadgeRadius + 1, color::white);
    fillCircle(p, kBadgeCenter, kBadgeRadius, fill);
}

// Body disk of 0.74 r plus eight teeth, each a rounded bar from r to 0.5 r out, turned in 45
// degree steps about the centre. Since 0.5 r lies inside the body, every tooth joins it. With r =
// 4: body radius 2.96, teeth 1.68 wide reaching from 2 to 4 units out, hole radius 1.28.
// WindingFill keeps the overlaps filled, and simplified merges them into one outline before the
// hole is cut.
QPainterPath gearPath(QPointF center, qreal radius)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(center, radius * 0.74, radius * 0.74);
    const qreal tooth = radius * 0.42;
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(center.x(), center.y());
        turn.rotate(45.0 * i);
        QPainterPath t;
        t.addRoundedRect(QRectF(-tooth / 2, -radius, tooth, radius * 0.5), 0.4, 0.4);
        path.addPath(turn.map(t));
    }
    QPainterPath hole;
    hole.addEllipse(center, radius * 0.32, radius * 0.32);
    return path.simplified().subtracted(hole);
}

// The head circle ends at y 7.5 and the shoulders start at 8.75, so head and body are separate
// subpaths. Both are shifted by `o` and returned in one path, so person can stroke them together.
QPainterPath personPath(QPointF o)
{
    QPainterPath path;
    path.addEllipse(QPointF(8, 4.75) + o, 2.75, 2.75);
    QPainterPath body;
    body.moveTo(QPointF(2.5, 15) + o);
    body.lineTo(QPointF(2.5, 13) + o);
    body.cubicTo(QPointF(2.5, 10) + o, QPointF(5, 8.75) + o, QPointF(8, 8.75) + o);
    body.cubicTo(QPointF(11, 8.75) + o, QPointF(13.5, 10) + o, QPointF(13.5, 13) + o);
    body.lineTo(QPointF(13.5, 15) + o);
    body.closeSubpath();
    path.addPath(body);
    return path;
}

}  // namespace

// fromRgba reads the alpha byte, so every palette colour, each with alpha 0xFF, is opaque.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A radius of 0 gives sharp corners; a non-zero radius is in grid units and is used for both axes
// of each corner.
void fillRect(QPainter& p, const QRectF& rect, QRgb fill, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    p.fillPath(path, rgb(fill));
}

// Leaves its pen set on the painter. The default flat cap ends the line exactly at its points,
// while a round cap reaches half the width past them.
void strokeLine(QPainter& p, QPointF from, QPointF to, QRgb stroke, qreal width,
                Qt::PenCapStyle cap)
{
    p.setPen(QPen(rgb(stroke), width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawLine(from, to);
}

// Leaves this pen and an empty brush set on the painter. Round caps and joins soften the bends of
// the check mark and the V.
void strokePolyline(QPainter& p, std::initializer_list<QPointF> points, QRgb stroke, qreal width)
{
    p.setPen(QPen(rgb(stroke), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

void fillPolygon(QPainter& p, std::initializer_list<QPointF> points, QRgb fill)
{
    p.fillPath(polygonPath(points), rgb(fill));
}

void fillCircle(QPainter& p, QPointF center, qreal radius, QRgb fill)
{
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    p.fillPath(path, rgb(fill));
}

// The tab and the body form one path under WindingFill, so their overlap stays filled. The amber
// front from y 5 down covers the lower body, leaving the tab and a two-unit dark strip (y 3 to 5)
// visible above it.
void folder(QPainter& p)
{
    QPainterPath back;
    back.setFillRule(Qt::WindingFill);
    back.addRoundedRect(QRectF(1, 2, 6, 3), 1, 1);
    back.addRoundedRect(QRectF(1, 3, 14, 11), 1, 1);
    p.fillPath(back, rgb(color::amberDark));
    fillRect(p, QRectF(1, 5, 14, 9), color::amber, 1);
}

// The white sheet spans y 5 to 9, and the slanted front from y 7 down covers its lower half, so
// paper shows between y 5 and 7. The front's top edge runs 3.5 to 15.5 and its bottom edge 1 to
// 13, so it leans right.
void openFolder(QPainter& p)
{
    QPainterPath back;
    back.setFillRule(Qt::WindingFill);
    back.addRoundedRect(QRectF(1, 2, 6, 3), 1, 1);
    back.addRoundedRect(QRectF(1, 3, 13, 11), 1, 1);
    p.fillPath(back, rgb(color::amberDark));
    fillRect(p, QRectF(3, 5, 10, 4), color::paper);
    fillPolygon(p, {{3.5, 7}, {15.5, 7}, {13, 14}, {1, 14}}, color::amber);
}

// Sits at 5 to 11 by 7 to 12, inside the folder front (1 to 15 by 5 to 14), so it must be drawn
// after folder or openFolder.
void folderMark(QPainter& p, QRgb fill)
{
    fillRect(p, QRectF(5, 7, 6, 5), fill, 1);
}

// A 14-unit square with corner radius 3, the ground for the white signs that follow.
void tile(QPainter& p, QRgb fill)
{
    fillRect(p, QRectF(1, 1, 14, 14), fill, 3);
}

void sparkline(QPainter& p)
{
    strokePolyline(p, {{3.5, 10.5}, {6, 6.5}, {9, 10}, {12.5, 4.5}}, color::white, 1.6);
}

// Six points zig-zagging from the top at (9.5, 2) to the bottom at (6.5, 14).
void bolt(QPainter& p, QRgb fill)
{
    fillPolygon(p, {{9.5, 2}, {4, 8.75}, {7.5, 8.75}, {6.5, 14}, {12, 7.25}, {8.5, 7.25}}, fill);
}

void checkMark(QPainter& p)
{
    strokePolyline(p, {{4.5, 8.5}, {7, 11}, {11.5, 5}}, color::white, 1.8);
}

void letterV(QPainter& p)
{
    strokePolyline(p, {{5, 5}, {8, 11}, {11, 5}}, color::white, 1.8);
}

// A bar two units high, with a stem two units wide centred under it at x 7 to 9.
void letterT(QPainter& p)
{
    fillRect(p, QRectF(4, 4, 8, 2), color::white);
    fillRect(p, QRectF(7, 4, 2, 8), color::white);
}

// The pins come first, at 5, 7 and 9 on every side. The body (3 to 12) covers their inner ends,
// and the light dot marks one corner.
void chip(QPainter& p)
{
    for (const qreal x : {5.0, 7.0, 9.0}) {
        fillRect(p, QRectF(x, 1.5, 1, 2), color::slateLight);
        fillRect(p, QRectF(x, 11.5, 1, 2), color::slateLight);
        fillRect(p, QRectF(1.5, x, 2, 1), color::slateLight);
        fillRect(p, QRectF(11.5, x, 2, 1), color::slateLight);
    }
    fillRect(p, QRectF(3, 3, 9, 9), color::slate, 1.5);
    fillCircle(p, {5.5, 5.5}, 0.9, color::slateLight);
}

// Prongs, body, neck and cable are drawn top down, each covering the joint with the one above.
void plug(QPainter& p)
{
    fillRect(p, QRectF(5, 1, 2, 4), color::slateLight, 0.5);
    fillRect(p, QRectF(9, 1, 2, 4), color::slateLight, 0.5);
    fillRect(p, QRectF(3, 4, 10, 7), color::teal, 2);
    fillRect(p, QRectF(6, 10, 4, 3), color::teal);
    fillRect(p, QRectF(7, 12, 2, 3), color::slate);
}

// The white 1.5-unit outline is stroked first, and the fills then cover its inner half, leaving a
// 0.75-unit rim. A second person drawn over a first one thus keeps its rim on top. Subtracting the
// head from the whole path leaves only the body.
void person(QPainter& p, QPointF offset, QRgb head, QRgb body)
{
    const QPainterPath path = personPath(offset);
    // The outline keeps two overlapping people apart.
    p.strokePath(path, QPen(rgb(color::white), 1.5));
    QPainterPath headPath;
    headPath.addEllipse(QPointF(8, 4.75) + offset, 2.75, 2.75);
    p.fillPath(path.subtracted(headPath), rgb(body));
    p.fillPath(headPath, rgb(head));
}

void gear(QPainter& p, QPointF center, qreal radius, QRgb fill)
{
    p.fillPath(gearPath(center, radius), rgb(fill));
}

// QRectF's right and bottom are left plus width and top plus height. The sheet loses a three-unit
// corner at the top right, its one-unit edge is centred on the outline, and the fold triangle is
// drawn last, over the edge.
void page(QPainter& p, const QRectF& rect)
{
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const QPainterPath sheet = polygonPath({{l, t}, {r - 3, t}, {r, t + 3}, {r, b}, {l, b}});
    p.fillPath(sheet, rgb(color::paper));
    p.strokePath(sheet, QPen(rgb(color::paperEdge), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    fillPolygon(p, {{r - 3, t}, {r - 3, t + 3}, {r, t + 3}}, color::line);
}

// One-unit bars every two units, with the last one at 60 percent width. For left 4, right 12, top
// 5 and count 3, the bars sit at y 5, 7 and 9, and the last spans 4 to 8.8. A count of zero or
// less draws nothing.
void textLines(QPainter& p, qreal left, qreal right, qreal top, int count)
{
    for (int i = 0; i < count; ++i) {
        const qreal end = i == count - 1 ? left + (right - left) * 0.6 : right;
        fillRect(p, QRectF(left, top + 2 * i, end - left, 1), color::slateLight);
    }
}

// The antenna rod (y 1 to 6) runs into the case, which starts at y 5, so it appears to come out of
// the top.
void modem(QPainter& p)
{
    fillRect(p, QRectF(12, 1, 1, 5), color::slate);
    fillCircle(p, {12.5, 1.5}, 1.1, color::slate);
    fillRect(p, QRectF(8, 5, 7, 10), color::slate, 1.5);
    fillRect(p, QRectF(10, 7, 3, 1), color::slateLight);
    fillRect(p, QRectF(10, 12, 1, 1), color::green);
    fillRect(p, QRectF(12, 12, 1, 1), color::green);
}

void simCard(QPainter& p)
{
    // The card's top right corner is cut. The contact pad is amber, with dark amber strips that
    // divide it.
    fillPolygon(p, {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, color::blue);
    fillRect(p, QRectF(5, 7, 6, 5), color::amber, 1);
    fillRect(p, QRectF(5, 9, 6, 1), color::amberDark);
    fillRect(p, QRectF(7, 7, 1, 2), color::amberDark);
    fillRect(p, QRectF(8, 10, 1, 2), color::amberDark);
}

// Each screw is a white disk with a diagonal slot. The slots go through strokeLine, so the
// slateLight pen stays set on the painter afterwards.
void terminalBlock(QPainter& p)
{
    fillRect(p, QRectF(1, 3, 14, 10), color::green, 1.5);
    fillRect(p, QRectF(1, 10, 14, 3), color::greenDark, 1);
    for (const qreal x : {4.5, 8.0, 11.5}) {
        fillCircle(p, {x, 6.5}, 1.9, color::white);
        strokeLine(p, {x - 1.1, 7.6}, {x + 1.1, 5.4}, color::slateLight, 0.9);
    }
    for (const qreal x : {3.5, 7.0, 10.5}) fillRect(p, QRectF(x, 11, 2, 1), color::slate);
}

// Two arrows pointing in opposite directions, at y 5 and y 11.
void ioArrows(QPainter& p)
{
    arrow(p, {1.5, 5}, {14.5, 5}, color::teal);
    arrow(p, {14.5, 11}, {1.5, 11}, color::teal);
}

void globe(QPainter& p)
{
    // Centred on a pixel centre, so the meridian and the equator stay one pixel wide.
    fillCircle(p, {7.5, 7.5}, 7, color::blue);
    // drawEllipse would fill with the current brush; clearing it leaves only the outlines, and
    // this pen and empty brush stay set afterwards.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(color::white), 1));
    p.drawEllipse(QPointF(7.5, 7.5), 3, 6.5);
    p.drawLine(QPointF(7.5, 1), QPointF(7.5, 14));
    p.drawLine(QPointF(1, 7.5), QPointF(14, 7.5));
    p.drawLine(QPointF(2.5, 4.5), QPointF(12.5, 4.5));
    p.drawLine(QPointF(2.5, 10.5), QPointF(12.5, 10.5));
}

// The hands run from (8, 4.5) to the centre and on to (10.5, 9.5).
void clockFace(QPainter& p)
{
    fillCircle(p, {8, 8}, 7, color::blue);
    fillCircle(p, {8, 8}, 5.5, color::paper);
    strokePolyline(p, {{8, 4.5}, {8, 8}, {10.5, 9.5}}, color::slate, 1.4);
}

// The border is stroked half a unit inside the sheet, so the one-unit line stays within 1 to 15.
// The square red bar at y 5 to 7 squares off the rounded header's lower corners. The last grid
// cell is painted slateLight and then red over it.
void calendar(QPainter& p)
{
    fillRect(p, QRectF(1, 3, 14, 12), color::paper, 1.5);
    p.setPen(QPen(rgb(color::paperEdge), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 11), 1.5, 1.5);
    fillRect(p, QRectF(1, 3, 14, 4), color::red, 1.5);
    fillRect(p, QRectF(1, 5, 14, 2), color::red);
    fillRect(p, QRectF(4, 1, 2, 4), color::slate, 0.75);
    fillRect(p, QRectF(10, 1, 2, 4), color::slate, 0.75);
    for (const qreal y : {8.5, 11.5})
        for (const qreal x : {3.5, 6.5, 9.5}) fillRect(p, QRectF(x, y, 2, 2), color::slateLight);
    fillRect(p, QRectF(9.5, 11.5, 2, 2), color::red);
}

void envelope(QPainter& p)
{
    // The border is inset half a unit so the stroke stays inside the fill. The flap runs from the
    // top corners down to (8, 9).
    fillRect(p, QRectF(1, 3, 14, 10), color::blueLight, 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(color::blue), 1));
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1, 1);
    strokePolyline(p, {{2, 4}, {8, 9}, {14, 4}}, color::blue, 1);
}

void speechBubble(QPainter& p)
{
    fillRect(p, QRectF(1, 2, 14, 9.5), color::blue, 3);
    // The tail triangle starts at y 10, inside the bubble (which ends at 11.5), so it joins
    // without a seam.
    fillPolygon(p, {{3.5, 10}, {3.5, 14.5}, {8, 10}}, color::blue);
    for (const qreal x : {5.0, 8.0, 11.0}) fillCircle(p, {x, 6.75}, 1.1, color::white);
}

// The light body, then the dark fold, then the right wing in light again over part of the fold.
// The dark only stays to the left of the edge from (7.5, 10.5) to (15, 1.5).
void paperPlane(QPainter& p)
{
    fillPolygon(p, {{1, 7.5}, {15, 1.5}, {12, 14}, {7.5, 10.5}}, color::sky);
    fillPolygon(p, {{5.5, 9.25}, {15, 1.5}, {7.5, 10.5}, {6.5, 14}}, color::blueDark);
    fillPolygon(p, {{7.5, 10.5}, {15, 1.5}, {12, 14}}, color::sky);
}

void book(QPainter& p)
{
    // The dark three-unit spine covers the cover's left part. The white strip near the bottom
    // shows the pages, and two light bars show a title.
    fillRect(p, QRectF(3, 1, 11, 14), color::blue, 1.5);
    fillRect(p, QRectF(3, 1, 3, 14), color::blueDark, 1.5);
    fillRect(p, QRectF(6, 12, 7, 1.5), color::paper);
    fillRect(p, QRectF(8, 4, 4, 1), color::blueLight);
    fillRect(p, QRectF(8, 6, 4, 1), color::blueLight);
}

void floppy(QPainter& p)
{
    fillPolygon(p, {{2, 2}, {12, 2}, {14, 4}, {14, 14}, {2, 14}}, color::blue);
    fillRect(p, QRectF(5, 2, 6, 4), color::blueLight);
    fillRect(p, QRectF(8, 3, 2, 2), color::blue);
    fillRect(p, QRectF(4, 9, 8, 5), color::paper, 0.75);
    fillRect(p, QRectF(5, 11, 6, 1), color::line);
}

// The arc lies on a circle of radius 9 centred at (12.5, 3.5), from 175 to 275 degrees, which runs
// from about (3.5, 2.7) to (13.3, 12.5). The same rounded pad is placed at each end, turned to
// follow the curve.
void handset(QPainter& p)
{
    QPainterPath curve;
    const QRectF circle(3.5, -5.5, 18, 18);
    curve.arcMoveTo(circle, 175);
    curve.arcTo(circle, 175, 100);
    p.strokePath(curve, QPen(rgb(color::green), 3.2, Qt::SolidLine, Qt::RoundCap));
    QTransform ear;
    ear.translate(3.6, 3.8);
    ear.rotate(-8);
    QPainterPath pad;
    pad.addRoundedRect(QRectF(-2.4, -1.9, 4.8, 3.8), 1.4, 1.4);
    p.fillPath(ear.map(pad), rgb(color::green));
    QTransform mouth;
    mouth.translate(12.2, 12.4);
    mouth.rotate(-82);
    p.fillPath(mouth.map(pad), rgb(color::green));
}

// Two units five high, at y 2 and y 9, each with a green light and a slot.
void server(QPainter& p)
{
    for (const qreal y : {2.0, 9.0}) {
        fillRect(p, QRectF(2, y, 12, 5), color::slate, 1.25);
        fillRect(p, QRectF(4, y + 2, 2, 1), color::green);
        fillRect(p, QRectF(8, y + 2, 4, 1), color::slateLight);
    }
}

// The tag points left, with its hole cut before turning. The translate, rotate and translate pivot
// on the grid centre, and the 45 degree turn moves the point to the upper left.
void priceTag(QPainter& p, QRgb fill)
{
    QTransform turn;
    turn.translate(8, 8);
    turn.rotate(45);
    turn.translate(-8, -8);
    QPainterPath tag = polygonPath({{0.5, 8}, {4.5, 4}, {14, 4}, {14, 12}, {4.5, 12}});
    QPainterPath hole;
    hole.addEllipse(QPointF(4.75, 8), 1.3, 1.3);
    p.fillPath(turn.map(tag.subtracted(hole)), rgb(fill));
}

void hierarchy(QPainter& p)
{
    // The connector bars come first, so the boxes drawn after them cover the bars' ends.
    fillRect(p, QRectF(3, 5, 1, 8), color::slateLight);
    fillRect(p, QRectF(3, 7, 4, 1), color::slateLight);
    fillRect(p, QRectF(3, 12, 4, 1), color::slateLight);
    fillRect(p, QRectF(1, 1, 5, 4), color::teal, 1);
    fillRect(p, QRectF(7, 5.5, 7, 4), color::teal, 1);
    fillRect(p, QRectF(7, 10.5, 3, 4), color::teal, 1);
}

void redCross(QPainter& p)
{
    // Round caps reach 1.5 units past the end points, so each stroke spans 2 to 14.
    strokeLine(p, {3.5, 3.5}, {12.5, 12.5}, color::red, 3, Qt::RoundCap);
    strokeLine(p, {12.5, 3.5}, {3.5, 12.5}, color::red, 3, Qt::RoundCap);
}

void neutral(QPainter& p)
{
    // A two-unit grey frame with rounded corners around a white centre.
    fillRect(p, QRectF(3, 3, 10, 10), color::line, 2.5);
    fillRect(p, QRectF(5, 5, 6, 6), color::paper, 1.5);
}

void arrow(QPainter& p, QPointF from, QPointF to, QRgb fill)
{
    // `d` is the unit direction and `n` its normal. The shaft is 2 wide, the head 6 wide and 3.5
    // long. From (1.5, 5) to (14.5, 5): d = (1, 0), n = (0, 1) and base = (11, 5), giving the
    // points (1.5, 6), (11, 6), (11, 8), (14.5, 5), (11, 2), (11, 4) and (1.5, 4).
    const QVector2D along(to - from);
    const QPointF d = (along / along.length()).toPointF();
    const QPointF n(-d.y(), d.x());
    const qreal shaft = 1.0, head = 3.0, headLength = 3.5;
    const QPointF base = to - d * headLength;
    fillPolygon(p,
                {from + n * shaft, base + n * shaft, base + n * head, to, base - n * head,
                 base - n * shaft, from - n * shaft},
                fill);
}

void plusBadge(QPainter& p)
{
    badgeDisk(p, color::green);
    // Arms five long and one wide, crossing at 11 to 12, which centres the plus on 11.5.
    fillRect(p, QRectF(9, 11, 5, 1), color::white);
    fillRect(p, QRectF(11, 9, 1, 5), color::white);
}

void importBadge(QPainter& p)
{
    badgeDisk(p, color::blue);
    // The stem from 8.5 to 12 ends inside the head, which points down to 14.25.
    fillRect(p, QRectF(11, 8.5, 1, 3.5), color::white);
    fillPolygon(p, {{9, 11.5}, {14, 11.5}, {11.5, 14.25}}, color::white);
}

void updateBadge(QPainter& p)
{
    badgeDisk(p, color::green);
    // The mirror of the import arrow: the stem runs from 11 to 14.5 and the head points up to
    // 8.75.
    fillRect(p, QRectF(11, 11, 1, 3.5), color::white);
    fillPolygon(p, {{9, 11.5}, {14, 11.5}, {11.5, 8.75}}, color::white);
}

void gearBadge(QPainter& p)
{
    // No coloured disk here: the slate gear of radius 4 sits straight on the white disk, and its
    // teeth end 0.75 inside its edge.
    fillCircle(p, kBadgeCenter, kBadgeRadius + 1, color::white);
    gear(p, kBadgeCenter, kBadgeRadius + 0.25, color::slate);
}

}  // namespace telmara::treeimage
