/*
 * Decides which tree commands the selected node offers, from its node kind, the protocol the node
 * relates to and whether it lies under the system tags. computeCommandStates derives the tool
 * strip's flags step by step, and later flags read earlier ones, so their order matters.
 * contextMenuVisibility derives the menu's flags separately, from the node's own kind and record.
 * It hides every item for a null node.
 */
#include "CommandStates.h"

#include <initializer_list>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/Enums.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"

namespace telmara {
namespace {

using K = TNodeType;

// A null node matches no kind, so callers can pass the selection without checking it first.
bool kindIn(const TreeNode* node, std::initializer_list<TNodeType> kinds)
{
    if (!node)
        return false;
    for (TNodeType k : kinds)
        if (node->is(k))
            return true;
    return false;
}

bool isModbusMaster(TProtocol p)
{
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster;
}

// The protocol of the channel record a channel node carries itself.
TProtocol ownChannelProtocol(const TreeNode* node)
{
    // A null node, or one whose data is not a TCommChannelRec, counts as having no protocol, so it
    // is never taken for a Modbus master channel.
    const auto* channel = node ? node->dataAs<TCommChannelRec>() : nullptr;
    return channel ? channel->protocol : TProtocol::protocolNone;
}

bool isModbusDevice(const TreeNode* node)
{
    // A device node counts only when its data is a TDeviceRec.
    return node && node->is(K::ntDevice) && node->dataAs<TDeviceRec>();
}

}  // namespace

CommandStates computeCommandStates(const TreeNode* node)
{
    const TProtocol p = MainTreeRelatedProtocol(node);
    const bool s = MainTreeNodeBelongsToSystemTags(node);
    const bool snmpAgent = p == TProtocol::protocolSNMPAgent;

    CommandStates st;
    st.devAdd = isModbusMaster(p) || snmpAgent || p == TProtocol::protocolSNMPManager;
    // Values need a channel that takes devices, but not an SNMP agent's. Example: a value under an
    // SNMP manager channel gets devAdd and valAdd true, while the same value under an SNMP agent
    // gets valAdd false.
    st.valAdd = node && !snmpAgent && st.devAdd &&
                kindIn(node, {K::ntDevice, K::ntValuesFolder, K::ntValuesGroup, K::ntValue});
    // Groups are also allowed on a device or values folder of other protocols, unless the node
    // relates to an SNMP agent or lies under the system tags.
    st.valGrAdd =
        st.valAdd || (!snmpAgent && !s && kindIn(node, {K::ntDevice, K::ntValuesFolder}));
    st.cmdAdd = !s && kindIn(node, {K::ntDevice, K::ntCommandsFolder, K::ntCommand});

    // A value outside any device channel (no device can be added there) is not edited.
    const bool orphanValue = kindIn(node, {K::ntValue}) && !st.devAdd;
    const bool tagKind = kindIn(node, {K::ntDevice, K::ntValuesGroup, K::ntValue, K::ntCommand,
                                       K::ntTask, K::ntVariablesGroup, K::ntVariable});
    // A channel can be deleted only while another channel shares its parent, so one always
    // remains: with two channels both may go, with one neither.
    if (kindIn(node, {K::ntCommChannel})) {
        const TreeNode* channels = node->parent();
        st.del = channels && channels->childCount() > 1;
    } else {
        st.del = !s && tagKind && !orphanValue;
    }
    st.clone = !s && (tagKind || kindIn(node, {K::ntCommChannel})) && !orphanValue;
    st.import = kindIn(node, {K::ntCommChannel});
    // MIB import is offered only under an SNMP manager and only where values or commands could be
    // added.
    st.importFromMib = p == TProtocol::protocolSNMPManager && (st.valAdd || st.cmdAdd);
    return st;
}

ContextMenuVisibility contextMenuVisibility(const TreeNode* node)
{
    ContextMenuVisibility v;
    if (!node)
        return v;
    const bool s = MainTreeNodeBelongsToSystemTags(node);
    // Unlike the tool strip, which uses the protocol the node relates to, the menu reads the
    // channel record the node carries itself.
    const bool modbusChannel =
        node->is(K::ntCommChannel) && isModbusMaster(ownChannelProtocol(node));
    v.addChannel = node->is(K::ntCommChannels);
    v.devAdd = node->is(K::ntDevice) || modbusChannel;
    v.valGrAdd = v.valAdd =
        !s && kindIn(node, {K::ntDevice, K::ntValuesFolder, K::ntValuesGroup, K::ntValue});
    v.addTask = !s && kindIn(node, {K::ntScheduler, K::ntTask});
    v.cmdAdd = !s && kindIn(node, {K::ntDevice, K::ntCommandsFolder, K::ntCommand});
    v.varGroupAdd = v.varAdd =
        !s && kindIn(node, {K::ntValuesFolder, K::ntValuesGroup, K::ntValue, K::ntVariables,
                            K::ntVariablesGroup, K::ntVariable});
    v.del = v.clone = !s && kindIn(node, {K::ntDevice, K::ntValuesGroup, K::ntValue,
                                          K::ntCommand, K::ntTask, K::ntVariablesGroup,
                                          K::ntVariable});
    v.import = modbusChannel;
    v.duplicateDevice = !s && isModbusDevice(node);
    // Spreadsheet transfer is offered on a Modbus device and on a values group whose nearest
    // device ancestor is a Modbus device.
    v.tagCsv = !s && (isModbusDevice(node) ||
                      (node->is(K::ntValuesGroup) &&
                       isModbusDevice(nearestAncestorOfType(node, K::ntDevice))));
    return v;
}

}  // namespace telmara
