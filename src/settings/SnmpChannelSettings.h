#pragma once
// The SNMP agent and SNMP manager fields of a channel's "CommChannel" element.

#include "SettingsContext.h"

namespace telmara {

struct TSNMPAgentProtocolSettings;
struct TSNMPManagerProtocolSettings;

void writeAgentSettings(WriteContext& ctx, const TSNMPAgentProtocolSettings& agent);
void writeManagerSettings(WriteContext& ctx, TSNMPManagerProtocolSettings& manager);
void readAgentSettings(ReadContext& ctx, TSNMPAgentProtocolSettings& agent);
void readManagerSettings(ReadContext& ctx, TSNMPManagerProtocolSettings& manager);

}  // namespace telmara
