#pragma once
// The "Command" element of a device's commands folder: a Modbus write or an SNMP set.

#include <QString>

#include "SettingsContext.h"

namespace telmara {

class TreeNode;
struct TBasicDevice;

// Why the node cannot be written as a command of a Modbus (SNMP) device; empty when it can.
QString commandProblem(const TreeNode& node, bool snmpDevice);
void writeCommand(WriteContext& ctx, TreeNode& node);
// Opens a "Command" element, adds the command below `folder` and closes the element.
void readCommand(ReadContext& ctx, TreeNode& folder, TBasicDevice& device);

}  // namespace telmara
