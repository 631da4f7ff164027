#pragma once
// The main tree shows every caption whole: its one column is as wide as the longest caption
// it shows, and at least as wide as the pane, so a row still takes clicks and drops along
// its whole width. A pane narrower than the captions scrolls sideways.

class QTreeView;

namespace telmara {

// Sets up `view` (a view of one column) for whole captions; call once, before or after its
// model is set.
void showCaptionsWhole(QTreeView& view);

}  // namespace telmara
