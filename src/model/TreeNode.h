#pragma once
// One node of the configuration tree: kind, caption, image and the record it carries.
// A node owns its children; it owns its record unless the record is borrowed from another
// node (pins, string pages, system-settings pages).

#include <QString>
#include <memory>
#include <vector>

#include "NodeTypes.h"
#include "Record.h"

namespace telmara {

struct TPinConfig;

class TreeNode {
public:
    TreeNode(TNodeType type, QString caption, int imageIndex);
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode();

    TNodeType type() const { return type_; }
    bool is(TNodeType t) const { return type_ == t; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    int imageIndex() const { return imageIndex_; }
    void setImageIndex(int image) { imageIndex_ = image; }

    // The carried record, owned or borrowed; null when the node carries none.
    Record* data() const { return owned_ ? owned_.get() : borrowed_; }
    template <typename T>
    T* dataAs() const
    {
        return dynamic_cast<T*>(data());
    }
    bool ownsData() const { return owned_ != nullptr; }
    void setOwnedData(std::unique_ptr<Record> record);
    void setBorrowedData(Record* record);
    std::unique_ptr<Record> takeOwnedData() { return std::move(owned_); }

    // Pin nodes carry the GPIO settings as borrowed data and the index of their pin, which
    // stays valid while the pin array grows.
    void setPinIndex(int index) { pinIndex_ = index; }
    int pinIndex() const { return pinIndex_; }
    TPinConfig* pin() const;

    // The parent node; null for a top-level node.
    TreeNode* parent() const;
    bool isTopLevel() const { return parent() == nullptr; }
    int childCount() const { return static_cast<int>(children_.size()); }
    TreeNode* child(int index) const;
    TreeNode* firstChild() const { return child(0); }
    TreeNode* lastChild() const { return child(childCount() - 1); }
    int indexInParent() const;
    TreeNode* previousSibling() const;
    TreeNode* nextSibling() const;
    const std::vector<std::unique_ptr<TreeNode>>& children() const { return children_; }

    TreeNode* appendChild(std::unique_ptr<TreeNode> node);
    TreeNode* insertChild(int index, std::unique_ptr<TreeNode> node);
    std::unique_ptr<TreeNode> takeChild(int index);
    void removeAllChildren() noexcept;
    // Reorders the children; `order` must name every current child exactly once, else
    // std::invalid_argument is thrown and the order stays as it was.
    void setChildOrder(const std::vector<TreeNode*>& order);

    // True when this node is `ancestor` or lies below it.
    bool isWithin(const TreeNode* ancestor) const;
    // The next node in depth-first pre-order through the whole tree, or null at the end.
    TreeNode* nextInTreeOrder() const;
    // The next node in pre-order that is still inside `subtreeRoot`, or null.
    TreeNode* nextWithin(const TreeNode* subtreeRoot) const;
    // Captions from the top-level node down to this node.
    QStringList path() const;

private:
    void renumberChildrenFrom(int first);

    TNodeType type_;
    QString caption_;
    int imageIndex_;
    std::unique_ptr<Record> owned_;
    Record* borrowed_ = nullptr;  // not owned
    int pinIndex_ = -1;
    TreeNode* parent_ = nullptr;  // not owned; the invisible root for top-level nodes
    int index_ = -1;              // position among the parent's children
    std::vector<std::unique_ptr<TreeNode>> children_;
};

}  // namespace telmara
