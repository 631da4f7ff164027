#pragma once
// Draws one image of the tree's image list on the 16 x 16 grid of TreeImageShapes.

class QPainter;

namespace telmara {

// Indexes without a meaning of their own get a neutral glyph.
void paintTreeImage(QPainter& painter, int index);

}  // namespace telmara
