#pragma once
// Shared pieces of the tag blocks: owner references of actions, the limits every list and
// every nesting of groups obeys, the report of an item that cannot be written, and the
// node building of the reader.

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "SettingsContext.h"
#include "model/EnumSet.h"
#include "model/Enums.h"
#include "model/NodeTypes.h"
#include "model/Record.h"
#include "model/TreeNode.h"

namespace telmara {

// Groups of values, variables and system values nest at most this deep in a document. The
// writer refuses deeper trees so that every saved file can be opened again.
constexpr int kMaxGroupDepth = 64;
// Binary counts are UInt16.
constexpr int kMaxStoredListSize = 65535;

// "[prefix.name]", the reference by which an owner's actions name it from anywhere.
QString fullTagReference(const QString& prefix, const QString& name);
// "[name]", the reference within the owner's own scope.
QString shortTagReference(const QString& name);

// "Options2" in binary; in XML only its first flag, as "doActionsAlways".
void writeOptions2(DocumentWriter& out, EnumSet<TTagOption2> options2);
EnumSet<TTagOption2> readOptions2(DocumentReader& in);

// Throws UserError "Error saving settings <reason>".
[[noreturn]] void failSave(const QString& reason);
// The count of a list written under a count field that holds at most `limit`. A longer
// list would be cut short in the document, so the save fails instead, naming `owner` and
// what it holds ("actions", "items", ...). Checked in both encodings, so an XML file always
// converts to the modem's form.
std::size_t checkedCount(std::size_t size, std::size_t limit, const QString& owner,
                         const QString& what);
// Refuses lists a binary count cannot hold and groups nested too deep.
void checkListSize(std::size_t size, const TreeNode& owner);
void checkWriteDepth(int depth);
// Refuses a document whose groups nest too deep.
void checkReadDepth(int depth);

// What the writer reports when one item cannot be written: with `detailed`, the error text
// with the parent, the node and its record; otherwise the text alone.
QString itemErrorMessage(const TreeNode& node, const QString& error, bool detailed);
void reportItemError(const WriteContext& ctx, const TreeNode& node, const QString& error,
                     bool detailed);

// The children of `folder` that can be written; `problem` tells why a child cannot (empty
// when it can). The others are reported and left out, so every count stays exact.
template <typename Problem>
std::vector<TreeNode*> writableChildren(const WriteContext& ctx, const TreeNode& folder,
                                        bool detailed, Problem problem);

// Appends a node carrying `record` below `parent`.
TreeNode* appendItemNode(TreeNode& parent, TNodeType type, const QString& caption, int image,
                         std::unique_ptr<Record> record);

// Builds the nodes the reader creates below a device's values folder, and keeps for each
// open values folder or values group the captions of its subtree, so that a values group
// read from a document gets a caption unique in its parent's subtree in constant time.
// A container's captions are collected when a group below it first needs them: most
// containers hold no group, and their values then cost no caption bookkeeping.
class ItemTree {
public:
    TreeNode* append(TreeNode& parent, TNodeType type, const QString& caption, int image,
                     std::unique_ptr<Record> record);

    // Opens the caption scope of an (empty) values folder or values group.
    void enterValuesContainer(const TreeNode& container);
    void leaveValuesContainer();
    // `wanted`, or `wanted` followed by a space and the smallest free number, checked
    // against the captions below the innermost values container.
    QString uniqueGroupCaption(const QString& wanted);

private:
    struct Scope {
        const TreeNode* container = nullptr;  // not owned
        bool collected = false;
        QSet<QString> captions;
        QHash<QString, int> nextNumber;
    };
    std::vector<Scope> scopes_;
};

class ValuesContainerScope {
public:
    ValuesContainerScope(ItemTree& tree, const TreeNode& container) : tree_(tree)
    {
        tree_.enterValuesContainer(container);
    }
    ~ValuesContainerScope() { tree_.leaveValuesContainer(); }
    ValuesContainerScope(const ValuesContainerScope&) = delete;
    ValuesContainerScope& operator=(const ValuesContainerScope&) = delete;

private:
    ItemTree& tree_;
};

template <typename Problem>
std::vector<TreeNode*> writableChildren(const WriteContext& ctx, const TreeNode& folder,
                                        bool detailed, Problem problem)
{
    std::vector<TreeNode*> items;
    for (const auto& child : folder.children()) {
        const QString error = problem(*child);
        if (error.isEmpty())
            items.push_back(child.get());
        else
            reportItemError(ctx, *child, error, detailed);
    }
    checkListSize(items.size(), folder);
    return items;
}

}  // namespace telmara
