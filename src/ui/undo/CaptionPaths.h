#pragma once
// Naming tree nodes by their caption paths, so that a selection or an expanded branch can be
// found again in a configuration loaded afresh.

#include "UndoHistory.h"

namespace telmara {

class TreeNode;

// The path of `node`; empty for null.
CaptionPath captionPathOf(const TreeNode* node);

// The node the path names below `root`, or null. With `nearest`, the deepest node the path
// still reaches instead (null only when not even its first caption is found).
TreeNode* nodeAtCaptionPath(TreeNode& root, const CaptionPath& path, bool nearest = false);

}  // namespace telmara
