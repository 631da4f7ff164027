#pragma once
// Block 26, the modem's system and user strings.

#include "SettingsContext.h"

namespace telmara {

// The modem keeps at most this many strings of each kind. A longer list is not cut: the
// save fails with a message naming the list.
constexpr int kMaxStoredStrings = 255;

void writeStringsBlock(WriteContext& ctx);
// A stored system string sets the value of the built-in string of the same name (others
// are ignored); the user strings are replaced by the stored ones.
void readStringsBlock(ReadContext& ctx);

}  // namespace telmara
