#include "SettingsContext.h"

#include "model/Configuration.h"

namespace telmara {

std::uint16_t WriteContext::groupRef(std::int32_t& groupId, bool resetWhenMissing) const
{
    const Recipients& r = config.recipients();
    if (!r.HaveSuchAbonentGroupID(groupId)) {
        if (resetWhenMissing) groupId = 0;
        return 0;
    }
    return static_cast<std::uint16_t>(r.groupIdToIndex(groupId));
}

std::uint16_t WriteContext::groupRef(std::uint16_t& groupId, bool resetWhenMissing) const
{
    std::int32_t id = groupId;
    const std::uint16_t position = groupRef(id, resetWhenMissing);
    groupId = static_cast<std::uint16_t>(id);
    return position;
}

}  // namespace telmara
