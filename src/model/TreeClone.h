#pragma once
// Cloning a node of the configuration tree with its whole subtree.

namespace telmara {

class Configuration;
class TreeNode;

// Copies `source` and everything below it next to it (under the same parent) and returns
// the copy, or null when nodes of its kind are not cloned. Copies get fresh names where
// names must be unique, fresh tag ids, and actions whose references to a copied tag name
// the copy. The copy and its siblings are sorted afterwards.
TreeNode* cloneNode(Configuration& config, TreeNode& source);

}  // namespace telmara
