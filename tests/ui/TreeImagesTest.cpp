/*
 * Checks the tree's image list. Every index must paint something at 16 pixels and offer 16 and 32
 * pixel sizes. Each index outside kUnused must look different from all others at 32 pixels, while
 * the kUnused indexes all match one picture. Indexes outside the list give a null icon, and the
 * list is one shared object. An optional test draws every image onto a PNG sheet.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <set>

#include "ui/main/TreeImages.h"

namespace telmara {
namespace {

// Indexes the program never uses; they share one neutral picture.
const std::set<int> kUnused{1, 15, 16, 18, 38, 39};

// A pixel ratio of 1.0 makes the pixmap exactly `size` pixels, and one fixed format lets `==`
// compare pixels, not storage layouts.
QImage rendered(int index, int size)
{
    return treeImage(index)
        .pixmap(QSize(size, size), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// A fully transparent image counts as unpainted; one pixel with alpha above zero is enough.
bool hasPaint(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

TEST(TreeImages, EveryIndexIsPaintedAtTheGridSizeAndItsDouble)
{
    ASSERT_EQ(treeImageList().size(), static_cast<std::size_t>(treeImageCount));
    for (int index = 0; index < treeImageCount; ++index) {
        SCOPED_TRACE(index);
        const QList<QSize> sizes = treeImage(index).availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        EXPECT_TRUE(hasPaint(rendered(index, 16)));
    }
}

TEST(TreeImages, NoTwoMeaningsShareAPicture)
{
    std::vector<std::pair<int, QImage>> seen;
    for (int index = 0; index < treeImageCount; ++index) {
        const QImage image = rendered(index, 32);
        // Every unused index is compared with the smallest one, 1, so all of them must share one
        // picture.
        if (kUnused.contains(index)) {
            EXPECT_EQ(image, rendered(*kUnused.begin(), 32)) << index;
            continue;
        }
        // Each new image is checked against every image kept before it, so any pair that looks
        // alike is reported once, under the later index.
        for (const auto& [other, otherImage] : seen)
            EXPECT_NE(image, otherImage) << index << " looks like " << other;
        seen.emplace_back(index, image);
    }
}

TEST(TreeImages, IndexOutsideTheListGivesNoImageAndTheListIsPaintedOnce)
{
    EXPECT_TRUE(treeImage(-1).isNull());
    EXPECT_TRUE(treeImage(treeImageCount).isNull());
    // Equal addresses show the list is built once and handed out by reference.
    EXPECT_EQ(&treeImageList(), &treeImageList());
    EXPECT_EQ(treeImage(5).cacheKey(), treeImageList()[5].cacheKey());
}

// With TELMARA_ICON_SHEET naming a PNG file, the whole list is drawn there for review: each
// image at 16, 32 and 64 pixels, disabled at 32, on white and on a selection colour.
TEST(TreeImages, SheetForReview)
{
    const QString path = qEnvironmentVariable("TELMARA_ICON_SHEET");
    if (path.isEmpty()) GTEST_SKIP() << "set TELMARA_ICON_SHEET to a PNG path";
    constexpr int columns = 5, cellWidth = 240, cellHeight = 84;
    // Rounds up so a partial last row still gets space, e.g. 42 images in 5 columns give (42+4)/5
    // = 9 rows.
    const int rows = (treeImageCount + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int index = 0; index < treeImageCount; ++index) {
        // Index 7 lands in column 2, row 1: x = 480, y = 84.
        const int x = (index % columns) * cellWidth, y = (index / columns) * cellHeight;
        const QIcon icon = treeImage(index);
        p.setPen(Qt::darkGray);
        p.drawText(x + 4, y + 14, QString::number(index));
        p.drawPixmap(x + 28, y + 8, icon.pixmap(16));
        p.fillRect(x + 28, y + 32, 20, 20, QColor(0x30, 0x8c, 0xc6));
        p.drawPixmap(x + 30, y + 34, icon.pixmap(16));
        p.drawPixmap(x + 56, y + 8, icon.pixmap(32));
        p.drawPixmap(x + 56, y + 44, icon.pixmap(QSize(32, 32), QIcon::Disabled));
        p.drawPixmap(x + 96, y + 8, icon.pixmap(64));
        // The 16-pixel render is scaled up to 64 so its single pixels can be seen.
        p.drawImage(QRect(x + 168, y + 8, 64, 64), rendered(index, 16));
    }
    p.end();
    ASSERT_TRUE(sheet.save(path));
}

}  // namespace
}  // namespace telmara
