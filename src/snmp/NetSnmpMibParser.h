#pragma once
// Reads MIB modules with the Net-SNMP library and copies the parsed tree into our own. The
// library keeps its parser state in globals: one reading at a time, in one thread, and each
// reading starts from an empty state and leaves none behind. The desktop program never
// calls this itself: the MIB reader program does, in a process of its own.

#include "MibReadResult.h"

namespace telmara {

MibReadResult parseMibModules(const MibReadRequest& request);

}  // namespace telmara
