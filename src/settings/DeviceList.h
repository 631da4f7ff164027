#pragma once
// The device list of a channel block: Modbus devices for the Modbus protocols, SNMP devices
// for the SNMP protocols, none for a channel without protocol.

#include <QString>

#include "SettingsContext.h"
#include "model/Enums.h"

namespace telmara {

class TreeNode;

// True when devices of channels with these protocols are built alike (the same records and
// folders): Modbus masters, Modbus slaves, SNMP agents, SNMP managers.
bool sameDeviceKind(TProtocol a, TProtocol b);

void writeDeviceList(WriteContext& ctx, TreeNode& channel, TProtocol protocol);

class DeviceListReader {
public:
    DeviceListReader(ReadContext& ctx, TProtocol protocol) : ctx_(ctx), protocol_(protocol) {}

    // The stored number of devices; 0 for a protocol that has no device list.
    int readCount();
    // With `refuseTakenNames` (import), a device named like one already under `channel`
    // stops the reading with the import error; the devices read before it stay.
    void readDevices(TreeNode& channel, int count, bool refuseTakenNames);
    void readAll(TreeNode& channel, bool refuseTakenNames)
    {
        readDevices(channel, readCount(), refuseTakenNames);
    }

private:
    bool hasDevices() const;
    bool snmp() const;
    TreeNode* addDevice(TreeNode& channel, const QString& name);

    ReadContext& ctx_;
    TProtocol protocol_;
};

}  // namespace telmara
