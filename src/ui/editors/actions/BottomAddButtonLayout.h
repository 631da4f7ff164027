#pragma once
// The layout of an editor whose action stack follows its controls.

class QPushButton;
class QWidget;

namespace telmara {

class ActionStack;

// Lays out `panel`: `content` (the controls with the stack below them) scrolls, and
// `addButton` stays at the bottom edge. It adds through the stack's own button, which is
// hidden because it would scroll away above the actions. A full-width button spans the panel.
void layOutWithBottomAddButton(QWidget& panel, QWidget* content, ActionStack& actions,
                               QPushButton* addButton, bool fullWidth);

}  // namespace telmara
