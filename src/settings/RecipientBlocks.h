#pragma once
// Blocks 9 and 10: the subscribers and the user groups of the recipient lists. Documents
// name subscribers and groups by position, so both get their position as id when read.

#include "SettingsContext.h"

namespace telmara {

// Stored for a member whose subscriber is no longer in the list.
constexpr std::uint16_t kMissingSubscriberPosition = 65535;

void writeSubscribersBlock(WriteContext& ctx);
void writeGroupsBlock(WriteContext& ctx);

void readSubscribersBlock(ReadContext& ctx);
void readGroupsBlock(ReadContext& ctx);

}  // namespace telmara
