#pragma once
// The layout of an editor whose controls scroll as one page inside the panel.

class QWidget;

namespace telmara {

// Fills `panel` with a frameless scroll area showing `content`, which it takes over.
void layOutScrolling(QWidget& panel, QWidget* content);

// Scrolls the scroll area around `widget` so that it is in view. The widget may have just
// been added: the layouts on the way up are settled first, so its place is known now rather
// than when the queued layout requests arrive.
void scrollIntoView(QWidget& widget);

}  // namespace telmara
