#pragma once
// The defaults of every record the tree commands create. Ids are left at 0: the caller
// draws them from the configuration's registry.

#include <QString>
#include <memory>

#include "CommRecords.h"
#include "TagRecords.h"

namespace telmara {

std::unique_ptr<TCommChannelRec> newChannelRecord(std::uint8_t portId);
std::unique_ptr<TDeviceRec> newModbusDevice(const QString& name, std::uint8_t modbusId);
std::unique_ptr<TSnmpDevice> newSnmpDevice(const QString& name);
std::unique_ptr<TValuesGroupRec> newDeviceValuesFolder();
std::unique_ptr<TValuesGroupRec> newValuesGroup(const QString& name);
std::unique_ptr<TVariableGroup> newVariableGroup(const QString& name);
std::unique_ptr<TValueRec> newModbusValue();
std::unique_ptr<TSNMPValue> newSnmpValue();
std::unique_ptr<TCommandRec> newModbusCommand();
std::unique_ptr<TSnmpCommand> newSnmpCommand();
std::unique_ptr<TVariableRec> newVariable();
std::unique_ptr<TTask> newTask(const QString& name);

}  // namespace telmara
