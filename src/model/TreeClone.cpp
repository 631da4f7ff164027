#include "TreeClone.h"

#include <vector>

#include "CommRecords.h"
#include "Configuration.h"
#include "PortTable.h"
#include "TagRecords.h"
#include "TagReferences.h"
#include "TreeAdd.h"
#include "TreeNode.h"
#include "TreeSort.h"

namespace telmara {

namespace {

bool isCloneable(TNodeType t)
{
    switch (t) {
        case TNodeType::ntDevice:
        case TNodeType::ntValuesGroup:
        case TNodeType::ntValue:
        case TNodeType::ntCommand:
        case TNodeType::ntTask:
        case TNodeType::ntVariablesGroup:
        case TNodeType::ntVariable:
        case TNodeType::ntCommChannel:
            return true;
        default:
            return false;
    }
}

class Cloner {
public:
    explicit Cloner(Configuration& config) : adder_(config) {}

    // Copies `source` with the insertion cursor at `cursor`; returns the copy of `source`,
    // or null when only its children were copied.
    TreeNode* copy(const TreeNode& source, const TreeNode* cursor);

private:
    TreeNode* copyDevice(const TreeNode& source, const TreeNode* cursor);
    TreeNode* copyTask(const TreeNode& source);
    TreeNode* copyChannel(const TreeNode& source);

    TreeAdder adder_;
};

TreeNode* Cloner::copy(const TreeNode& source, const TreeNode* cursor)
{
    TreeNode* made = nullptr;
    switch (source.type()) {
        case TNodeType::ntDevice:
            made = copyDevice(source, cursor);
            break;
        case TNodeType::ntValuesGroup:
            made =
                adder_.addValuesGroup(cursor, source.dataAs<TValuesGroupRec>(), source.caption());
            break;
        case TNodeType::ntValue:
            if (const auto* rec = source.dataAs<TDeviceTag>())
                made = adder_.addValue(cursor, rec, rec->Name, rec->Alias);
            break;
        case TNodeType::ntCommand:
            if (const auto* rec = source.dataAs<TDeviceTag>())
                made = adder_.addCommand(cursor, rec, rec->Name, rec->Alias);
            break;
        case TNodeType::ntTask:
            made = copyTask(source);
            break;
        case TNodeType::ntVariablesGroup:
            if (const auto* rec = source.dataAs<TVariableGroup>())
                made = adder_.addVariablesGroup(cursor, rec);
            break;
        case TNodeType::ntVariable:
            if (const auto* rec = source.dataAs<TVariableRec>())
                made = adder_.addVariable(cursor, rec);
            break;
        case TNodeType::ntCommChannel:
            made = copyChannel(source);
            break;
        default:
            break;  // folders: their children land in the copy's folder of the same kind
    }

    // The children are taken before any of them is copied, so that a copy landing in a
    // list being walked is never walked itself.
    std::vector<const TreeNode*> children;
    children.reserve(source.children().size());
    for (const auto& c : source.children()) children.push_back(c.get());
    const TreeNode* childCursor = made ? made : cursor;
    for (const TreeNode* child : children) copy(*child, childCursor);
    return made;
}

TreeNode* Cloner::copyDevice(const TreeNode& source, const TreeNode* cursor)
{
    TreeNode* node = adder_.addDevice(cursor);
    if (!node) return nullptr;
    // The copy keeps everything of its source, the Modbus id included, except its name.
    if (auto* target = node->dataAs<TDeviceRec>()) {
        if (const auto* from = source.dataAs<TDeviceRec>()) {
            const QString name = target->Name;
            *target = *from;
            target->Name = name;
        }
    } else if (auto* target = node->dataAs<TSnmpDevice>()) {
        if (const auto* from = source.dataAs<TSnmpDevice>()) {
            const QString name = target->Name;
            *target = *from;
            target->Name = name;
        }
    }
    // The values folder's store option belongs to the device's settings as well.
    for (const auto& folder : source.children()) {
        const auto* from = folder->dataAs<TValuesGroupRec>();
        if (!folder->is(TNodeType::ntValuesFolder) || !from) continue;
        for (const auto& target : node->children())
            if (auto* to = target->dataAs<TValuesGroupRec>();
                to && target->is(TNodeType::ntValuesFolder))
                to->StoreOption = from->StoreOption;
    }
    return node;
}

TreeNode* Cloner::copyTask(const TreeNode& source)
{
    const auto* from = source.dataAs<TTask>();
    TreeNode* node = adder_.addTask();
    auto* target = node ? node->dataAs<TTask>() : nullptr;
    if (!from || !target) return node;
    const QString name = target->TaskName;
    *target = *from;
    target->TaskName = name;
    target->TaskAlias.clear();
    TreplaceTagContext ctx;
    InitReplaceContext(ctx, {}, {}, {}, {}, {});
    target->Actions.clear();
    CopyActions(from->Actions, target->Actions, ctx);
    return node;
}

TreeNode* Cloner::copyChannel(const TreeNode& source)
{
    const auto* from = source.dataAs<TCommChannelRec>();
    TreeNode* node = adder_.addChannel();
    auto* target = node ? node->dataAs<TCommChannelRec>() : nullptr;
    if (!from || !target) return node;
    *target = *from;
    // The caption names the port the channel now uses.
    node->setCaption(channelCaption(adder_.configuration().modemModel(), *target));
    return node;
}

}  // namespace

TreeNode* cloneNode(Configuration& config, TreeNode& source)
{
    if (!isCloneable(source.type()) || !source.parent()) return nullptr;
    if (MainTreeNodeBelongsToSystemTags(&source)) return nullptr;
    Cloner cloner(config);
    TreeNode* made = cloner.copy(source, source.parent());
    if (!made) return nullptr;
    // Nodes are added unsorted, as an import does; the copy ends up in the tree's order.
    sortSubtree(*made);
    if (made->parent()) sortSiblings(*made->parent());
    return made;
}

}  // namespace telmara
