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

// Children go first, so that no child outlives a record it borrowed from an ancestor.
TreeNode::~TreeNode() { removeAllChildren(); }

void TreeNode::setOwnedData(std::unique_ptr<Record> record)
{
    owned_ = std::move(record);
    borrowed_ = nullptr;
}

void TreeNode::setBorrowedData(Record* record)
{
    owned_.reset();
    borrowed_ = record;
}

TPinConfig* TreeNode::pin() const
{
    if (type_ != TNodeType::ntInput && type_ != TNodeType::ntOutput) return nullptr;
    auto* gpio = dataAs<TGPIOSettings>();
    if (!gpio || pinIndex_ < 0 || pinIndex_ >= static_cast<int>(gpio->gpio.size()))
        return nullptr;
    return &gpio->gpio[static_cast<std::size_t>(pinIndex_)];
}

TreeNode* TreeNode::parent() const
{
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
    index = std::clamp(index, 0, childCount());
    node->parent_ = this;
    auto* raw = node.get();
    children_.insert(children_.begin() + index, std::move(node));
    renumberChildrenFrom(index);
    return raw;
}

std::unique_ptr<TreeNode> TreeNode::takeChild(int index)
{
    if (index < 0 || index >= childCount()) return nullptr;
    auto node = std::move(children_[static_cast<std::size_t>(index)]);
    children_.erase(children_.begin() + index);
    renumberChildrenFrom(index);
    node->parent_ = nullptr;
    node->index_ = -1;
    return node;
}

void TreeNode::removeAllChildren()
{
    // Last child first, each subtree freed before its parent's record.
    while (!children_.empty()) children_.pop_back();
}

void TreeNode::setChildOrder(std::vector<std::unique_ptr<TreeNode>> order)
{
    if (order.size() != children_.size())
        throw std::invalid_argument("setChildOrder: not a permutation");
    children_ = std::move(order);
    for (auto& c : children_) c->parent_ = this;
    renumberChildrenFrom(0);
}

bool TreeNode::isWithin(const TreeNode* ancestor) const
{
    for (const TreeNode* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

TreeNode* TreeNode::nextInTreeOrder() const
{
    if (!children_.empty()) return children_.front().get();
    for (const TreeNode* n = this; n && n->parent_; n = n->parent_) {
        if (TreeNode* s = n->nextSibling()) return s;
    }
    return nullptr;
}

TreeNode* TreeNode::nextWithin(const TreeNode* subtreeRoot) const
{
    if (!children_.empty()) return children_.front().get();
    for (const TreeNode* n = this; n && n != subtreeRoot && n->parent_; n = n->parent_) {
        if (TreeNode* s = n->nextSibling()) return s;
    }
    return nullptr;
}

QStringList TreeNode::path() const
{
    QStringList captions;
    for (const TreeNode* n = this; n && n->type_ != TNodeType::ntNone; n = n->parent_)
        captions.prepend(n->caption_);
    return captions;
}

}  // namespace telmara
