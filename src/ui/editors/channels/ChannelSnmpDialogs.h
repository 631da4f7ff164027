#pragma once
// The SNMP dialogs the channel editor's buttons open on parts of the channel record.

class QWidget;

namespace telmara {

class Recipients;
struct TCommChannelRec;

enum class ChannelSnmpDialog {
    AgentSecurity,    // the agent's security settings, community and user parts enabled
    AgentTrapHosts,   // the hosts the agent sends traps to
    ManagerSecurity,  // the manager's security settings, parts by version and traps received
    TrapReception,    // how the manager receives traps
    Reaction,         // the manager's reaction to a lost or restored communication
};

// Opens `dialog` modally on `channel`; true when the user changed the record.
bool openChannelSnmpDialog(QWidget* parent, ChannelSnmpDialog dialog, TCommChannelRec& channel,
                           const Recipients& recipients);

}  // namespace telmara
