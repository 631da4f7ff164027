#pragma once
// The links from records to recipient groups, kept sound when a group goes away.

namespace telmara {

class Configuration;

// Deletes a user group and, in the same step, points every reference to it at "Empty
// group". The next new group may take the freed id, and nothing that referred to the
// deleted group may silently move to it. Built-in groups are never deleted; false when
// nothing was deleted.
bool deleteRecipientGroup(Configuration& config, int groupId);

// Sets every field of the configuration's records that names `groupId` (devices, tags,
// commands, action messages, tasks, pins, channels and settings) to "Empty group", the
// value every editor shows for a group that no longer exists. Returns how many fields
// changed.
int resetGroupReferences(Configuration& config, int groupId);

}  // namespace telmara
