#pragma once
// The sibling order of the configuration tree. The writer walks the tree in this order, so
// sorting changes the tree itself, not a view of it.

#include <QCollator>

namespace telmara {

class TreeNode;

// Compares two siblings: negative when `a` goes first, positive when `b` does, 0 when
// their order is left as it is. Not a strict weak order (values compare by function and
// address, a value and a variable by caption), so only sortSiblings may sort with it.
class SiblingComparator {
public:
    SiblingComparator();
    int operator()(const TreeNode& a, const TreeNode& b) const;
    // Caption order: letter case ignored, the user's locale followed.
    int compareCaptions(const TreeNode& a, const TreeNode& b) const;

private:
    QCollator collator_;
};

// The same order for one pair, for callers that compare rarely.
int mainTreeCompare(const TreeNode& a, const TreeNode& b);

// Sorts the children of `parent` by inserting each child, in its current order, after every
// child already placed that does not go after it. Any comparator result is safe: every
// child stays in the tree exactly once, and children that compare equal keep their order.
void sortSiblings(TreeNode& parent, const SiblingComparator& compare);
void sortSiblings(TreeNode& parent);
// Sorts the children of `node` and of every node below it.
void sortSubtree(TreeNode& node);

}  // namespace telmara
