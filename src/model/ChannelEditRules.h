#pragma once
// Rules of the communication channel editor that need no widget: the serial parameter
// lists, the protocols a port offers, which pages a channel shows, the TCP port that follows
// a protocol page, the protocol change with the removal of the channel's devices, the SNMP
// agent's OID prefix and the channel's caption.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "Enums.h"
#include "ModbusDeviceRules.h"
#include "PortTable.h"

namespace telmara {

class Configuration;
class TreeNode;
struct TCommChannelRec;
struct TSNMPManagerProtocolSettings;

namespace channelrange {
inline constexpr IntRange requestDelayMs{0, 10000};
inline constexpr IntRange slaveId{0, 247};
inline constexpr IntRange unknownValue{0, 65535};
inline constexpr IntRange tcpPort{1, 65535};
inline constexpr IntRange managerCount{1, 65535};  // retries, time-out, variables per request
}  // namespace channelrange

// The serial parameters; the record stores the text of the chosen item.
enum class SerialParameter { Speed, StopBit, DataBit, Parity, FlowControl };
inline constexpr SerialParameter kSerialParameters[] = {
    SerialParameter::Speed, SerialParameter::StopBit, SerialParameter::DataBit,
    SerialParameter::Parity, SerialParameter::FlowControl};

const QStringList& serialItems(SerialParameter parameter);
// The item shown before any channel is: "9600", "1", "8", "None", "None".
QString serialInitialItem(SerialParameter parameter);
// The index of the item equal to `stored` regardless of letter case; -1 when none is.
int serialItemIndex(SerialParameter parameter, const QString& stored);
QString& serialField(TCommChannelRec& channel, SerialParameter parameter);
const QString& serialField(const TCommChannelRec& channel, SerialParameter parameter);

// The protocol's text in the protocol list; empty for a code without a protocol.
QString protocolText(TProtocol protocol);
// Whether a port of `type` carries `protocol`: Modbus RTU framing runs on every port, Modbus
// TCP and SNMP only on TCP/IP. The protocol list, the port change and the save all ask this.
bool portTypeCarriesProtocol(TportInterfaceType type, TProtocol protocol);
// The protocols the list offers on `portId` of `model`, in list order: those the port carries,
// SNMP only on the controller.
QList<TProtocol> offeredProtocols(TModemModel model, std::uint8_t portId);

// The pages a channel shows: the interface page follows the port, the protocol page and
// the host field follow the protocol.
enum class ProtocolPage { None, ModbusMaster, ModbusSlave, SnmpAgent, SnmpManager };
ProtocolPage protocolPage(TProtocol protocol);
bool isTcpInterface(std::uint8_t portId);
// The modem connects out (needs a host) as a Modbus master or SNMP manager.
bool showsTcpHost(TProtocol protocol);
// The TCP port after the user moved the channel from the page of `from` to the page of
// `to`: entering a Modbus page turns 161 into 502, entering an SNMP page turns 502 into 161.
std::uint16_t tcpPortAfterProtocolChange(TProtocol from, TProtocol to, std::uint16_t port);

// The port a store writes: the first id of the entry the port list shows, or the stored id
// when the list shows none (a port the model does not have stays as stored).
std::uint8_t portIdToStore(int shownPortId, std::uint8_t storedPortId);

// The SNMP agent's device id: the trimmed `oidSuffix` as a 32-bit integer, 1 when it is no
// such number or negative.
int snmpDeviceId(const QString& oidSuffix);
// "1.3.6.1.4.1.<enterprise>.<device id>."
QString snmpOidPrefix(std::uint32_t enterpriseNumber, const QString& oidSuffix);

// The manager's "Snmp version" list: "v1" = 0, "v2c" = 1, "v3" = 3.
QStringList snmpVersionItems();
int snmpVersionIndex(std::uint16_t snmpVersion);  // -1 for a value the list does not have
std::uint16_t snmpVersionValue(int index);

// Which parts of the manager's security dialog may be edited.
struct SnmpSecurityParts {
    bool communities = false;  // v1 and v2c
    bool users = false;        // v3
};
SnmpSecurityParts managerSecurityParts(const TSNMPManagerProtocolSettings& manager);

// What changing a channel's protocol takes. Between two masters the devices stay; a channel
// without devices just changes; otherwise the user is asked first and the devices go.
struct ProtocolChangePlan {
    bool changes = false;   // the protocol differs from the stored one
    bool askFirst = false;  // ask "The device configuration ... will be reset"
};
ProtocolChangePlan planProtocolChange(const TreeNode& channel, TProtocol newProtocol);
QString protocolChangeQuestion();
// Places outside the channel that refer to a tag of its devices, one line each.
QStringList protocolChangeReferences(Configuration& config, const TreeNode& channel);
QString protocolChangeRefusedMessage(const TreeNode& channel, const QStringList& places);
QString protocolNotChangedWarning();
// Changes the protocol: removes the channel's devices when the plan asks first, and moves
// the TCP port with the page. Returns whether devices were removed.
bool applyProtocolChange(Configuration& config, TreeNode& channel, TProtocol newProtocol);

}  // namespace telmara
