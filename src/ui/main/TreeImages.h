#pragma once
// The program's one image list: tree nodes, tool buttons and menu items all draw from it,
// so an index stored in a node means the same picture everywhere. The images are painted
// in code at several sizes, which keeps them sharp on high-density screens.
// Needs a running QGuiApplication.

#include <QIcon>
#include <vector>

namespace telmara {

inline constexpr int treeImageCount = 50;

// The image at `index`; a null icon for an index outside the list (the invisible root).
QIcon treeImage(int index);

// The whole list, painted on first use.
const std::vector<QIcon>& treeImageList();

// The pixel sizes each image is painted at.
const std::vector<int>& treeImageSizes();

}  // namespace telmara
