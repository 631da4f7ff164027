/*
 * Maps each ChannelSnmpDialog value to the dialog for its part of the channel record. The agent or
 * manager settings are passed by reference, so the dialog writes straight into the record. The
 * result is the dialog's own answer of whether anything changed.
 */
#include "ChannelSnmpDialogs.h"

#include "model/ChannelEditRules.h"
#include "model/CommRecords.h"
#include "ui/dialogs/snmp/SnmpDialogs.h"

namespace telmara {

bool openChannelSnmpDialog(QWidget* parent, ChannelSnmpDialog dialog, TCommChannelRec& channel,
                           const Recipients& recipients)
{
    TSNMPAgentProtocolSettings& agent = channel.snmpAgentSettings;
    TSNMPManagerProtocolSettings& manager = channel.snmpManagerSettings;
    switch (dialog) {
        case ChannelSnmpDialog::AgentSecurity:
            // The agent scenario enables both the community and the user parts, whatever versions
            // are checked.
            return editSnmpSecurity(parent, agent.snmpAgentSecuritySettings, true, true,
                                    SnmpScenario::Agent);
        case ChannelSnmpDialog::AgentTrapHosts:
            return editTrapHosts(parent, agent.trapHosts);
        case ChannelSnmpDialog::ManagerSecurity: {
            // The manager's parts are worked out from its settings as they stand when the button
            // is clicked.
            const SnmpSecurityParts parts = managerSecurityParts(manager);
            return editSnmpSecurity(parent, manager.snmpManagerSecuritySettings, parts.communities,
                                    parts.users, SnmpScenario::Manager);
        }
        case ChannelSnmpDialog::TrapReception:
            return editTrapReception(parent, manager.snmpManagerTrapsReceiveSettings);
        case ChannelSnmpDialog::Reaction:
            return editCommunicationReaction(
                parent, manager.snmpManagerCommunicationStatusChangedReaction, recipients);
    }
    // Reached only for a value outside the listed enumerators; it reports no change.
    return false;
}

}  // namespace telmara
