#pragma once
// Block 11, the scheduler tasks in tree order.

#include "SettingsContext.h"

namespace telmara {

void writeTasksBlock(WriteContext& ctx);
// Appends one task node per stored task below the scheduler root.
void readTasksBlock(ReadContext& ctx);

}  // namespace telmara
