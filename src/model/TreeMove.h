#pragma once
// Moving nodes of the configuration tree by drag and drop.

#include "TagNames.h"

namespace telmara {

class Configuration;
class TreeNode;

// Whether the dragged node `source` may be dropped on `target`.
bool mainTreeDragOver(const TreeNode* source, const TreeNode* target);

// Whether every tag name (and alias) in the subtree of `source` is free in the scope of
// `target`; the first clash is reported to `showError` and ends the check.
bool CanMoveNode(const TreeNode& source, TreeNode& target, const NameErrorSink& showError);

// Moves `source` to be the last child of `target`, sorts the children of `target`, and
// makes every moved value and command belong to the device it now lies under. Returns the
// moved node, or null when the move is refused (nothing changes then).
TreeNode* mainTreeDragDrop(Configuration& config, TreeNode& source, TreeNode& target,
                           const NameErrorSink& showError);

}  // namespace telmara
