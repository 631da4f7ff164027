#pragma once
// The "Actions" element every owner of event actions writes and reads.

#include <QString>

#include "SettingsContext.h"
#include "model/Actions.h"

namespace telmara {

// `ownerFullReference` is the owner's own full reference ("[Pump.Level]"); a condition that
// names it is stored with an empty "WhatToCompare". Tasks pass an empty reference.
// `ownerName` names the owner in the message of a save that fails because the owner has
// more actions than the count can hold, or a message goes to a group its byte cannot name.
void writeActions(WriteContext& ctx, const SchedEventActions& actions,
                  const QString& ownerFullReference, const QString& ownerName);

// An empty "WhatToCompare" becomes `ownerReference` (the short form for tags, the full form
// for pins, empty for tasks). In XML an owner element without child elements has no actions.
void readActions(ReadContext& ctx, SchedEventActions& actions, const QString& ownerReference);
// The same for a tag, whose reference is the short one, "[tagName]".
void readTagActions(ReadContext& ctx, SchedEventActions& actions, const QString& tagName);

}  // namespace telmara
