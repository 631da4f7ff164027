// The channel editor when the user picks a port that does not carry the channel's protocol:
// it offers the protocol change with its question, and keeps the port when the user declines
// or something outside the channel refers to the devices that would go.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/CommRecords.h"
#include "model/QtPrinters.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "ui/editors/channels/ModbusPages.h"
#include "ui/editors/channels/ProtocolComboBox.h"
#include "ui/editors/channels/SnmpPages.h"
#include "ui/editors/channels/TfrmCommChannelSettings.h"

namespace telmara {
namespace {

using enum TProtocol;

// Shown after a declined port change or a refused removal; the port stays as it was.
constexpr auto kPortNotChanged = "Port has not been changed";

TCommChannelRec& rec(TreeNode* channel)
{
    return *channel->dataAs<TCommChannelRec>();
}

// A press followed by a release at the centre, sent straight to the widget. The press carries the
// left button in its buttons and the release carries none, as in a real click, so the combo box
// opens its list.
void click(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Only a press is sent; the combo list acts on key presses.
void press(QWidget* widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A GH-R-ZEL channel on TCP/IP with the device "Ups" and its value "Load", shown in the
// channel editor.
class ChannelPortChange : public ::testing::Test {
protected:
    // The panel is shown so that the port box can open its list and the list's visibility can be
    // checked.
    ChannelPortChange()
    {
        host.config.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
        channel = host.config.fCommChannels->firstChild();
        rec(channel).PortId = ord(TPortId::piTCP);
        // 161 is the stored TCP port; the switch to a Modbus protocol below must replace it with
        // 502.
        rec(channel).TCPPort = 161;
        channel->setCaption(QStringLiteral("Communication channel TCP/IP"));
        panel.show();
    }
    // Sets the protocol before adding the device, then displays the channel so the panel reflects
    // both. An ASSERT here returns from the helper only.
    void speak(TProtocol protocol)
    {
        rec(channel).protocol = protocol;
        ups = addDevice(host.config, channel);
        ASSERT_NE(ups, nullptr);
        ups->dataAs<TBasicDevice>()->Name = QStringLiteral("Ups");
        ups->setCaption(QStringLiteral("Ups"));
        ASSERT_NE(mainTreeAddValue(host.config, ups->firstChild(), nullptr, QStringLiteral("Load")),
                  nullptr);
        panel.UpdateDisplayData(channel);
    }

    QComboBox* portBox() { return panel.findChild<QComboBox*>(QStringLiteral("cbPortType")); }
    // Picks the port as a person does: a click opens the list, the arrow keys move to the
    // item and Return takes it.
    void pickPort(const QString& text)
    {
        QComboBox* box = portBox();
        const int target = box->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        click(box);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        for (int row = list->currentIndex().row(); row != target;) {
            press(list, row < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(list->currentIndex().row(), row);
            row = list->currentIndex().row();
        }
        press(list, Qt::Key_Return);
    }
    bool serialRowsShown()
    {
        return !panel.findChild<QWidget*>(QStringLiteral("cbPortSpeed"))->isHidden();
    }
    QString shownProtocol()
    {
        return panel.findChild<ProtocolComboBox*>(QStringLiteral("cbProtocol"))->shownText();
    }
    QString unexpectedModals() const { return driver.unexpected().join(u'\n'); }

    test::FakeEditorHost host;
    test::ModalDriver driver;
    TfrmCommChannelSettings panel{host};
    TreeNode* channel = nullptr;
    TreeNode* ups = nullptr;
};

// Cancel answers the port question, and Ok answers the "not changed" notice that follows it.
TEST_F(ChannelPortChange, DecliningKeepsThePortTheProtocolAndTheDevices)
{
    speak(protocolSNMPManager);
    const QString question = QStringLiteral(
        "The port \"RS485-1\" does not carry the protocol \"SNMP manager\". Change the protocol "
        "to \"Modbus RTU master\"? The device configuration in the current channel will be "
        "reset.");

    driver.answerMessageBox(QMessageBox::Cancel);
    driver.answerMessageBox(QMessageBox::Ok);
    pickPort(QStringLiteral("RS485-1"));
    EXPECT_EQ(driver.texts(), QStringList({question, kPortNotChanged}));
    EXPECT_EQ(rec(channel).PortId, ord(TPortId::piTCP));
    EXPECT_EQ(rec(channel).protocol, protocolSNMPManager);
    EXPECT_EQ(channel->firstChild(), ups);
    // The box returns to TCP/IP, and the serial rows and SNMP page stay as they were.
    EXPECT_EQ(portBox()->currentText(), "TCP/IP");
    EXPECT_FALSE(serialRowsShown());
    EXPECT_FALSE(panel.findChild<SnmpManagerPage*>()->isHidden());
    EXPECT_TRUE(host.changes.empty());
    EXPECT_TRUE(host.structureChanges.empty());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

// Agreeing applies the port and protocol together: port MOD-2, Modbus RTU master with its port
// 502, devices removed, caption updated, and one structure change, one change and one caption
// change.
TEST_F(ChannelPortChange, AgreeingMovesThePortChangesTheProtocolAndRemovesTheDevices)
{
    speak(protocolSNMPManager);
    driver.answerMessageBox(QMessageBox::Yes);
    pickPort(QStringLiteral("MOD-2"));
    ASSERT_EQ(driver.texts().size(), 1) << unexpectedModals().toStdString();
    EXPECT_EQ(rec(channel).PortId, ord(TPortId::pi_GH_mod_2));
    EXPECT_EQ(rec(channel).protocol, protocolModbusRTUmaster);
    EXPECT_EQ(rec(channel).TCPPort, 502);
    EXPECT_EQ(channel->childCount(), 0);
    EXPECT_EQ(channel->caption(), "Communication channel MOD-2");
    EXPECT_EQ(host.structureChanges, std::vector<TreeNode*>{channel});
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{channel});
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{channel});
    EXPECT_EQ(portBox()->currentText(), "MOD-2");
    EXPECT_EQ(shownProtocol(), "Modbus RTU master");
    EXPECT_TRUE(serialRowsShown());
    EXPECT_FALSE(panel.findChild<ModbusMasterPage*>()->isHidden());
    EXPECT_TRUE(panel.findChild<SnmpManagerPage*>()->isHidden());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

// A master keeps its devices, so the question has no reset sentence and nothing is removed.
TEST_F(ChannelPortChange, AMasterKeepsItsDevicesAndAPortThatCarriesTheProtocolAsksNothing)
{
    speak(protocolModbusTCPmaster);
    driver.answerMessageBox(QMessageBox::Yes);
    pickPort(QStringLiteral("RS485-2"));
    EXPECT_EQ(driver.texts(),
              QStringList({"The port \"RS485-2\" does not carry the protocol \"Modbus TCP "
                           "master\". Change the protocol to \"Modbus RTU master\"?"}));
    EXPECT_EQ(rec(channel).protocol, protocolModbusRTUmaster);
    EXPECT_EQ(rec(channel).PortId, ord(TPortId::pi_GH_rs485_2));
    EXPECT_EQ(channel->firstChild(), ups);
    EXPECT_TRUE(host.structureChanges.empty());
    EXPECT_EQ(host.changes.size(), 1u);

    // Modbus RTU runs on every port: back to TCP/IP nothing is asked.
    pickPort(QStringLiteral("TCP/IP"));
    EXPECT_EQ(rec(channel).PortId, ord(TPortId::piTCP));
    EXPECT_EQ(rec(channel).protocol, protocolModbusRTUmaster);
    EXPECT_EQ(driver.texts().size(), 1);
    EXPECT_EQ(host.changes.size(), 2u);
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

TEST_F(ChannelPortChange, ReferencesToTheDevicesKeepThePort)
{
    speak(protocolSNMPManager);
    // The task's action text refers to the device and value that the protocol change would remove.
    TreeNode* task = addTask(host.config);
    TSchedEventAction message;
    message.ActionType = TTaskType::tsSendMessageToGroup;
    message.AlarmText = QStringLiteral("[Ups.Load]");
    task->dataAs<TTask>()->Actions.append(message);
    panel.UpdateDisplayData(channel);

    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Ok);
    driver.answerMessageBox(QMessageBox::Ok);
    pickPort(QStringLiteral("RS485-1"));
    ASSERT_EQ(driver.texts().size(), 3) << unexpectedModals().toStdString();
    // The refusal lists the task by its tree path joined with "->", followed by the reference.
    EXPECT_EQ(driver.texts()[1],
              "The node \"Communication channel TCP/IP\" can not be deleted because It is used in "
              "the following nodes:\r\n" +
                  task->path().join(QStringLiteral("->")) + " (Ups.Load)");
    EXPECT_EQ(driver.texts()[2], kPortNotChanged);
    EXPECT_EQ(rec(channel).PortId, ord(TPortId::piTCP));
    EXPECT_EQ(rec(channel).protocol, protocolSNMPManager);
    EXPECT_EQ(channel->firstChild(), ups);
    EXPECT_EQ(portBox()->currentText(), "TCP/IP");
    EXPECT_TRUE(host.changes.empty());
}

}  // namespace
}  // namespace telmara
