#pragma once
// The SNMP agent and SNMP manager fields of a channel's "CommChannel" element.

#include "SettingsContext.h"

namespace telmara {

struct TSNMPAgentProtocolSettings;
struct TSNMPManagerProtocolSettings;

// `channelName` names the channel in the message of a save that fails because a list is
// longer than its count can hold.
void writeAgentSettings(WriteContext& ctx, const TSNMPAgentProtocolSettings& agent,
                        const QString& channelName);
void writeManagerSettings(WriteContext& ctx, TSNMPManagerProtocolSettings& manager,
                          const QString& channelName);
void readAgentSettings(ReadContext& ctx, TSNMPAgentProtocolSettings& agent);
void readManagerSettings(ReadContext& ctx, TSNMPManagerProtocolSettings& manager);

}  // namespace telmara
