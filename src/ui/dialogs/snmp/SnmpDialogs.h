#pragma once
// Openers of the SNMP protocol settings dialogs of a communication channel.

#include "model/CommRecords.h"
#include "model/Recipients.h"

class QWidget;

namespace telmara {

enum class SnmpScenario { Agent, Manager };

// Each shows its dialog modally on a copy; on OK writes the copy back. Returns true
// when the record changed.
bool editSnmpSecurity(QWidget* parent, TSnmpSecuritySettings& settings, bool enable1and2Ver,
                      bool enable3Ver, SnmpScenario scenario);
bool editTrapHosts(QWidget* parent, TTrapHosts& hosts);
bool editTrapReception(QWidget* parent, TSnmpManagerTrapsReceiveSettings& settings);
bool editCommunicationReaction(QWidget* parent,
                               TsnmpManagerCommunicationStatusChangedReaction& reaction,
                               const Recipients& recipients);

}  // namespace telmara
