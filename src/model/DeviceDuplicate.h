#pragma once
// Duplicating a Modbus device several times in one step, for installations of many equal
// devices on one bus.

#include <vector>

namespace telmara {

class Configuration;
class TreeNode;

// Makes `copies` copies of the Modbus device `device` in its channel through the clone
// rules, each with the next free Modbus id of the channel (lowest first) and the device's
// name numbered ("Pump 1", "Pump 2", ... with the smallest numbers no device uses; a trailing
// number of the name is replaced). The copies' actions refer to their own tags. Returns the
// copies in order. Throws UserError, changing nothing, when `device` is no Modbus device,
// `copies` is below 1 or the channel has fewer free ids than copies.
std::vector<TreeNode*> duplicateDevice(Configuration& config, TreeNode& device, int copies);

// How many Modbus ids the channel `channel` has left for new devices.
int freeModbusIdCount(const TreeNode& channel);

}  // namespace telmara
