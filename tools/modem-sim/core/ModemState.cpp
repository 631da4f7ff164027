#include "ModemState.h"

#include <utility>

namespace telmara {

ModemState::ModemState(SimConfig simConfig)
    : config(std::move(simConfig)),
      userware(loadUserwareSettings(config.stateFile)),
      store(config.storeDir)
{
}

bool ModemState::fireOnce(SimFault fault)
{
    if (!config.hasFault(fault) || spentFaults_.contains(fault)) return false;
    spentFaults_.insert(fault);
    return true;
}

bool ModemState::setUserware(QStringView name, const QString& value)
{
    if (!userware.set(name, value)) return false;
    // A state file that cannot be written only loses the setting for later runs.
    if (!config.stateFile.isEmpty()) saveUserwareSettings(config.stateFile, userware);
    return true;
}

}  // namespace telmara
