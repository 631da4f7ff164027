/*
 * Paints every index of the list at each size of treeImageSizes into one multi-size QIcon. The
 * list is built once, on the first call to treeImageList, and treeImage looks entries up in it by
 * index.
 */
#include "TreeImages.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "TreeImagePainter.h"

namespace telmara {

namespace {

QPixmap paintAt(int index, int size)
{
    // Starts transparent; scaling by size/16 maps grid units to pixels, so 24 gives 1.5 pixels per
    // unit. Painting ends before the image becomes a pixmap.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    paintTreeImage(painter, index);
    painter.end();
    return QPixmap::fromImage(image);
}

std::vector<QIcon> paintAll()
{
    std::vector<QIcon> icons;
    icons.reserve(treeImageCount);
    for (int index = 0; index < treeImageCount; ++index) {
        QIcon icon;
        // Each size becomes one pixmap of the icon, so the icon can pick the closest size.
        for (const int size : treeImageSizes()) icon.addPixmap(paintAt(index, size));
        icons.push_back(icon);
    }
    return icons;
}

}  // namespace

const std::vector<int>& treeImageSizes()
{
    // 16 and 32 are the grid and its double; the others serve tool bars and scaled screens.
    static const std::vector<int> sizes{16, 24, 32, 48, 64};
    return sizes;
}

const std::vector<QIcon>& treeImageList()
{
    static const std::vector<QIcon> icons = paintAll();
    return icons;
}

QIcon treeImage(int index)
{
    const std::vector<QIcon>& icons = treeImageList();
    // Any index below 0 or at or past the list's size gets a null QIcon.
    if (index < 0 || index >= static_cast<int>(icons.size())) return {};
    return icons[static_cast<std::size_t>(index)];
}

}  // namespace telmara
