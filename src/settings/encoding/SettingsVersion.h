#pragma once
// The format versions of the settings document that this program reads.

#include <cstdint>

namespace telmara {

inline constexpr std::uint16_t kOldestSettingsVersion = 2;
inline constexpr std::uint16_t kNewestSettingsVersion = 9;

// Throws UserError with the message to show when a document of `version` cannot be read.
void checkSettingsVersion(std::uint16_t version);

// Odd versions store block lengths as UInt32, even ones as UInt16.
constexpr bool isLongFormVersion(std::uint16_t version)
{
    return version >= 3 && version <= kNewestSettingsVersion && version % 2 == 1;
}

}  // namespace telmara
