#pragma once
// A configuration with an SNMP manager channel (device Router with values), an SNMP agent
// channel (device Switch with a trap) and a Modbus channel (device Pump), for the SNMP
// editor tests; saved to and reopened from a private folder.

#include <QLineEdit>

#include "ModbusTagFixture.h"
#include "model/CommRecords.h"
#include "model/TreeAdd.h"
#include "ui/editors/EditorPanel.h"

namespace telmara::test {

class SnmpPanelFixture : public ModbusTagFixture {
protected:
    SnmpPanelFixture()
    {
        manager = host.config.fCommChannels->firstChild();
        manager->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
        manager->dataAs<TCommChannelRec>()->PortId = ord(TPortId::piTCP);  // SNMP needs TCP/IP
        agent = addChannel(host.config);
        agent->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPAgent;
        agent->dataAs<TCommChannelRec>()->PortId = ord(TPortId::piTCP);
        agent->dataAs<TCommChannelRec>()->TCPHost = QStringLiteral("192.0.2.7");
        modbus = addChannel(host.config);
        modbus->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolModbusRTUmaster;
        modbus->dataAs<TCommChannelRec>()->TCPHost = QStringLiteral("192.0.2.8");

        router = namedDevice(manager, QStringLiteral("Router"));
        uptime = value(valuesFolder(router), QStringLiteral("Uptime"));
        temp = value(valuesFolder(router), QStringLiteral("Temp"));
        reboot = command(router, QStringLiteral("Reboot"));
        switchDevice = namedDevice(agent, QStringLiteral("Switch"));
        trap = command(switchDevice, QStringLiteral("Alarm"));
        namedDevice(modbus, QStringLiteral("Pump"));
        x = mainTreeAddVariable(host.config, host.config.fVariables);
        x->dataAs<TVariableRec>()->Name = QStringLiteral("X");
        x->setCaption(QStringLiteral("X"));
    }

    TreeNode* namedDevice(TreeNode* channel, const QString& name)
    {
        TreeNode* node = addDevice(host.config, channel);
        node->dataAs<TBasicDevice>()->Name = name;
        node->setCaption(name);
        return node;
    }

    // A name or alias typed by the user and committed as leaving the field commits it.
    static void typeName(EditorPanel& panel, const char* field, const QString& text)
    {
        auto* edit = panel.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(text);
        edit->setModified(true);
        panel.FinishEnteringName();
    }
    // Text typed into a field that stores on every edit.
    static void typeText(EditorPanel& panel, const char* field, const QString& text)
    {
        auto* edit = panel.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }

    // A message of the variable X carrying `text`; its references follow renames.
    QString& referenceText(const QString& text)
    {
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = text;
        return x->dataAs<TVariableRec>()->Actions.append(a).AlarmText;
    }

    TreeNode *manager, *agent, *modbus;
    TreeNode *router, *uptime, *temp, *reboot;
    TreeNode *switchDevice, *trap;
    TreeNode* x;
};

}  // namespace telmara::test
