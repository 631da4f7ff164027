#pragma once
// Configurations for the settings document tests.

#include <memory>

#include "model/Actions.h"
#include "model/Configuration.h"

namespace telmara::test {

// A KA50-ZEL configuration in which every field of the settings, GPIO, strings, task and
// recipient parts differs from its default: three subscribers (ids 0 to 2) and the user
// groups "Ops" (id 2) and "Night" (id 3).
std::unique_ptr<Configuration> richConfiguration();

// One action of every kind, with and without conditions, for an owner whose own full
// reference is `ownerRef` (the first action tests the owner itself).
SchedEventActions everyKindOfAction(const QString& ownerRef);

}  // namespace telmara::test
