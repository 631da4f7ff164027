#pragma once
// The value nodes a window benchmark works on, taken from a sample configuration's tree.

#include <cstddef>
#include <vector>

#include "model/NodeTypes.h"
#include "model/TreeNode.h"

namespace telmara::bench {

// Appends the first value nodes below `node`, in tree order, until `found` holds `count`.
inline void collectValues(TreeNode& node, std::vector<TreeNode*>& found, std::size_t count)
{
    for (const auto& child : node.children()) {
        if (found.size() == count) return;
        if (child->is(TNodeType::ntValue))
            found.push_back(child.get());
        else
            collectValues(*child, found, count);
    }
}

}  // namespace telmara::bench
