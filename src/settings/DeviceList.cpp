/*
 * Writes and reads the device list of a channel block, using Modbus or SNMP device records
 * according to the channel's protocol. writeDeviceList checks each child of the channel and writes
 * a count that exists only in binary. It then writes one "Device" element per device, holding its
 * record fields followed by its DeviceItems. DeviceListReader mirrors this: readCount gives the
 * count, which is 0 for a channel without a device list. readDevices builds each device node with
 * its folders first, then reads the record and the items into it. The record readers follow the
 * writers' field order after Name, which readDevices reads itself to name the node.
 */
#include "DeviceList.h"

#include <QSet>

#include "DeviceItems.h"
#include "TagItemSupport.h"
#include "model/ModelError.h"
#include "model/RecordDefaults.h"
#include "model/TagRecords.h"

namespace telmara {

namespace {

bool isSnmpProtocol(TProtocol p)
{
    return p == TProtocol::protocolSNMPAgent || p == TProtocol::protocolSNMPManager;
}

bool isModbusProtocol(TProtocol p)
{
    // Every protocol declared between the RTU master and the TCP slave counts as Modbus.
    return p >= TProtocol::protocolModbusRTUmaster && p <= TProtocol::protocolModbusTCPslave;
}

// Groups protocols whose devices are built alike: 1 Modbus masters, 2 Modbus slaves, 3 SNMP agent,
// 4 SNMP manager. Any other protocol gives 0.
int deviceKind(TProtocol p)
{
    switch (p) {
        case TProtocol::protocolModbusRTUmaster:
        case TProtocol::protocolModbusTCPmaster:
            return 1;
        case TProtocol::protocolModbusRTUslave:
        case TProtocol::protocolModbusTCPslave:
            return 2;
        case TProtocol::protocolSNMPAgent:
            return 3;
        case TProtocol::protocolSNMPManager:
            return 4;
        default:
            return 0;
    }
}

// Field order must match readModbusDevice, except Name, which readDevices reads. Group fields go
// out through ctx.groupRef, while the reader stores the stored value as it stands.
void writeModbusDevice(WriteContext& ctx, TDeviceRec& d)
{
    DocumentWriter& out = ctx.out;
    out.writeText("Name", d.Name);
    out.writeUInt8("ModBusID", d.ModBusID);
    out.writeUInt16("MBRegLength", d.MBRegLength);
    out.writeUInt16("MBBitLength", d.MBBitLength);
    out.writeUInt16("MBMaxRegsFun16", d.MBMaxRegsFun16);
    out.writeUInt16("MBMaxCoilsFun15", d.MBMaxCoilsFun15);
    out.writeUInt16("LostReaction", static_cast<std::uint16_t>(d.LostReaction));
    out.writeUInt16("AlarmCommGroup", ctx.groupRef(d.AlarmCommGroup));
    out.writeBool("GenerateCommStopAlarm", d.GenerateCommStopAlarm);
    out.writeBool("GenerateCommStartAlarm", d.GenerateCommStartAlarm);
    out.writeBool("Reserved", d.Reserved);
    out.writeUInt16("TimeOut", d.TimeOut);
    out.writeUInt8("RetryNumber", d.RetryNumber);
    out.writeUInt16("AskGroup", ctx.groupRef(d.AskGroup));
}

// Same order as readSnmpDevice after Name.
void writeSnmpDevice(WriteContext& ctx, TSnmpDevice& d)
{
    DocumentWriter& out = ctx.out;
    out.writeText("Name", d.Name);
    out.writeText("SnmpContext", d.SnmpContext);
    out.writeText("SnmpEngineId", d.SnmpEngineId);
    out.writeUInt16("AskGroup", ctx.groupRef(d.AskGroup));
}

void readModbusDevice(DocumentReader& in, TDeviceRec& d)
{
    d.ModBusID = in.readUInt8("ModBusID");
    // Stored wider than the record keeps them; the low byte is the setting.
    d.MBRegLength = static_cast<std::uint8_t>(in.readUInt16("MBRegLength"));
    d.MBBitLength = in.readUInt16("MBBitLength");
    d.MBMaxRegsFun16 = static_cast<std::uint8_t>(in.readUInt16("MBMaxRegsFun16"));
    d.MBMaxCoilsFun15 = in.readUInt16("MBMaxCoilsFun15");
    d.LostReaction = in.readUInt16("LostReaction");
    d.AlarmCommGroup = in.readUInt16("AlarmCommGroup");
    d.GenerateCommStopAlarm = in.readBool("GenerateCommStopAlarm");
    d.GenerateCommStartAlarm = in.readBool("GenerateCommStartAlarm");
    d.Reserved = in.readBool("Reserved");
    d.TimeOut = in.readUInt16("TimeOut");
    d.RetryNumber = in.readUInt8("RetryNumber");
    d.AskGroup = in.readUInt16("AskGroup");
}

void readSnmpDevice(DocumentReader& in, TSnmpDevice& d)
{
    d.SnmpContext = in.readText("SnmpContext");
    d.SnmpEngineId = in.readText("SnmpEngineId");
    d.AskGroup = in.readUInt16("AskGroup");
}

QString importErrorText(const QString& name)
{
    return QStringLiteral(
               "Import error: In the current configuration, a device named \"%1\" "
               "already exists. You can rename the current device and repeat the "
               "operation.")
        .arg(name);
}

}  // namespace

bool sameDeviceKind(TProtocol a, TProtocol b)
{
    // The nonzero check keeps two protocols without devices from matching, for example two
    // channels without protocol, which would both give kind 0.
    return deviceKind(a) != 0 && deviceKind(a) == deviceKind(b);
}

void writeDeviceList(WriteContext& ctx, TreeNode& channel, TProtocol protocol)
{
    // Writes nothing, not even a count, for a channel with no device list; readCount gives 0 for
    // such a channel without reading.
    if (!isModbusProtocol(protocol) && !isSnmpProtocol(protocol)) return;
    const bool snmp = isSnmpProtocol(protocol);
    // The check returns empty text for a child that fits. Otherwise it returns a reason: the child
    // is not a device node, or its record belongs to the other protocol family.
    const auto devices = writableChildren(ctx, channel, true, [snmp](const TreeNode& n) {
        if (!n.is(TNodeType::ntDevice))
            return QStringLiteral("unexpected node of type %1 among devices")
                .arg(static_cast<int>(n.type()));
        const bool fits =
            snmp ? n.dataAs<TSnmpDevice>() != nullptr : n.dataAs<TDeviceRec>() != nullptr;
        return fits ? QString() : QStringLiteral("device record does not match its channel");
    });
    DocumentWriter& out = ctx.out;
    // XML has no count field; its reader counts the "Device" children instead.
    out.writeBinaryUInt16("NumberOfDevices", static_cast<std::uint16_t>(devices.size()));
    for (TreeNode* device : devices) {
        out.openElement("Device");
        // The record type, matched against the channel by the check above, picks which field set
        // is written.
        if (auto* snmpDevice = device->dataAs<TSnmpDevice>())
            writeSnmpDevice(ctx, *snmpDevice);
        else
            writeModbusDevice(ctx, *device->dataAs<TDeviceRec>());
        writeDeviceItems(ctx, *device);
        out.closeElement();
    }
}

bool DeviceListReader::hasDevices() const
{
    return isModbusProtocol(protocol_) || isSnmpProtocol(protocol_);
}

bool DeviceListReader::snmp() const
{
    return isSnmpProtocol(protocol_);
}

int DeviceListReader::readCount()
{
    return hasDevices() ? ctx_.in.readCount("NumberOfDevices", {"Device"}) : 0;
}

// The folders are created before reading because readDeviceItems fills the folders already under
// the device.
TreeNode* DeviceListReader::addDevice(TreeNode& channel, const QString& name)
{
    // Built as the "Add device" command builds one; every field is then read.
    std::unique_ptr<TBasicDevice> rec;
    if (snmp())
        rec = newSnmpDevice(name);
    else
        rec = newModbusDevice(name, 0);
    TreeNode* device =
        appendItemNode(channel, TNodeType::ntDevice, name, image::Device, std::move(rec));
    // An SNMP agent device gets no values folder, which is why its stored items hold only the
    // commands list.
    if (protocol_ != TProtocol::protocolSNMPAgent)
        appendItemNode(*device, TNodeType::ntValuesFolder, QStringLiteral("Values"),
                       image::ValuesFolder, newDeviceValuesFolder());
    appendItemNode(*device, TNodeType::ntCommandsFolder, QStringLiteral("Commands"),
                   image::CommandsFolder, nullptr);
    return device;
}

void DeviceListReader::readDevices(TreeNode& channel, int count, bool refuseTakenNames)
{
    if (!hasDevices()) return;
    // Seeded with the names of devices already under the channel. The set then also gets each name
    // read, so a name repeated inside the file is refused too.
    QSet<QString> taken;
    if (refuseTakenNames) {
        for (const auto& child : channel.children())
            if (const auto* d = child->dataAs<TBasicDevice>()) taken.insert(d->Name);
    }
    DocumentReader& in = ctx_.in;
    for (int i = 0; i < count; ++i) {
        in.openElement();
        // Name is read first because the node is created with it; the record readers then skip it.
        const QString name = in.readText("Name");
        if (refuseTakenNames) {
            // Example: the channel holds "Pump" and the file lists "Meter" then "Pump". "Meter" is
            // added, then the error stops the reading with "Meter" still in place.
            if (taken.contains(name)) throw UserError(importErrorText(name));
            taken.insert(name);
        }
        TreeNode* device = addDevice(channel, name);
        if (auto* snmpDevice = device->dataAs<TSnmpDevice>())
            readSnmpDevice(in, *snmpDevice);
        else
            readModbusDevice(in, *device->dataAs<TDeviceRec>());
        // Items follow the record fields, as writeDeviceList wrote them.
        readDeviceItems(ctx_, *device);
        in.closeElement();
    }
}

}  // namespace telmara
