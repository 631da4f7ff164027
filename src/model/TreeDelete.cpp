/*
 * Decides whether a node may be deleted, lists the places that still refer to it, and removes it.
 * deleteNode first checks the node's kind and position with canDeleteNode. TryToDeleteNode then
 * builds one ScannedTag for each named value, command, pin or variable in the subtree, searches
 * for them in at most two passes of findTagReferences, and adds the task references. If that list
 * is not empty, deleteNode throws UserError. Otherwise removeNode frees the unique ids of the
 * subtree and detaches it from its parent.
 */
#include "TreeDelete.h"

#include <vector>

#include "Configuration.h"
#include "GpioRecords.h"
#include "ModelError.h"
#include "TagRecords.h"
#include "TagReferenceScan.h"
#include "TreeNode.h"

namespace telmara {

namespace {

bool isDeletableKind(TNodeType t)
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

// Gives the name of the nearest device ancestor, or an empty string when there is none or its
// record is not a TBasicDevice.
QString deviceNameAbove(const TreeNode& node)
{
    const TreeNode* device = nearestAncestorOfType(&node, TNodeType::ntDevice);
    const auto* rec = device ? device->dataAs<TBasicDevice>() : nullptr;
    return rec ? rec->Name : QString();
}

// The actions a node carries, or null.
const SchedEventActions* actionsOf(const TreeNode& node)
{
    // A value's record can be either of two types, so each type is tried in turn. Pins read their
    // actions from node.pin() instead of from their own record.
    switch (node.type()) {
        case TNodeType::ntValue:
            if (const auto* v = node.dataAs<TValueRec>()) return &v->Actions;
            if (const auto* v = node.dataAs<TSNMPValue>()) return &v->Actions;
            return nullptr;
        case TNodeType::ntVariable:
            if (const auto* v = node.dataAs<TVariableRec>()) return &v->Actions;
            return nullptr;
        case TNodeType::ntTask:
            if (const auto* t = node.dataAs<TTask>()) return &t->Actions;
            return nullptr;
        case TNodeType::ntSystemValue:
            if (const auto* v = node.dataAs<TSystemValueRec>()) return &v->Actions;
            return nullptr;
        case TNodeType::ntInput:
        case TNodeType::ntOutput:
            if (const TPinConfig* pin = node.pin()) return &pin->Actions;
            return nullptr;
        default:
            return nullptr;
    }
}

// The next node in tree order that is not below `n`.
const TreeNode* nextAfterSubtree(const TreeNode* n)
{
    // Climbs through the ancestors until one has a next sibling. At the end of the tree it returns
    // null, and the walk in collectTaskReferences stops.
    for (; n; n = n->parent())
        if (const TreeNode* s = n->nextSibling()) return s;
    return nullptr;
}

// A task is referred to by the "Execute task" actions that name it, by name or by alias.
void collectTaskReferences(Configuration& config, const TreeNode& taskNode, QStringList& places)
{
    const auto* task = taskNode.dataAs<TTask>();
    if (!task) return;
    QStringList patterns;
    // A trimmed name or alias that is empty is left out. For example, name " Pump " with an empty
    // alias gives the single pattern "[PUMP]", which an action naming "[pump]" also matches.
    for (const QString& name : {task->TaskName, task->TaskAlias})
        if (!name.trimmed().isEmpty())
            patterns << QLatin1Char('[') + name.trimmed().toUpper() + QLatin1Char(']');
    if (patterns.isEmpty()) return;

    const TreeNode& root = config.root();
    for (const TreeNode* n = root.firstChild(); n;) {
        // The task's own subtree is skipped as a whole, so its own actions never count as a
        // reference to it.
        if (n == &taskNode) {
            n = nextAfterSubtree(n);
            continue;
        }
        if (const SchedEventActions* actions = actionsOf(*n)) {
            for (const auto& action : *actions) {
                if (action->ActionType == TTaskType::tsExecuteTask &&
                    patterns.contains(action->CommandName.trimmed().toUpper())) {
                    places << n->path().join(QStringLiteral("->")) + QStringLiteral(" (") +
                                  task->TaskName + QLatin1Char(')');
                    // A node is listed only once, even if several of its actions name the task.
                    break;
                }
            }
        }
        n = n->nextWithin(&root);
    }
}

void releaseIds(Configuration& config, const TreeNode& subtree)
{
    // The walk starts with the subtree's root, so the ids of a value, command or variable being
    // deleted on its own are released too.
    for (const TreeNode* n = &subtree; n; n = n->nextWithin(&subtree)) {
        if (n->is(TNodeType::ntValue) || n->is(TNodeType::ntCommand)) {
            if (const auto* tag = n->dataAs<TDeviceTag>())
                config.uniqueIds().release(tag->UniqueId);
        } else if (n->is(TNodeType::ntVariable)) {
            if (const auto* var = n->dataAs<TVariableRec>())
                config.uniqueIds().release(var->UniqueId);
        }
    }
}

}  // namespace

QString deleteQuestion(const TreeNode& node)
{
    // Only the kinds that isDeletableKind accepts get a question. For any other kind the empty
    // string means "not offered". The caption fills %1.
    const char* text = nullptr;
    switch (node.type()) {
        case TNodeType::ntDevice:
            text = "Are you sure you want to delete device \"%1\" with all settings?";
            break;
        case TNodeType::ntValuesGroup:
            text = "Are you sure you want to delete the value group \"%1\" with all the settings?";
            break;
        case TNodeType::ntValue:
            text = "Are you sure you want to delete the value \"%1\"?";
            break;
        case TNodeType::ntCommand:
            text = "Are you sure you want to delete the command \"%1\"?";
            break;
        case TNodeType::ntTask:
            text = "Are you sure you want to delete the task \"%1\"?";
            break;
        case TNodeType::ntVariablesGroup:
            text =
                "Are you sure you want to delete the variable group \"%1\" with all the settings?";
            break;
        case TNodeType::ntVariable:
            text = "Are you sure you want to delete the variable \"%1\"?";
            break;
        case TNodeType::ntCommChannel:
            text = "Do you really want to delete the \"%1\" channel with all settings?";
            break;
        default:
            return {};
    }
    return QString::fromLatin1(text).arg(node.caption());
}

bool canDeleteNode(const TreeNode& node)
{
    if (!isDeletableKind(node.type()) || !node.parent()) return false;
    if (MainTreeNodeBelongsToSystemTags(&node)) return false;
    // A channel may be deleted only while its parent holds at least one other channel, so the last
    // channel is never removed.
    if (node.is(TNodeType::ntCommChannel)) return node.parent()->childCount() > 1;
    if (node.is(TNodeType::ntValue)) {
        // Values are offered only where devices can be added.
        switch (MainTreeRelatedProtocol(&node)) {
            case TProtocol::protocolModbusRTUmaster:
            case TProtocol::protocolModbusTCPmaster:
            case TProtocol::protocolSNMPAgent:
            case TProtocol::protocolSNMPManager:
                return true;
            default:
                return false;
        }
    }
    return true;
}

void TryToDeleteNode(Configuration& config, const TreeNode& node, QStringList& places)
{
    // Every tag of the subtree is looked for in one walk over the tree's reference texts. Pin
    // nodes share the inputs/outputs record, which would skip every pin, so a pin being deleted
    // is skipped by its node instead: such tags are looked for in a walk of their own.
    const Record* skip = node.data();
    // Group 0 is searched with the deleted node's record excluded. Group 1 is searched without
    // that record filter, so only the subtree at `node` keeps their own references out.
    std::vector<ScannedTag> tags[2];  // skipping records equal to `skip`, and not
    struct Slot {
        // Each slot records where one tag's results sit: the group, and the index within that
        // group's tag list. The slots follow the subtree walk, so `places` comes out in tree order
        // whatever pass found each entry.
        int group = -1;  // -1: a task, whose places are already in `taskPlaces`
        int index = 0;
        QStringList taskPlaces;
    };
    std::vector<Slot> slots;
    for (const TreeNode* n = &node; n; n = n->nextWithin(&node)) {
        ScannedTag tag;
        bool skipsRecord = true;
        switch (n->type()) {
            case TNodeType::ntValue:
            case TNodeType::ntCommand:
                if (const auto* rec = n->dataAs<TDeviceTag>()) {
                    tag.name = rec->Name;
                    // A value names its device either through DeviceRef or, when that is null,
                    // through the device above it in the tree.
                    tag.prefix = rec->DeviceRef ? rec->DeviceRef->Name : deviceNameAbove(*n);
                }
                break;
            case TNodeType::ntInput:
            case TNodeType::ntOutput:
                if (const TPinConfig* pin = n->pin()) {
                    tag.name = n->is(TNodeType::ntInput) ? pin->NameAsInput : pin->NameAsOutput;
                    if (const auto* gpio = n->dataAs<TGPIOSettings>())
                        tag.prefix = gpio->socketName(*pin);
                }
                // The pin's record equals `skip` only when `node` itself uses the shared
                // inputs/outputs record. Excluding that record would hide every pin's references,
                // so such a pin goes into group 1.
                if (skip == n->data()) skipsRecord = false;
                break;
            case TNodeType::ntVariable:
                if (const auto* var = n->dataAs<TVariableRec>()) {
                    tag.name = var->Name;
                    tag.prefix = deviceNameAbove(*n);
                    // A variable outside any device is referred to with the prefix "VAR".
                    if (tag.prefix.isEmpty()) tag.prefix = QStringLiteral("VAR");
                }
                break;
            case TNodeType::ntTask: {
                Slot slot;
                collectTaskReferences(config, *n, slot.taskPlaces);
                slots.push_back(std::move(slot));
                // A task gets its places at once from collectTaskReferences. Its slot keeps them
                // with group -1, and no ScannedTag is made for it.
                continue;
            }
            default:
                continue;
        }
        // A tag without a name cannot be referred to.
        if (tag.name.isEmpty()) continue;
        const int group = skipsRecord ? 0 : 1;
        // The slot takes the index before the tag is pushed, so `found[group][index]` later points
        // to this tag's result list.
        slots.push_back({group, static_cast<int>(tags[group].size()), {}});
        tags[group].push_back(std::move(tag));
    }

    std::vector<QStringList> found[2];
    // A group with no tags is not searched, which saves a walk over the whole tree.
    for (int group = 0; group < 2; ++group)
        if (!tags[group].empty())
            found[group] =
                findTagReferences(config.root(), tags[group], group == 0 ? skip : nullptr, &node);
    for (const Slot& slot : slots)
        places << (slot.group < 0 ? slot.taskPlaces : found[slot.group][slot.index]);
}

QString deleteRefusedMessage(const TreeNode& node, const QStringList& places)
{
    QString message = QStringLiteral(
                          "The node \"%1\" can not be deleted because It is used in "
                          "the following nodes:\n")
                          .arg(node.caption());
    for (const QString& place : places) message += place + QLatin1Char('\n');
    return message;
}

TreeNode* removeNode(Configuration& config, TreeNode& node)
{
    TreeNode* parent = node.parent();
    if (!parent) return nullptr;  // the fixed roots stay
    // The node to select next is chosen before the node is taken out. It is the previous sibling,
    // else the next sibling, else the parent.
    TreeNode* next = node.previousSibling();
    if (!next) next = node.nextSibling();
    if (!next) next = parent;
    // The ids are released while the subtree is still attached, before takeChild detaches it.
    releaseIds(config, node);
    parent->takeChild(node.indexInParent());
    return next;
}

TreeNode* deleteNode(Configuration& config, TreeNode& node)
{
    if (!canDeleteNode(node)) return nullptr;
    QStringList places;
    TryToDeleteNode(config, node, places);
    // Deletion is refused by throwing, so the caller shows the message and the tree stays
    // unchanged.
    if (!places.isEmpty()) throw UserError(deleteRefusedMessage(node, places));
    return removeNode(config, node);
}

}  // namespace telmara
