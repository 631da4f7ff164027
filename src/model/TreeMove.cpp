/*
 * Decides whether a dragged node may be dropped on a target, and carries out the move.
 * mainTreeDragOver checks the structure: no system tags, no drop into the node's own subtree or
 * onto its current parent, a source kind that fits the target kind, and matching channel protocols
 * unless variables are rearranged inside the variables branch. mainTreeDragDrop repeats that
 * check, asks CanMoveNode about name clashes, then detaches the node, appends it under the target,
 * points moved tags at their new device and sorts the target's children.
 */
#include "TreeMove.h"

#include "Configuration.h"
#include "TagRecords.h"
#include "TreeNode.h"
#include "TreeSort.h"

namespace telmara {

namespace {

bool isModbusMaster(TProtocol p)
{
    // RTU and TCP masters count as one family, so tags may move between a Modbus RTU master
    // channel and a Modbus TCP master channel.
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster;
}

bool protocolsMatch(const TreeNode& source, const TreeNode& target)
{
    const TProtocol ps = MainTreeRelatedProtocol(&source);
    const TProtocol pt = MainTreeRelatedProtocol(&target);
    // Every other pairing is refused, including a Modbus slave channel with itself.
    return (isModbusMaster(ps) && isModbusMaster(pt)) ||
           (ps == TProtocol::protocolSNMPManager && pt == TProtocol::protocolSNMPManager);
}

bool inVariablesBranch(const TreeNode& node)
{
    return nearestAncestorOfType(&node, TNodeType::ntVariables) != nullptr;
}

bool kindsFit(const TreeNode& source, const TreeNode& target)
{
    const TNodeType t = target.type();
    const bool toValues = t == TNodeType::ntValuesFolder || t == TNodeType::ntValuesGroup;
    switch (source.type()) {
        case TNodeType::ntValue:
        case TNodeType::ntValuesGroup:
            // Values and value groups go only into a values folder or a values group.
            return toValues;
        case TNodeType::ntVariable:
        case TNodeType::ntVariablesGroup:
            return toValues || t == TNodeType::ntVariables || t == TNodeType::ntVariablesGroup;
        case TNodeType::ntCommand:
            return t == TNodeType::ntCommandsFolder;
        case TNodeType::ntDevice:
            // A device moves only from one channel directly onto another channel.
            return t == TNodeType::ntCommChannel && source.parent() &&
                   source.parent()->is(TNodeType::ntCommChannel);
        default:
            return false;
    }
}

// Variables and their groups may be rearranged inside the variables branch, where there is
// no channel and so no protocol to match.
bool isVariablesBranchMove(const TreeNode& source, const TreeNode& target)
{
    return (source.is(TNodeType::ntVariable) || source.is(TNodeType::ntVariablesGroup)) &&
           (target.is(TNodeType::ntVariables) || target.is(TNodeType::ntVariablesGroup)) &&
           inVariablesBranch(source) && inVariablesBranch(target);
}

}  // namespace

bool mainTreeDragOver(const TreeNode* source, const TreeNode* target)
{
    if (!source || !target) return false;
    if (MainTreeNodeBelongsToSystemTags(source) || MainTreeNodeBelongsToSystemTags(target))
        return false;
    // A node dropped below itself would cut its own subtree out of the tree.
    if (target->isWithin(source) || target == source->parent()) return false;
    if (!kindsFit(*source, *target)) return false;
    if (isVariablesBranchMove(*source, *target)) return true;
    if (!protocolsMatch(*source, *target)) return false;
    // SNMP devices pass the protocol match above, but this refuses them: only Modbus master
    // channels take a dropped device.
    if (source->is(TNodeType::ntDevice)) return isModbusMaster(MainTreeRelatedProtocol(target));
    return true;
}

bool CanMoveNode(const TreeNode& source, TreeNode& target, const NameErrorSink& showError)
{
    const bool toChannel = target.is(TNodeType::ntCommChannel);
    // Visits `source` and every node below it in pre-order; nextWithin ends the walk at the edge
    // of the subtree.
    for (const TreeNode* n = &source; n; n = n->nextWithin(&source)) {
        QString name;
        QString alias;
        switch (n->type()) {
            case TNodeType::ntValue:
            case TNodeType::ntCommand:
                // When the target is a channel, values and commands leave name and alias empty, so
                // in a device move only the device names are checked.
                if (const auto* tag = n->dataAs<TDeviceTag>(); tag && !toChannel) {
                    name = tag->Name;
                    alias = tag->Alias;
                }
                break;
            case TNodeType::ntVariable:
                if (const auto* var = n->dataAs<TVariableRec>(); var && !toChannel) {
                    name = var->Name;
                    alias = var->Alias;
                }
                break;
            case TNodeType::ntDevice:
                if (const auto* device = n->dataAs<TBasicDevice>()) name = device->Name;
                break;
            default:
                break;
        }
        // The name is checked before the alias, and the first clash ends the whole check.
        if (IsTagNameExists(name, n, &target, showError)) return false;
        if (IsTagNameExists(alias, n, &target, showError)) return false;
    }
    return true;
}

TreeNode* mainTreeDragDrop(Configuration& /*config*/, TreeNode& source, TreeNode& target,
                           const NameErrorSink& showError)
{
    // The drop repeats the drag check, so a drop the caller never checked still follows the same
    // rules.
    if (!mainTreeDragOver(&source, &target)) return nullptr;
    if (!CanMoveNode(source, target, showError)) return nullptr;

    TreeNode* parent = source.parent();
    // A top-level node cannot move: parent() is null for it, because its real parent is the
    // invisible root.
    if (!parent) return nullptr;
    // takeChild hands ownership over from the old parent and appendChild gives it to the target,
    // at the end until the sort below.
    TreeNode* moved = target.appendChild(parent->takeChild(source.indexInParent()));

    // Tags answer to the device they lie under.
    for (TreeNode* n = moved; n; n = n->nextWithin(moved)) {
        if (!n->is(TNodeType::ntValue) && !n->is(TNodeType::ntCommand)) continue;
        if (auto* tag = n->dataAs<TDeviceTag>()) {
            const TreeNode* device = nearestAncestorOfType(n, TNodeType::ntDevice);
            // For example, a value moved from the values folder of device A into that of device B
            // now points at B's record; with no device above it, it points at nothing.
            tag->DeviceRef = device ? device->dataAs<TBasicDevice>() : nullptr;
        }
    }
    // Puts the moved node in its place in the sibling order, which the writer follows.
    sortSiblings(target);
    return moved;
}

}  // namespace telmara
