/*
 * Implements the tree node: children are owned through unique_ptr, each child keeps a back-link to
 * its parent and a cached index_ of its own position, and every insert, take or reorder renumbers
 * the children from the first position that changed. A record is either owned or borrowed, and
 * setting one clears the other. Traversal walks pre-order through the parent links with no
 * recursion and no extra storage, and teardown works the same way.
 */
#include "TreeNode.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "GpioRecords.h"

namespace telmara {

TreeNode::TreeNode(TNodeType type, QString caption, int imageIndex)
    : type_(type), caption_(std::move(caption)), imageIndex_(imageIndex)
{
}

TreeNode::~TreeNode() { removeAllChildren(); }

void TreeNode::setOwnedData(std::unique_ptr<Record> record)
{
    owned_ = std::move(record);
    // Clearing the borrowed pointer makes data() return exactly the record just set.
    borrowed_ = nullptr;
}

void TreeNode::setBorrowedData(Record* record)
{
    // Frees any record the node owned before it borrows the new one.
    owned_.reset();
    borrowed_ = record;
}

TPinConfig* TreeNode::pin() const
{
    if (type_ != TNodeType::ntInput && type_ != TNodeType::ntOutput) return nullptr;
    auto* gpio = dataAs<TGPIOSettings>();
    // The pin is looked up by index at each call, so an index past the end gives null instead of a
    // stale pointer; pinIndex 5 with 4 pins gives null.
    if (!gpio || pinIndex_ < 0 || pinIndex_ >= static_cast<int>(gpio->gpio.size()))
        return nullptr;
    return &gpio->gpio[static_cast<std::size_t>(pinIndex_)];
}

TreeNode* TreeNode::parent() const
{
    // The invisible root has type ntNone and is reported as null; parent_ itself stays set, so
    // siblings of top-level nodes can still be reached.
    return parent_ && parent_->type_ != TNodeType::ntNone ? parent_ : nullptr;
}

TreeNode* TreeNode::child(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int TreeNode::indexInParent() const { return parent_ ? index_ : -1; }

void TreeNode::renumberChildrenFrom(int first)
{
    for (int i = std::max(first, 0); i < childCount(); ++i)
        children_[static_cast<std::size_t>(i)]->index_ = i;
}

TreeNode* TreeNode::previousSibling() const
{
    // For a first child this asks for index -1, which child() answers with null, so no separate
    // range check is needed.
    return parent_ ? parent_->child(indexInParent() - 1) : nullptr;
}

TreeNode* TreeNode::nextSibling() const
{
    return parent_ ? parent_->child(indexInParent() + 1) : nullptr;
}

TreeNode* TreeNode::appendChild(std::unique_ptr<TreeNode> node)
{
    return insertChild(childCount(), std::move(node));
}

TreeNode* TreeNode::insertChild(int index, std::unique_ptr<TreeNode> node)
{
    if (!node) throw std::invalid_argument("insertChild: null node");
    // An index out of range is clamped: with 3 children, 99 appends at position 3 and -2 inserts
    // at position 0.
    index = std::clamp(index, 0, childCount());
    node->parent_ = this;
    auto* raw = node.get();
    children_.insert(children_.begin() + index, std::move(node));
    // Children before `index` keep their positions, so only the tail is renumbered.
    renumberChildrenFrom(index);
    return raw;
}

std::unique_ptr<TreeNode> TreeNode::takeChild(int index)
{
    // An out-of-range index gives null instead of throwing.
    if (index < 0 || index >= childCount()) return nullptr;
    auto node = std::move(children_[static_cast<std::size_t>(index)]);
    children_.erase(children_.begin() + index);
    renumberChildrenFrom(index);
    // The caller now owns the detached node, and its links are reset so it reads as detached.
    node->parent_ = nullptr;
    node->index_ = -1;
    return node;
}

void TreeNode::removeAllChildren() noexcept
{
    // Freed without recursion, since groups nest to any depth and a deep chain read from a
    // document must not exhaust the stack, and without allocating: this runs in destructors,
    // also while a std::bad_alloc unwinds a half-built tree, so it must not need memory
    // itself. The walk descends through the last children to a leaf, frees it, and climbs
    // back through the parent links once a node has no children left.
    TreeNode* current = this;
    for (;;) {
        if (current->children_.empty()) {
            if (current == this) return;
            current = current->parent_;  // its last child, now childless, goes next
            continue;
        }
        TreeNode* last = current->children_.back().get();
        // A childless node or an empty slot is popped; the node's destructor calls this method
        // again, which returns at once because the node has no children, so nothing recurses.
        if (last == nullptr || last->children_.empty()) {
            current->children_.pop_back();
        } else {
            current = last;
        }
    }
}

void TreeNode::setChildOrder(const std::vector<TreeNode*>& order)
{
    // A size mismatch is refused before any entry is looked at.
    if (order.size() != children_.size())
        throw std::invalid_argument("setChildOrder: not a permutation");
    // Checked in full before anything moves, so a refused order leaves the children intact.
    std::vector<bool> seen(order.size(), false);
    for (const TreeNode* n : order) {
        // Each entry must be a current child, and `seen` rejects a second appearance; with the
        // sizes equal, this means every child appears exactly once. Children A and B with the
        // order {A, A} throw at the second A.
        if (!n || n->parent_ != this || n->index_ < 0 || n->index_ >= childCount() ||
            seen[static_cast<std::size_t>(n->index_)])
            throw std::invalid_argument("setChildOrder: not a permutation");
        seen[static_cast<std::size_t>(n->index_)] = true;
    }
    std::vector<std::unique_ptr<TreeNode>> reordered;
    reordered.reserve(order.size());
    for (TreeNode* n : order)
        reordered.push_back(std::move(children_[static_cast<std::size_t>(n->index_)]));
    children_ = std::move(reordered);
    renumberChildrenFrom(0);
}

bool TreeNode::isWithin(const TreeNode* ancestor) const
{
    // Follows the raw parent_ links, so the invisible root counts as an ancestor too.
    for (const TreeNode* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

TreeNode* TreeNode::nextInTreeOrder() const
{
    if (!children_.empty()) return children_.front().get();
    // Climbs until some node has a next sibling; the parent_ check stops at the invisible root,
    // which has no siblings, so the walk ends after the last node.
    for (const TreeNode* n = this; n && n->parent_; n = n->parent_) {
        if (TreeNode* s = n->nextSibling()) return s;
    }
    return nullptr;
}

TreeNode* TreeNode::nextWithin(const TreeNode* subtreeRoot) const
{
    if (!children_.empty()) return children_.front().get();
    // Never climbs past `subtreeRoot`, so its siblings are never returned: for a root R with child
    // X and grandchild Y, the walk goes R, X, Y, then climbs to R and gives null.
    for (const TreeNode* n = this; n && n != subtreeRoot && n->parent_; n = n->parent_) {
        if (TreeNode* s = n->nextSibling()) return s;
    }
    return nullptr;
}

QStringList TreeNode::path() const
{
    QStringList captions;
    // Stops at the invisible root, so its caption is not part of the path.
    for (const TreeNode* n = this; n && n->type_ != TNodeType::ntNone; n = n->parent_)
        captions.prepend(n->caption_);
    return captions;
}

}  // namespace telmara
