#pragma once
// The SNMP protocol pages of the channel editor (controller only): the agent's transport,
// versions, device id with its OID prefix, and the manager's transport, version, retries,
// time-out and variables per request. The buttons that open the SNMP dialogs are signals.

#include <cstdint>

#include "ChannelPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telmara {

struct TSNMPAgentProtocolSettings;

class SnmpAgentPage : public ChannelPage {
    Q_OBJECT
public:
    // `enterpriseNumber` is the private enterprise number of the OID prefix.
    SnmpAgentPage(ChannelStore store, std::uint32_t enterpriseNumber, QWidget* parent);
    void show(const TCommChannelRec& channel) override;

    QPushButton* securityButton() const { return btnSecurity; }
    QPushButton* trapHostsButton() const { return btnTrapHosts; }

private:
    QCheckBox* addVersion(const char* text, bool TSNMPAgentProtocolSettings::*field);

    std::uint32_t enterpriseNumber_;
    QComboBox* cbTransport;  // the controls are owned by the page
    QCheckBox* cbV1;
    QCheckBox* cbV2c;
    QCheckBox* cbV3;
    QPushButton* btnSecurity;
    QPushButton* btnTrapHosts;
    QLineEdit* edtDeviceId;
    QLabel* lblOidPrefix;
};

class SnmpManagerPage : public ChannelPage {
    Q_OBJECT
public:
    SnmpManagerPage(ChannelStore store, QWidget* parent);
    void show(const TCommChannelRec& channel) override;

    QPushButton* securityButton() const { return btnSecurity; }
    QPushButton* trapReceptionButton() const { return btnTrapReception; }
    QPushButton* reactionButton() const { return btnReaction; }

private:
    QComboBox* cbTransport;  // the controls are owned by the page
    QComboBox* cbSnmpVersion;
    QPushButton* btnSecurity;
    QSpinBox* edtRetries;
    QSpinBox* edtTimeout;
    QSpinBox* edtMaxVariables;
    QPushButton* btnTrapReception;
    QPushButton* btnReaction;
};

}  // namespace telmara
