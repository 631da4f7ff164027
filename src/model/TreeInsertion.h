#pragma once
// Where the add commands put new nodes, and the counts and name checks they draw on.

#include <QString>
#include <cstdint>

namespace telmara {

class Configuration;
class TreeNode;

// Insertion points for a command that starts from `from`; null when there is no place.
// Nothing is added below the system tags.
TreeNode* deviceInsertionPoint(const TreeNode* from);
TreeNode* valuesInsertionPoint(const TreeNode* from);
TreeNode* commandsInsertionPoint(const TreeNode* from);
// Never null while the configuration has its roots: the variables node is the fallback.
TreeNode* variablesInsertionPoint(const Configuration& config, const TreeNode* from);

// The number of devices on all channels together.
int TotalDeviceCount(const Configuration& config);
// "Device %d" with the smallest number from 1 that no device on any channel is named,
// ignoring letter case; a count of the devices would repeat a name after a delete.
QString firstFreeDeviceName(const Configuration& config);
// The smallest Modbus id from 1 that no device on the channel of `from` uses; 1 for no node.
std::uint16_t GetFirstFreeModBusID(const TreeNode* from);
// Whether a task other than `notCheckNode` has the trimmed `ValName` as name or alias,
// ignoring letter case.
bool IsTaskNameExists(const Configuration& config, const QString& ValName,
                      const TreeNode* notCheckNode);
// "Task %d" with the smallest number from 1 that no task uses as name or alias (in any
// letter case).
QString firstFreeTaskName(const Configuration& config);

}  // namespace telmara
