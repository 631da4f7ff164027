#pragma once
// What the system-tag panels may change in the built-in tags, and how a choice in a panel
// maps to the stored fields. Names, types, ids and comments of system tags are fixed; only
// the fields below are ever written.

#include <QString>

#include "TagRecords.h"

namespace telmara {

class Recipients;

// Outside the system-tags branch a system tag is referred to with this prefix.
inline const char* const kSystemTagPrefix = "sys";

// The name a system tag has in references from elsewhere: "sys." + name.
QString systemTagNameInSystem(const QString& name);

// The group a panel shows for a stored group id: the id itself when such a group exists,
// else "Empty group" (a reference to a group that no longer exists reads as no group).
int shownGroupId(const Recipients& recipients, int storedId);

// The "Configuration of actions" choice: 0 runs the actions when the value changes, 1 on
// every update of the value.
int actionsWhenIndex(const TSystemValueRec& value);

// Stores the two choices of a system value; every other option bit is kept. Returns true
// when a field changed.
bool storeSystemValueOptions(TSystemValueRec& value, bool doNotSaveToDb, int actionsWhen);

// The position of the stored reaction in the result list, or -1 for a stored ordinal the
// list does not have (such a value is shown as no choice and kept).
int resultReactionIndex(TResultSendReaction reaction);

// Stores the choices of a system command: `groupId` as chosen (-1 when no group is
// chosen) and the reaction at `reactionIndex`; an index outside the list keeps the stored
// reaction. Returns true when a field changed.
bool storeSystemCommandChoice(TSystemCommandRec& command, int groupId, int reactionIndex);

// Stores the group that may query system values by message. Returns true when it changed.
bool storeSystemTagsAskGroup(TSystemTags& tags, int groupId);

}  // namespace telmara
