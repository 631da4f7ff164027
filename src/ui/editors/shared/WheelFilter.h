#pragma once
// Spins and drop-downs inside a scrolling panel must not change under a mouse wheel that
// only passes over them on the way down the panel.

class QWidget;

namespace telmara {

// Makes every spin box and combo box under `root` (existing now) ignore the mouse wheel
// unless it has the keyboard focus; the wheel then scrolls the panel instead. The wheel no
// longer gives them the focus either. Safe to call again after widgets were added.
void installWheelFilter(QWidget* root);

}  // namespace telmara
