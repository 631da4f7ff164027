#pragma once
// The "Variable" element: a variable or a group of variables, in the variables block or
// placed with a device among its values.

#include <QString>
#include <cstdint>

#include "SettingsContext.h"

namespace telmara {

class ItemTree;
class TreeNode;

// Why the node cannot be written as a "Variable" element; empty when it can.
QString variableItemProblem(const TreeNode& node);
// `depth` counts the groups around the node. With `detailedErrors` an item that cannot be
// written is reported with its node details, otherwise by the error text alone.
void writeVariableItem(WriteContext& ctx, TreeNode& node, int depth, bool detailedErrors);

// Opens a "Variable" element, reads it below `container` and closes it.
void readVariableItem(ReadContext& ctx, ItemTree& tree, TreeNode& container, int depth);
// The rest of an element whose "NodeType" the caller has read (a values item holding a
// variable); the caller closes it.
void readVariableItemBody(ReadContext& ctx, ItemTree& tree, TreeNode& container,
                          std::uint8_t nodeType, int depth);

}  // namespace telmara
