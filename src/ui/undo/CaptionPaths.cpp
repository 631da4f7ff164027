/*
 * Converts between nodes and caption paths. captionPathOf walks up from the node, recording each
 * caption with its count of earlier equal siblings. nodeAtCaptionPath walks down from the root,
 * matching caption and count at each level.
 */
#include "CaptionPaths.h"

#include <algorithm>

#include "model/TreeNode.h"

namespace telmara {

CaptionPath captionPathOf(const TreeNode* node)
{
    CaptionPath path;
    for (; node; node = node->parent()) {
        int repeat = 0;
        for (const TreeNode* n = node->previousSibling(); n; n = n->previousSibling())
            repeat += n->caption() == node->caption() ? 1 : 0;
        path.append({node->caption(), repeat});
    }
    // The path is built from the node upward; reversing it puts the topmost ancestor first.
    std::reverse(path.begin(), path.end());
    return path;
}

TreeNode* nodeAtCaptionPath(TreeNode& root, const CaptionPath& path, bool nearest)
{
    TreeNode* node = &root;
    for (const auto& [caption, repeat] : path) {
        TreeNode* next = nullptr;
        int seen = 0;
        for (const auto& child : node->children()) {
            if (child->caption() != caption) continue;
            // `seen` counts the matches so far, so the match numbered `repeat` (counting from 0)
            // is taken.
            if (seen++ == repeat) {
                next = child.get();
                break;
            }
        }
        // With `nearest`, the last node matched is returned, but the root itself never is.
        if (!next) return nearest && node != &root ? node : nullptr;
        node = next;
    }
    return node == &root ? nullptr : node;
}

}  // namespace telmara
