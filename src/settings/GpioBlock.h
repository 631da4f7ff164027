#pragma once
// Block 16, the inputs and outputs. Block 13 comes first in every document: the model it
// names decides the pin layout the pins are read into.

#include "SettingsContext.h"

namespace telmara {

// For the controller model the document lists the pins by socket and pin (hardware order);
// the configuration itself is left as it is.
void writeGpioBlock(WriteContext& ctx);
// Replaces the GPIO record by one built for the model block 13 named, fills it from the
// document and rebuilds the pin nodes.
void readGpioBlock(ReadContext& ctx);

}  // namespace telmara
