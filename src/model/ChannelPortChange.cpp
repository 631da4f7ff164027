/*
 * Decides and carries out a port change for a channel whose protocol the new port cannot take.
 * planPortChange looks the port up in the model's port table, finds the protocol of the same side
 * that the port carries, and adds the protocol plan for it. portChangeQuestion words the question
 * from that plan. applyPortChange plans again, changes the protocol first and then stores the port
 * id. portProtocolProblem checks the stored port and protocol of a channel.
 */
#include "ChannelPortChange.h"

#include <QCoreApplication>

#include "CommRecords.h"
#include "PortTable.h"
#include "TreeNode.h"

namespace telmara {

namespace {

QString editorText(const char* text)
{
    return QCoreApplication::translate("TfrmCommChannelSettings", text);
}

TportInterfaceType typeOfPort(TModemModel model, std::uint8_t portId)
{
    const TPortDescription* entry = findPortDescriptionByPortId(model, portId);
    // A port missing from the model's table is treated as serial.
    return entry ? entry->InterfaceType : TportInterfaceType::pitSerial;
}

}  // namespace

TProtocol protocolCarriedBy(TportInterfaceType type, TProtocol protocol)
{
    if (portTypeCarriesProtocol(type, protocol)) return protocol;
    // Reached only when the port cannot carry the protocol, which by portTypeCarriesProtocol means
    // Modbus TCP or SNMP on a serial port. Example: an SNMP manager becomes a Modbus RTU master,
    // and an SNMP agent becomes a Modbus RTU slave.
    switch (protocol) {
        case TProtocol::protocolModbusTCPslave:
        case TProtocol::protocolSNMPAgent:
            return TProtocol::protocolModbusRTUslave;
        default:
            break;
    }
    return TProtocol::protocolModbusRTUmaster;
}

PortChangePlan planPortChange(TModemModel model, const TreeNode& channel, std::uint8_t portId)
{
    const auto* rec = channel.dataAs<TCommChannelRec>();
    // A port the model does not have is no choice of the port list; it changes nothing here.
    if (!rec || !findPortDescriptionByPortId(model, portId)) return {};
    const TProtocol carried = protocolCarriedBy(typeOfPort(model, portId), rec->protocol);
    // The same protocol means the port carries it, so no protocol change is planned and
    // protocolChanges stays false.
    if (carried == rec->protocol) return {};
    return {true, carried, planProtocolChange(channel, carried)};
}

QString portChangeQuestion(TModemModel model, const TreeNode& channel, std::uint8_t portId,
                           const PortChangePlan& plan)
{
    const auto* rec = channel.dataAs<TCommChannelRec>();
    const QString port = getPortName(model, portId);
    const QString from = rec ? protocolText(rec->protocol) : QString();
    const QString to = protocolText(plan.protocol);
    if (plan.protocolChange.askFirst)
        return editorText(
                   "The port \"%1\" does not carry the protocol \"%2\". Change the "
                   "protocol to \"%3\"? The device configuration in the current channel "
                   "will be reset.")
            .arg(port, from, to);
    return editorText(
               "The port \"%1\" does not carry the protocol \"%2\". Change the protocol "
               "to \"%3\"?")
        .arg(port, from, to);
}

QString portNotChangedWarning()
{
    return editorText("Port has not been changed");
}

void applyPortChange(Configuration& config, TreeNode& channel, TModemModel model,
                     std::uint8_t portId)
{
    auto* rec = channel.dataAs<TCommChannelRec>();
    if (!rec) return;
    const PortChangePlan plan = planPortChange(model, channel, portId);
    // Without a planned change, only the port id below is written.
    if (plan.protocolChanges) applyProtocolChange(config, channel, plan.protocol);
    rec->PortId = portId;
}

QString portProtocolProblem(TModemModel model, const TreeNode& channel)
{
    const auto* rec = channel.dataAs<TCommChannelRec>();
    const TPortDescription* entry = rec ? findPortDescriptionByPortId(model, rec->PortId) : nullptr;
    // No message for a node without a record, or for a port the model lacks, since there is then
    // no interface type to check.
    if (!entry || portTypeCarriesProtocol(entry->InterfaceType, rec->protocol)) return {};
    return editorText("The port \"%1\" of \"%2\" does not carry the protocol \"%3\"")
        .arg(entry->PortName, channel.caption(), protocolText(rec->protocol));
}

}  // namespace telmara
