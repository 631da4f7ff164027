/*
 * Maps a tree node to the kind of editor panel the dock should show, from the node's type and, for
 * device, value and command nodes, the protocol MainTreeRelatedProtocol reports for it. The Modbus
 * master protocols, RTU or TCP, get the Modbus editors, and SNMP gets its own; any other protocol
 * falls to Unchanged, which keeps the current panel. System settings nodes are split further by
 * whether they are top level and by their image index. infoPanelText supplies the fixed text of
 * the three information kinds.
 */
#include "PanelChoice.h"

#include "model/Configuration.h"
#include "model/Enums.h"
#include "model/NodeTypes.h"
#include "model/TreeNode.h"

namespace telmara {
namespace {

bool isModbusMaster(TProtocol p)
{
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster;
}

bool isSnmp(TProtocol p)
{
    return p == TProtocol::protocolSNMPAgent || p == TProtocol::protocolSNMPManager;
}

PanelKind systemSettingsPanel(const TreeNode& node)
{
    // The top-level system settings node has its own panel; its children are told apart by their
    // image, and an image not listed keeps the current panel.
    if (node.isTopLevel())
        return PanelKind::SystemSettings;
    switch (node.imageIndex()) {
    case image::PageClock:
        return PanelKind::SystemSettingsClock;
    case image::PageMessages:
        return PanelKind::SystemSettingsMessages;
    case image::PageEmail:
        return PanelKind::SystemSettingsEmail;
    case image::PageTelegram:
        return PanelKind::SystemSettingsTelegram;
    default:
        return PanelKind::Unchanged;
    }
}

}  // namespace

PanelKind panelFor(const TreeNode* node)
{
    // No node keeps what the dock shows rather than hiding it.
    if (!node)
        return PanelKind::Unchanged;
    // Looked up for every node, though only the device, value and command cases use it.
    const TProtocol p = MainTreeRelatedProtocol(node);
    using K = TNodeType;
    switch (node->type()) {
    case K::ntDevice:
        if (isModbusMaster(p))
            return PanelKind::Device;
        return isSnmp(p) ? PanelKind::SnmpDevice : PanelKind::Unchanged;
    // Folders and groups of values share the ValuesGroup panel, just as inputs with outputs, and
    // system with user strings, each share one kind.
    case K::ntValuesFolder:
    case K::ntValuesGroup:
        return PanelKind::ValuesGroup;
    case K::ntCommandsFolder:
        return PanelKind::CommandsGroup;
    case K::ntValue:
        if (isModbusMaster(p))
            return PanelKind::Value;
        // Unlike devices and commands, a value under an SNMP agent gets no panel: an ntValue with
        // protocolSNMPAgent returns Unchanged, so the previous panel stays.
        return p == TProtocol::protocolSNMPManager ? PanelKind::SnmpValue : PanelKind::Unchanged;
    case K::ntCommand:
        if (isModbusMaster(p))
            return PanelKind::Command;
        return isSnmp(p) ? PanelKind::SnmpCommand : PanelKind::Unchanged;
    case K::ntSubscribers:
        return PanelKind::Abonents;
    case K::ntSubscriberGroups:
        return PanelKind::AbonentGroups;
    case K::ntScheduler:
        return PanelKind::SchedulerInfo;
    case K::ntTask:
        return PanelKind::SchedulerTask;
    case K::ntSystemSettings:
        return systemSettingsPanel(*node);
    case K::ntGSMSettings:
        return PanelKind::GSMSettings;
    case K::ntGPIOSettings:
        return PanelKind::GPIOSettings;
    case K::ntInput:
    case K::ntOutput:
        return PanelKind::InputOutput;
    case K::ntVariables:
        return PanelKind::VariablesMain;
    case K::ntVariablesGroup:
        return PanelKind::VariablesGroup;
    case K::ntVariable:
        return PanelKind::Variable;
    case K::ntIncomingCalls:
        return PanelKind::IncomingCalls;
    case K::ntModemStrings:
        return PanelKind::StringsInfo;
    case K::ntSystemStrings:
    case K::ntUserStrings:
        return PanelKind::ModemStrings;
    case K::ntRemoteComPort:
        return PanelKind::RemoteComPort;
    case K::ntCommChannel:
        return PanelKind::CommChannelSettings;
    case K::ntCommChannels:
        return PanelKind::ChannelsInfo;
    case K::ntSystemTags:
        return PanelKind::SystemTags;
    case K::ntSystemValue:
        return PanelKind::SystemValue;
    case K::ntSystemCommand:
        return PanelKind::SystemCommand;
    // A node type without a panel hides every panel, unlike Unchanged.
    default:
        return PanelKind::None;
    }
}

QString infoPanelText(PanelKind kind)
{
    switch (kind) {
    case PanelKind::SchedulerInfo:
        return QStringLiteral(
            "The device allows you to perform tasks on a schedule. The child nodes in this "
            "branch describe the tasks. You can add a new task using the \"Add task\" button "
            "in the toolbar.");
    case PanelKind::StringsInfo:
        return QStringLiteral(
            "The device allows using strings - the value of a string can be obtained by "
            "contacting the str \"device\", for example by sending a message like \"get "
            "[str.string_name]\" to the modem. In this branch in \"user strings\" you can "
            "define a string - give it a name. In tag change actions, you can assign new "
            "values to this string. Also, some system strings that can be sent by the modem "
            "in a message, can be edited or translated into another language.");
    case PanelKind::ChannelsInfo:
        return QStringLiteral(
            "The device allows you to work on several available interfaces and protocols at "
            "the same time. You can add a new channel by clicking the \"add communication "
            "channel\" button on the toolbar. As a result, a child node will be added, which "
            "will allow you to configure the new channel.");
    default:
        return {};
    }
}

}  // namespace telmara
