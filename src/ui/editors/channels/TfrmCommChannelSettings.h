#pragma once
// Editor of a communication channel: the port and its serial or TCP/IP parameters, the
// protocol with its page, and the buttons that open the SNMP dialogs. Changing the protocol
// may remove the channel's devices, after the user agreed and only when nothing outside the
// channel refers to them; so may choosing a port that does not carry the protocol.

#include "ChannelSnmpDialogs.h"
#include "ChannelStore.h"
#include "model/Enums.h"
#include "ui/editors/EditorPanel.h"

class QFormLayout;
class QPushButton;

namespace telmara {

class ChannelPage;
class ChannelPortPart;
class ModbusMasterPage;
class ModbusSlavePage;
class ProtocolComboBox;
class SnmpAgentPage;
class SnmpManagerPage;
struct PortChangePlan;
struct TCommChannelRec;

class TfrmCommChannelSettings : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmCommChannelSettings(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

private:
    void buildLayout();
    void connectSnmpButton(QPushButton* button, ChannelSnmpDialog dialog);
    TModemModel model() const;
    // Runs `write` on the shown channel and, when it changed the record, what follows.
    void store(const ChannelWrite& write);
    // After a change of `channel` on `node`: the caption, the window's commands, the pages
    // and the one notification.
    void finishStore(TreeNode& node, TCommChannelRec& channel, TProtocol protocolBefore);
    void applyPageRules();
    void changeProtocol(TProtocol chosen);
    // The question and the reference check before the devices go; false: keep the protocol.
    bool agreeToRemoveDevices(TreeNode& node);
    void keepStoredProtocol(TreeNode& node);
    // A port that does not carry the protocol changes the protocol too, when the user agrees.
    void changePort(int portId);
    bool agreeToPortChange(TreeNode& node, std::uint8_t portId, const PortChangePlan& plan);
    void keepStoredPort(TreeNode& node);
    void openSnmpDialog(ChannelSnmpDialog dialog);

    TCommChannelRec* fData = nullptr;  // not owned; the shown node's record

    QFormLayout* form_;  // owned by the panel, as are the controls and pages
    ChannelPortPart* portPart_;
    ProtocolComboBox* cbProtocol;
    ModbusMasterPage* masterPage_;
    ModbusSlavePage* slavePage_;
    SnmpAgentPage* agentPage_;
    SnmpManagerPage* managerPage_;
};

}  // namespace telmara
