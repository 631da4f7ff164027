/*
 * Implements the channel editor's rules as free functions over TCommChannelRec and the channel's
 * tree node. It holds fixed item lists for the serial fields, the protocol texts, which protocols
 * a port can take, and the page each protocol shows. A protocol change runs in two steps.
 * planProtocolChange decides from the stored protocol, the new protocol and the channel's child
 * count whether the devices go. applyProtocolChange takes that plan again, removes the devices
 * when the plan asks first, and then moves the TCP port and the protocol. The message functions
 * only build translated texts for the caller to show.
 */
#include "ChannelEditRules.h"

#include <QCoreApplication>

#include "CommRecords.h"
#include "Configuration.h"
#include "PortTable.h"
#include "TreeDelete.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Every message here is looked up under the context "TfrmCommChannelSettings", so its translations
// are found among that form's entries.
QString editorText(const char* text)
{
    return QCoreApplication::translate("TfrmCommChannelSettings", text);
}

QStringList latin(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts) list << QString::fromLatin1(t);
    return list;
}

bool isMaster(TProtocol p)
{
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster;
}

bool isModbusPage(ProtocolPage page)
{
    return page == ProtocolPage::ModbusMaster || page == ProtocolPage::ModbusSlave;
}

bool isSnmpPage(ProtocolPage page)
{
    return page == ProtocolPage::SnmpAgent || page == ProtocolPage::SnmpManager;
}

// Well-known TCP ports of Modbus TCP and SNMP. tcpPortAfterProtocolChange swaps one for the other.
constexpr std::uint16_t kModbusTcpPort = 502;
constexpr std::uint16_t kSnmpPort = 161;

}  // namespace

const QStringList& serialItems(SerialParameter parameter)
{
    // Each list is built once, on the first call, and returned by reference. The item order is the
    // index that serialItemIndex returns.
    static const QStringList speeds =
        latin({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
               "56000", "57600", "115200", "128000", "256000"});
    static const QStringList stopBits = latin({"1", "2"});
    static const QStringList dataBits = latin({"5", "6", "7", "8"});
    static const QStringList parities = latin({"None", "Odd", "Even", "Mark", "Space"});
    static const QStringList flowControls = latin({"Hardware", "Software", "None"});
    switch (parameter) {
        case SerialParameter::Speed:
            return speeds;
        case SerialParameter::StopBit:
            return stopBits;
        case SerialParameter::DataBit:
            return dataBits;
        case SerialParameter::Parity:
            return parities;
        // FlowControl, and any value outside the enum, falls through to the flow control list.
        case SerialParameter::FlowControl:
            break;
    }
    return flowControls;
}

QString serialInitialItem(SerialParameter parameter)
{
    switch (parameter) {
        case SerialParameter::Speed:
            return QStringLiteral("9600");
        case SerialParameter::StopBit:
            return QStringLiteral("1");
        case SerialParameter::DataBit:
            return QStringLiteral("8");
        case SerialParameter::Parity:
        case SerialParameter::FlowControl:
            break;
    }
    return QStringLiteral("None");
}

int serialItemIndex(SerialParameter parameter, const QString& stored)
{
    const QStringList& items = serialItems(parameter);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(stored, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString& serialField(TCommChannelRec& channel, SerialParameter parameter)
{
    switch (parameter) {
        case SerialParameter::Speed:
            return channel.PortSpeed;
        case SerialParameter::StopBit:
            return channel.StopBit;
        case SerialParameter::DataBit:
            return channel.DataBit;
        case SerialParameter::Parity:
            return channel.Parity;
        case SerialParameter::FlowControl:
            break;
    }
    return channel.flowControl;
}

const QString& serialField(const TCommChannelRec& channel, SerialParameter parameter)
{
    // Shares the switch of the non-const overload. The reference is handed back as const, so the
    // record is not written through it.
    return serialField(const_cast<TCommChannelRec&>(channel), parameter);
}

QString protocolText(TProtocol protocol)
{
    switch (protocol) {
        case TProtocol::protocolModbusRTUmaster:
            return editorText("Modbus RTU master");
        case TProtocol::protocolModbusTCPmaster:
            return editorText("Modbus TCP master");
        case TProtocol::protocolModbusRTUslave:
            return editorText("Modbus RTU slave");
        case TProtocol::protocolModbusTCPslave:
            return editorText("Modbus TCP slave");
        case TProtocol::protocolSNMPAgent:
            return editorText("SNMP agent");
        case TProtocol::protocolSNMPManager:
            return editorText("SNMP manager");
        case TProtocol::protocolNone:
            break;
    }
    return {};
}

bool portTypeCarriesProtocol(TportInterfaceType type, TProtocol protocol)
{
    switch (protocol) {
        case TProtocol::protocolModbusTCPmaster:
        case TProtocol::protocolModbusTCPslave:
        case TProtocol::protocolSNMPAgent:
        case TProtocol::protocolSNMPManager:
            return type == TportInterfaceType::pitTCP;
        case TProtocol::protocolModbusRTUmaster:
        case TProtocol::protocolModbusRTUslave:
        // Modbus RTU, and a channel without a protocol, pass on any port type, serial or TCP.
        case TProtocol::protocolNone:
            break;
    }
    return true;
}

QList<TProtocol> offeredProtocols(TModemModel model, std::uint8_t portId)
{
    using enum TProtocol;
    // Only the TCP port id counts as TCP. Every other id is taken as serial. Example: a serial
    // port of TGH_R_ZEL offers only the two RTU protocols, while its TCP port offers all six.
    const TportInterfaceType type =
        isTcpInterface(portId) ? TportInterfaceType::pitTCP : TportInterfaceType::pitSerial;
    QList<TProtocol> list;
    for (TProtocol p : {protocolModbusRTUmaster, protocolModbusRTUslave, protocolModbusTCPmaster,
                        protocolModbusTCPslave, protocolSNMPAgent, protocolSNMPManager}) {
        const bool snmp = p == protocolSNMPAgent || p == protocolSNMPManager;
        if (portTypeCarriesProtocol(type, p) && (!snmp || model == TModemModel::TGH_R_ZEL))
            list << p;
    }
    return list;
}

ProtocolPage protocolPage(TProtocol protocol)
{
    switch (protocol) {
        case TProtocol::protocolModbusRTUmaster:
        case TProtocol::protocolModbusTCPmaster:
            return ProtocolPage::ModbusMaster;
        case TProtocol::protocolModbusRTUslave:
        case TProtocol::protocolModbusTCPslave:
            return ProtocolPage::ModbusSlave;
        case TProtocol::protocolSNMPAgent:
            return ProtocolPage::SnmpAgent;
        case TProtocol::protocolSNMPManager:
            return ProtocolPage::SnmpManager;
        case TProtocol::protocolNone:
            break;
    }
    return ProtocolPage::None;
}

bool isTcpInterface(std::uint8_t portId)
{
    return portId == ord(TPortId::piTCP);
}

bool showsTcpHost(TProtocol protocol)
{
    return isMaster(protocol) || protocol == TProtocol::protocolSNMPManager;
}

std::uint16_t tcpPortAfterProtocolChange(TProtocol from, TProtocol to, std::uint16_t port)
{
    const ProtocolPage entered = protocolPage(to);
    // Staying on the same page keeps any port: Modbus RTU master to Modbus TCP master keeps
    // whatever was typed. Only the two default ports are swapped, so a chosen port such as 8000
    // survives a move from a Modbus page to an SNMP page.
    if (entered == protocolPage(from)) return port;
    if (isModbusPage(entered) && port == kSnmpPort) return kModbusTcpPort;
    if (isSnmpPage(entered) && port == kModbusTcpPort) return kSnmpPort;
    return port;
}

std::uint8_t portIdToStore(int shownPortId, std::uint8_t storedPortId)
{
    // A -1 from a port list that shows no entry, or any id beyond one byte, keeps the stored id
    // rather than wrapping.
    if (shownPortId < 0 || shownPortId > 255) return storedPortId;
    return static_cast<std::uint8_t>(shownPortId);
}

int snmpDeviceId(const QString& oidSuffix)
{
    bool ok = false;
    const int id = oidSuffix.trimmed().toInt(&ok);
    // Examples: " 7 " gives 7, "0" gives 0, and both "-3" and "abc" give 1.
    return ok && id >= 0 ? id : 1;
}

QString snmpOidPrefix(std::uint32_t enterpriseNumber, const QString& oidSuffix)
{
    // The trailing dot is part of the prefix. Example: enterprise 123 with suffix "5" gives
    // "1.3.6.1.4.1.123.5.".
    return QStringLiteral("1.3.6.1.4.1.%1.%2.").arg(enterpriseNumber).arg(snmpDeviceId(oidSuffix));
}

QStringList snmpVersionItems()
{
    return latin({"v1", "v2c", "v3"});
}

namespace {
// Stored codes for the list items, in list order. There is no code 2, so snmpVersionIndex(2) gives
// -1 and snmpVersionIndex(3) gives 2.
constexpr std::uint16_t kSnmpVersionValues[] = {0, 1, 3};
}

int snmpVersionIndex(std::uint16_t snmpVersion)
{
    for (int i = 0; i < 3; ++i)
        if (kSnmpVersionValues[i] == snmpVersion) return i;
    return -1;
}

std::uint16_t snmpVersionValue(int index)
{
    // An index outside the three items, such as -1 for no selection, stores 0.
    return index >= 0 && index < 3 ? kSnmpVersionValues[index] : 0;
}

SnmpSecurityParts managerSecurityParts(const TSNMPManagerProtocolSettings& manager)
{
    const auto& traps = manager.snmpManagerTrapsReceiveSettings;
    const std::uint16_t v = manager.snmpVersion;
    // Communities open for versions 0 or 1, or when v1 or v2 traps are received. Users open for
    // version 3 or for v3 traps. Both can be true: version 3 with receiveTrapsV1 set opens both
    // parts.
    return {v == 0 || v == 1 || traps.receiveTrapsV1 || traps.receiveTrapsV2,
            v == 3 || traps.receiveTrapsV3};
}

ProtocolChangePlan planProtocolChange(const TreeNode& channel, TProtocol newProtocol)
{
    const auto* rec = channel.dataAs<TCommChannelRec>();
    // A node without a channel record, or an unchanged protocol, plans nothing, so changes and
    // askFirst both stay false.
    if (!rec || rec->protocol == newProtocol) return {};
    const bool bothMasters = isMaster(rec->protocol) && isMaster(newProtocol);
    // Master to master, RTU or TCP, keeps the devices without asking. Any other change asks only
    // when the channel has devices. Example: Modbus RTU slave with two devices to Modbus TCP
    // master gives askFirst true.
    return {true, !bothMasters && channel.childCount() > 0};
}

QString protocolChangeQuestion()
{
    return editorText("The device configuration in the current channel will be reset. Continue?");
}

QStringList protocolChangeReferences(Configuration& config, const TreeNode& channel)
{
    // The delete check skips references from inside the node, so only places outside the
    // channel count.
    QStringList places;
    TryToDeleteNode(config, channel, places);
    return places;
}

QString protocolChangeRefusedMessage(const TreeNode& channel, const QStringList& places)
{
    // The places are joined with CR LF, matching the line break inside the translated text.
    return editorText(
               "The node \"%1\" can not be deleted because It is used in the following "
               "nodes:\r\n%2")
        .arg(channel.caption(), places.join(QStringLiteral("\r\n")));
}

QString protocolNotChangedWarning()
{
    return editorText("Protocol has not been changed");
}

bool applyProtocolChange(Configuration& config, TreeNode& channel, TProtocol newProtocol)
{
    auto* rec = channel.dataAs<TCommChannelRec>();
    // The plan is taken again here rather than passed in, so this function itself decides whether
    // the devices go.
    const ProtocolChangePlan plan = planProtocolChange(channel, newProtocol);
    if (!rec || !plan.changes) return false;
    // Devices are taken from the last child until the channel has none. The loop ends only as
    // removeNode takes each device off the channel.
    if (plan.askFirst) {
        while (TreeNode* device = channel.lastChild()) removeNode(config, *device);
    }
    // The port is computed before the protocol is overwritten, since it needs the old protocol's
    // page.
    rec->TCPPort = tcpPortAfterProtocolChange(rec->protocol, newProtocol, rec->TCPPort);
    rec->protocol = newProtocol;
    // True exactly when the removal branch ran, because askFirst needs at least one device.
    return plan.askFirst;
}

}  // namespace telmara
