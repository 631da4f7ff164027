#pragma once
// The "DeviceItems" elements of a device: its values folder (values, groups of values and
// variables placed with the device) and its commands folder, Modbus or SNMP by the kind of
// the device.

#include "SettingsContext.h"

namespace telmara {

class TreeNode;

// One "DeviceItems" element per folder of the device, in tree order.
void writeDeviceItems(WriteContext& ctx, TreeNode& device);
// Reads exactly two "DeviceItems" elements; a device with one (an SNMP agent's) reads the
// second as an empty commands list.
void readDeviceItems(ReadContext& ctx, TreeNode& device);

}  // namespace telmara
