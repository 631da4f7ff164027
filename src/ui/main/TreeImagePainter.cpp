/*
 * Paints each main-tree image by its index onto a given painter. Tags are coloured tiles with a
 * sign drawn on them, and folders are a folder shape with a mark in the colour of what they hold.
 * Composite images are built by calling one painter after another, and a badge is drawn last so it
 * sits on top. paintTreeImage looks the index up in a table of function pointers and falls back to
 * the neutral image.
 */
#include "TreeImagePainter.h"

#include <array>

#include "TreeImageShapes.h"
#include "TreeImages.h"

namespace telmara {

namespace {

using namespace treeimage;

// Tags are tiles of their kind's colour; folders show the colour of what they hold.
using Sign = void (*)(QPainter&);

// With add false, only the sign is drawn on the tile. With add true, the translation is undone
// before plusBadge, so the badge is painted at its own unshifted position.
void tagImage(QPainter& p, QRgb fill, Sign sign, bool add)
{
    tile(p, fill);
    if (!add) {
        sign(p);
        return;
    }
    // Out of the badge's way.
    p.translate(-1, -1);
    sign(p);
    p.translate(1, 1);
    plusBadge(p);
}

// Fixes the bolt's colour to white so it fits the one-argument Sign signature that tagImage takes.
void whiteBolt(QPainter& p)
{
    bolt(p, color::white);
}

// The add flag is a template parameter so each variant is a plain function pointer for the table:
// valueImage<false> fills slot 5 and valueImage<true> fills slot 22.
template <bool add>
void valueImage(QPainter& p)
{
    tagImage(p, color::blue, sparkline, add);
}

template <bool add>
void commandImage(QPainter& p)
{
    tagImage(p, color::orange, whiteBolt, add);
}

template <bool add>
void variableImage(QPainter& p)
{
    tagImage(p, color::purple, letterV, add);
}

template <bool add>
void taskImage(QPainter& p)
{
    tagImage(p, color::green, checkMark, add);
}

void stringsImage(QPainter& p)
{
    tagImage(p, color::teal, letterT, false);
}

void valuesFolder(QPainter& p)
{
    folder(p);
    folderMark(p, color::blue);
}

void commandsFolder(QPainter& p)
{
    folder(p);
    folderMark(p, color::orange);
}

void variablesFolder(QPainter& p)
{
    folder(p);
    folderMark(p, color::purple);
}

// Joins two painters at compile time into one function pointer. The base is painted first, so the
// badge covers it.
template <void (*base)(QPainter&), void (*badge)(QPainter&)>
void badged(QPainter& p)
{
    base(p);
    badge(p);
}

void subscriber(QPainter& p)
{
    person(p, {}, color::blue, color::blue);
}

void subscriberGroups(QPainter& p)
{
    // The slate figure is drawn first, so the blue one, shifted the other way, overlaps it.
    person(p, {2.5, -1}, color::slateLight, color::slateLight);
    person(p, {-2, 1}, color::blue, color::blue);
}

void settingsGear(QPainter& p)
{
    gear(p, {8, 8}, 7, color::slate);
}

void incomingCalls(QPainter& p)
{
    handset(p);
    arrow(p, {15, 1}, {10, 6}, color::blue);
}

void readFromModem(QPainter& p)
{
    modem(p);
    arrow(p, {7, 10}, {0.5, 10}, color::blue);
}

void writeToModem(QPainter& p)
{
    modem(p);
    arrow(p, {0.5, 10}, {7.5, 10}, color::orange);
}

void cloneImage(QPainter& p)
{
    page(p, QRectF(1.5, 1.5, 9, 10));
    page(p, QRectF(5.5, 4.5, 9, 10));
}

void logImage(QPainter& p)
{
    page(p, QRectF(2.5, 1.5, 11, 13));
    textLines(p, 5, 11, 6, 4);
}

void systemTag(QPainter& p)
{
    priceTag(p, color::blue);
}

// The painter of each image, by index.
using ImagePainter = void (*)(QPainter&);
// Each entry's position is the image index it paints. For example, slot 17 paints a chip with a
// plus badge, and several slots share neutral.
constexpr std::array<ImagePainter, treeImageCount> kPainters = {
    /*  0 */ plug,
    /*  1 */ neutral,
    /*  2 */ chip,
    /*  3 */ commandsFolder,
    /*  4 */ valuesFolder,
    /*  5 */ valueImage<false>,
    /*  6 */ commandImage<false>,
    /*  7 */ subscriber,
    /*  8 */ subscriberGroups,
    /*  9 */ taskImage<false>,
    /* 10 */ openFolder,
    /* 11 */ floppy,
    /* 12 */ calendar,
    /* 13 */ settingsGear,
    /* 14 */ incomingCalls,
    /* 15 */ neutral,
    /* 16 */ neutral,
    /* 17 */ badged<chip, plusBadge>,
    /* 18 */ neutral,
    /* 19 */ readFromModem,
    /* 20 */ writeToModem,
    /* 21 */ commandImage<true>,
    /* 22 */ valueImage<true>,
    /* 23 */ taskImage<true>,
    /* 24 */ badged<valuesFolder, plusBadge>,
    /* 25 */ badged<chip, updateBadge>,
    /* 26 */ simCard,
    /* 27 */ terminalBlock,
    /* 28 */ ioArrows,
    /* 29 */ variablesFolder,
    /* 30 */ badged<variablesFolder, plusBadge>,
    /* 31 */ variableImage<true>,
    /* 32 */ variableImage<false>,
    /* 33 */ redCross,
    /* 34 */ cloneImage,
    /* 35 */ logImage,
    /* 36 */ server,
    /* 37 */ stringsImage,
    /* 38 */ neutral,
    /* 39 */ neutral,
    /* 40 */ badged<chip, importBadge>,
    /* 41 */ badged<plug, plusBadge>,
    /* 42 */ globe,
    /* 43 */ badged<systemTag, gearBadge>,
    /* 44 */ book,
    /* 45 */ badged<hierarchy, importBadge>,
    /* 46 */ clockFace,
    /* 47 */ speechBubble,
    /* 48 */ envelope,
    /* 49 */ paperPlane,
};

}  // namespace

void paintTreeImage(QPainter& painter, int index)
{
    // Any index outside 0 to treeImageCount-1, such as -1, paints neutral instead of reading past
    // the table.
    if (index >= 0 && index < treeImageCount)
        kPainters[static_cast<std::size_t>(index)](painter);
    else
        neutral(painter);
}

}  // namespace telmara
