#pragma once
// The layout of an editor whose controls scroll as one page inside the panel.

class QWidget;

namespace telmara {

// Fills `panel` with a frameless scroll area showing `content`, which it takes over.
void layOutScrolling(QWidget& panel, QWidget* content);

}  // namespace telmara
