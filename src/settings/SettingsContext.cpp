/*
 * Turns group ids into the positions that block writers store in settings documents. groupPosition
 * does the lookup, the reset of unknown ids and the range check. The groupRef overloads and
 * groupRefByte only choose the limit that fits their field width and the owner named in the
 * message.
 */
#include "SettingsContext.h"

#include "TagItemSupport.h"
#include "model/Configuration.h"

namespace telmara {

namespace {

// The position of the group, 0 for an id that names no group; fails the save when the
// position does not fit `limit`.
int groupPosition(const Recipients& r, std::int32_t& groupId, bool resetWhenMissing, int limit,
                  const QString& owner)
{
    // Example: an id that names no group yields 0, and with resetWhenMissing the caller's id
    // becomes 0 as well.
    if (!r.HaveSuchAbonentGroupID(groupId)) {
        if (resetWhenMissing) groupId = 0;
        return 0;
    }
    const int position = r.groupIdToIndex(groupId);
    // Example: with limit 255, a group at position 256 calls failSave, whose message says only the
    // first 256 groups can be named.
    if (position > limit) {
        const QString group = QStringLiteral("\"%1\"").arg(r.GetGroupName(groupId));
        // A null owner gives the generic message, which groupRef uses; groupRefByte passes its
        // owner for the named form.
        failSave(owner.isNull()
                     ? QStringLiteral("the subscriber group %1 lies beyond the first %2 groups")
                           .arg(group)
                           .arg(limit + 1)
                     : QStringLiteral("\"%1\" refers to the subscriber group %2, but this field "
                                      "can only name the first %3 groups")
                           .arg(owner, group)
                           .arg(limit + 1));
    }
    return position;
}

}  // namespace

std::uint16_t WriteContext::groupRef(std::int32_t& groupId, bool resetWhenMissing) const
{
    return static_cast<std::uint16_t>(
        groupPosition(config.recipients(), groupId, resetWhenMissing, 65535, QString()));
}

std::uint8_t WriteContext::groupRefByte(std::int32_t& groupId, const QString& owner,
                                        bool resetWhenMissing) const
{
    return static_cast<std::uint8_t>(
        groupPosition(config.recipients(), groupId, resetWhenMissing, 255, owner));
}

// Routes the 16-bit id through the 32-bit overload and writes the result back, so a reset to 0
// reaches this field too.
std::uint16_t WriteContext::groupRef(std::uint16_t& groupId, bool resetWhenMissing) const
{
    std::int32_t id = groupId;
    const std::uint16_t position = groupRef(id, resetWhenMissing);
    groupId = static_cast<std::uint16_t>(id);
    return position;
}

}  // namespace telmara
