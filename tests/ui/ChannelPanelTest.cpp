/*
 * Tests the channel settings panel on its own against a fake editor host: each test sets up
 * channels in the host's configuration, displays one with UpdateDisplayData, drives its combo
 * boxes, spin boxes, line edits and buttons, and then checks the channel record, the node caption
 * and what the host recorded in changes, changedCaptions and structureChanges. The modal driver
 * answers message boxes and dialogs from answers queued before the action, in order, and keeps
 * every text it showed, so a test can check which questions came and that no modal came unasked.
 * Protocol changes that would remove a channel's devices ask first and can be refused by
 * references from elsewhere. The last test repeats the protocol change inside the main window to
 * check its selection, its dock and its command states.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/CommRecords.h"
#include "model/QtPrinters.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/channels/ModbusPages.h"
#include "ui/editors/channels/ProtocolComboBox.h"
#include "ui/editors/channels/SnmpPages.h"
#include "ui/editors/channels/TfrmCommChannelSettings.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

using enum TProtocol;

// The question asked before a protocol change that would remove the channel's devices; tests
// compare driver.texts() against it.
constexpr auto kQuestion =
    "The device configuration in the current channel will be reset. Continue?";
// Shown after the question is declined or after a reference refuses the removal, so every refused
// change ends with this text.
constexpr auto kNotChanged = "Protocol has not been changed";

// Assumes the node holds a channel record and dereferences it unchecked, so it is only called on
// channel nodes.
TCommChannelRec& rec(TreeNode* channel)
{
    return *channel->dataAs<TCommChannelRec>();
}

// Finds a channel by protocol rather than by position, so a reloaded configuration can be checked
// whatever order its channels come back in; throwing fails the test instead of returning a
// dangling reference.
const TCommChannelRec& channelSpeaking(const Configuration& config, TProtocol protocol)
{
    for (const auto& node : config.fCommChannels->children())
        if (rec(node.get()).protocol == protocol) return rec(node.get());
    throw std::runtime_error("no channel speaks the protocol");
}

// Lets a test compare two saves byte for byte, which is how the selection test proves that
// displaying channels writes nothing.
QByteArray savedWithoutTime(Configuration& config)
{
    // The header's time of writing is the only field that differs between two saves.
    return saveSettingsDocument(config, false, false).bytes.mid(14);
}

// Members are constructed in declaration order, so host and driver exist before the panel that
// takes the host, and the panel is destroyed first. The panel is never shown.
class ChannelPanel : public ::testing::Test {
protected:
    // The host's configuration already has one channel; tests reshape it rather than adding a new
    // one.
    ChannelPanel() { first = host.config.fCommChannels->firstChild(); }

    // The modem model decides which ports and protocols the panel offers, as the port and protocol
    // list tests show.
    void useModel(TModemModel model) { host.config.systemSettings()->ModemModel = model; }
    // A channel on `port` speaking `protocol`, captioned as the window captions it.
    TreeNode* channel(TreeNode* node, TPortId port, TProtocol protocol)
    {
        rec(node).PortId = ord(port);
        rec(node).protocol = protocol;
        // Every port other than TCP/IP is captioned "serial"; tests that depend on a particular
        // caption set it again afterwards.
        node->setCaption(
            QStringLiteral("Communication channel %1")
                .arg(port == TPortId::piTCP ? QStringLiteral("TCP/IP") : QStringLiteral("serial")));
        return node;
    }
    TreeNode* addChannelOn(TPortId port, TProtocol protocol)
    {
        return channel(addChannel(host.config), port, protocol);
    }
    // The device name matters: references such as "[Pump.Level]" in other tests point at this
    // device and its value "Level". Returns nullptr when the value could not be added.
    TreeNode* deviceWithValue(TreeNode* channel, const QString& name)
    {
        TreeNode* device = addDevice(host.config, channel);
        device->dataAs<TBasicDevice>()->Name = name;
        device->setCaption(name);
        TreeNode* value =
            mainTreeAddValue(host.config, device->firstChild(), nullptr, QStringLiteral("Level"));
        return value ? device : nullptr;
    }

    // An absent widget records a failure naming it, and the helper returns the null pointer it
    // found.
    template <typename T>
    T* w(const char* name)
    {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    ProtocolComboBox* protocolBox() { return w<ProtocolComboBox>("cbProtocol"); }
    // Item texts in list order, so a test can compare the exact list the box offers.
    QStringList items(const char* combo)
    {
        QStringList list;
        auto* box = w<QComboBox>(combo);
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    }
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to stand for a
    // user's pick. The ASSERT returns from this helper only, not from the calling test.
    void choose(const char* combo, const QString& text)
    {
        auto* box = w<QComboBox>(combo);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << combo << " has no " << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Opens and closes the popup before picking, as a person would. The protocol test below shows
    // the list being rebuilt when the popup opens.
    void chooseProtocol(const char* text)
    {
        ProtocolComboBox* box = protocolBox();
        box->showPopup();
        box->hidePopup();
        choose("cbProtocol", QString::fromLatin1(text));
    }
    // One key press carrying the whole text replaces the selected contents, so the edit receives
    // typed input rather than a setText call.
    void type(const char* edit, const QString& text)
    {
        auto* field = w<QLineEdit>(edit);
        field->selectAll();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &key);
    }
    // Whether the form row of `field` is shown.
    bool rowShown(const char* field)
    {
        // Checks the widget's own hidden flag: the fixture's panel is never shown, so isVisible
        // would be false for every field.
        auto* widget = w<QWidget>(field);
        return !widget->isHidden();
    }
    // Joined texts of modals that came without a queued answer, for use in failure messages.
    QString unexpectedModals() const { return driver.unexpected().join(u'\n'); }

    test::FakeEditorHost host;
    test::ModalDriver driver;
    TfrmCommChannelSettings panel{host};
    TreeNode* first;
};

// With KA50, each serial port can be taken by one channel, while TCP/IP is listed for every
// channel.
TEST_F(ChannelPanel, PortTypesLeaveOutPortsOtherChannelsUse)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    TreeNode* second = addChannel(host.config);
    // Pins the port addChannel picked, so the expected lists below are known.
    ASSERT_EQ(rec(second).PortId, ord(TPortId::piRS232));

    panel.UpdateDisplayData(second);
    EXPECT_EQ(items("cbPortType"), QStringList({"RS232", "USB4", "TCP/IP"}));
    EXPECT_EQ(w<QComboBox>("cbPortType")->currentText(), "RS232");
    panel.UpdateDisplayData(first);
    EXPECT_EQ(items("cbPortType"), QStringList({"RS485", "USB4", "TCP/IP"}));
    // Displaying a channel must never notify the host.
    EXPECT_TRUE(host.changes.empty());

    panel.UpdateDisplayData(second);
    EXPECT_TRUE(rowShown("cbPortSpeed"));
    EXPECT_FALSE(rowShown("edtTCPPort"));
    choose("cbPortType", QStringLiteral("TCP/IP"));
    EXPECT_EQ(rec(second).PortId, ord(TPortId::piTCP));
    // The new TCP/IP channel has an empty host and port 502, so the caption's address reads
    // ":502".
    EXPECT_EQ(second->caption(), "Communication channel TCP/IP (:502)");
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{second});
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{second});
    EXPECT_FALSE(rowShown("cbPortSpeed"));
    EXPECT_TRUE(rowShown("edtTCPPort"));
    EXPECT_TRUE(rowShown("edtTCPHost")) << "a master connects out";
    // TCP/IP carries any number of channels.
    panel.UpdateDisplayData(first);
    EXPECT_EQ(items("cbPortType"), QStringList({"RS485", "RS232", "USB4", "TCP/IP"}));
}

// The same channel is reused for each case; only the protocol changes between displays.
TEST_F(ChannelPanel, TheHostIsShownOnlyWhereTheModemConnectsOut)
{
    useModel(TModemModel::TGH_R_ZEL);
    const std::pair<TProtocol, bool> cases[] = {
        {protocolModbusTCPmaster, true},
        {protocolModbusTCPslave, false},
        {protocolSNMPAgent, false},
        {protocolSNMPManager, true},
    };
    // Master and manager connect out and need a host; slave and agent only listen, so just the
    // port row stays.
    for (const auto& [protocol, hostShown] : cases) {
        channel(first, TPortId::piTCP, protocol);
        panel.UpdateDisplayData(first);
        EXPECT_EQ(rowShown("edtTCPHost"), hostShown) << int(protocol);
        EXPECT_TRUE(rowShown("edtTCPPort"));
    }
}

// On PX2 one list entry covers both serial ports.
TEST_F(ChannelPanel, ASharedSerialEntryStoresItsFirstPortOnTheNextChange)
{
    useModel(TModemModel::TModem_PX2_ZEL);
    channel(first, TPortId::piRS232, protocolModbusRTUmaster);
    first->setCaption(QStringLiteral("Communication channel RS232/RS485"));

    panel.UpdateDisplayData(first);
    EXPECT_EQ(w<QComboBox>("cbPortType")->currentText(), "RS232/RS485");
    // The record still holds RS232 here, so displaying alone does not rewrite the port.
    EXPECT_EQ(rec(first).PortId, ord(TPortId::piRS232)) << "a display does not store";

    choose("cbStopBit", QStringLiteral("2"));
    EXPECT_EQ(rec(first).StopBit, "2");
    // Any later edit, here the stop bit, stores the entry's port as RS485 along with the edited
    // field, without a caption change and with a single change notification.
    EXPECT_EQ(rec(first).PortId, ord(TPortId::piRS485));
    EXPECT_EQ(first->caption(), "Communication channel RS232/RS485");
    EXPECT_TRUE(host.changedCaptions.empty());
    EXPECT_EQ(host.changes.size(), 1u);
}

// Stored serial texts match list items whatever their case, and a value with no item leaves the
// box without a selection.
TEST_F(ChannelPanel, SerialTextsMatchRegardlessOfCaseAndUnknownOnesStayStored)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    rec(first).PortSpeed = QStringLiteral("12345");
    rec(first).Parity = QStringLiteral("eVeN");

    panel.UpdateDisplayData(first);
    EXPECT_EQ(w<QComboBox>("cbParity")->currentText(), "Even");
    EXPECT_EQ(w<QComboBox>("cbFlowControl")->currentText(), "None") << "stored \"none\"";
    // "12345" has no item, so the index is -1 rather than a guess.
    EXPECT_EQ(w<QComboBox>("cbPortSpeed")->currentIndex(), -1);

    choose("cbDataBit", QStringLiteral("7"));
    EXPECT_EQ(rec(first).DataBit, "7");
    // Editing another field writes back neither the unmatched speed nor the parity, so "12345" and
    // "eVeN" stay exactly as stored.
    EXPECT_EQ(rec(first).PortSpeed, "12345");
    EXPECT_EQ(rec(first).Parity, "eVeN");
    choose("cbPortSpeed", QStringLiteral("57600"));
    EXPECT_EQ(rec(first).PortSpeed, "57600");
    // One change for the data bit and one for the speed.
    EXPECT_EQ(host.changes.size(), 2u);
}

// The closed box can show a protocol that its list lacks, and the list is rebuilt for the current
// port and model when the popup opens.
TEST_F(ChannelPanel, TheProtocolListFollowsThePortAndTheClosedBoxShowsTheStoredProtocol)
{
    useModel(TModemModel::TGH_R_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    panel.UpdateDisplayData(first);
    protocolBox()->showPopup();
    EXPECT_EQ(items("cbProtocol"), QStringList({"Modbus RTU master", "Modbus RTU slave"}));
    protocolBox()->hidePopup();

    // A protocol the port does not offer stays shown while closed.
    rec(first).protocol = protocolSNMPManager;
    panel.UpdateDisplayData(first);
    // shownText reports what the closed box displays, which here differs from every item in the
    // list.
    EXPECT_EQ(protocolBox()->shownText(), "SNMP manager");
    EXPECT_EQ(items("cbProtocol"), QStringList({"Modbus RTU master", "Modbus RTU slave"}));

    choose("cbPortType", QStringLiteral("TCP/IP"));
    protocolBox()->showPopup();
    EXPECT_EQ(items("cbProtocol"),
              QStringList({"Modbus RTU master", "Modbus RTU slave", "Modbus TCP master",
                           "Modbus TCP slave", "SNMP agent", "SNMP manager"}));
    protocolBox()->hidePopup();
    EXPECT_EQ(protocolBox()->currentText(), "SNMP manager");

    // The model changes with no redisplay; opening the popup alone shrinks the list from six items
    // to four.
    useModel(TModemModel::TModem_KA50_ZEL);
    protocolBox()->showPopup();
    EXPECT_EQ(items("cbProtocol").size(), 4) << "SNMP only on the controller";
    protocolBox()->hidePopup();
    EXPECT_EQ(protocolBox()->shownText(), "SNMP manager");
}

// Each protocol brings its default TCP port: 502 for Modbus TCP, 161 for the SNMP manager. Each
// switch is one change and one caption change.
TEST_F(ChannelPanel, TheTcpPortFollowsTheModbusAndSnmpPages)
{
    useModel(TModemModel::TGH_R_ZEL);
    channel(first, TPortId::piTCP, protocolModbusTCPmaster);
    rec(first).TCPHost = QStringLiteral("192.0.2.10");
    panel.UpdateDisplayData(first);
    EXPECT_EQ(w<QSpinBox>("edtTCPPort")->value(), 502);
    EXPECT_FALSE(panel.findChild<ModbusMasterPage*>()->isHidden());

    chooseProtocol("SNMP manager");
    EXPECT_EQ(rec(first).protocol, protocolSNMPManager);
    EXPECT_EQ(rec(first).TCPPort, 161);
    EXPECT_EQ(w<QSpinBox>("edtTCPPort")->value(), 161);
    EXPECT_FALSE(panel.findChild<SnmpManagerPage*>()->isHidden());
    EXPECT_TRUE(panel.findChild<ModbusMasterPage*>()->isHidden());

    chooseProtocol("Modbus TCP master");
    EXPECT_EQ(rec(first).TCPPort, 502);
    EXPECT_EQ(host.changes.size(), 2u);
    EXPECT_EQ(host.changedCaptions.size(), 2u) << "the window refreshes its commands";
    // The channel has no devices, so no question is asked and no structure change is made.
    EXPECT_TRUE(host.structureChanges.empty());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

// Going from one master protocol to another keeps the devices, so nothing is asked and the pump
// stays the first child.
TEST_F(ChannelPanel, MasterToMasterKeepsTheDevicesWithoutAsking)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piTCP, protocolModbusRTUmaster);
    TreeNode* pump = deviceWithValue(first, QStringLiteral("Pump"));
    panel.UpdateDisplayData(first);

    chooseProtocol("Modbus TCP master");
    EXPECT_EQ(rec(first).protocol, protocolModbusTCPmaster);
    EXPECT_EQ(first->firstChild(), pump);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{first});
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

TEST_F(ChannelPanel, CancelKeepsTheMasterAndWarns)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    TreeNode* pump = deviceWithValue(first, QStringLiteral("Pump"));
    panel.UpdateDisplayData(first);

    // Answers are used in order: Cancel for the question, then Ok for the "not changed" notice.
    driver.answerMessageBox(QMessageBox::Cancel);
    driver.answerMessageBox(QMessageBox::Ok);
    chooseProtocol("Modbus RTU slave");
    EXPECT_EQ(driver.texts(), QStringList({kQuestion, kNotChanged}));
    EXPECT_EQ(rec(first).protocol, protocolModbusRTUmaster);
    // The box goes back to the stored protocol and the master page stays up.
    EXPECT_EQ(protocolBox()->currentText(), "Modbus RTU master");
    EXPECT_FALSE(panel.findChild<ModbusMasterPage*>()->isHidden());
    EXPECT_EQ(first->firstChild(), pump);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

// The variable's action text "[Pump.Level]" refers to a device that the protocol change would
// remove.
TEST_F(ChannelPanel, ReferencesFromOutsideTheChannelRefuseTheChange)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    TreeNode* pump = deviceWithValue(first, QStringLiteral("Pump"));
    TreeNode* v = mainTreeAddVariable(host.config, host.config.fVariables);
    v->dataAs<TVariableRec>()->Name = QStringLiteral("V");
    v->setCaption(QStringLiteral("V"));
    TSchedEventAction message;
    message.ActionType = TTaskType::tsSendMessageToGroup;
    message.AlarmText = QStringLiteral("[Pump.Level]");
    v->dataAs<TVariableRec>()->Actions.append(message);
    panel.UpdateDisplayData(first);

    // Yes to the question, Ok to the list of references, Ok to the "not changed" notice.
    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Ok);
    driver.answerMessageBox(QMessageBox::Ok);
    chooseProtocol("Modbus RTU slave");
    // Asserted first so the two indexes below are in range.
    ASSERT_EQ(driver.texts().size(), 3) << unexpectedModals().toStdString();
    // The refusal names the channel by its caption and lists each referring node as a path joined
    // by "->" followed by the reference.
    EXPECT_EQ(driver.texts()[1],
              "The node \"" + first->caption() +
                  "\" can not be deleted because It is used in the following nodes:\r\n"
                  "Variables->V (Pump.Level)");
    EXPECT_EQ(driver.texts()[2], kNotChanged);
    EXPECT_EQ(rec(first).protocol, protocolModbusRTUmaster);
    EXPECT_EQ(protocolBox()->currentText(), "Modbus RTU master");
    EXPECT_EQ(first->firstChild(), pump);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_TRUE(host.structureChanges.empty());
}

// Both devices go inside a single structure change on the channel, followed by one change
// notification.
TEST_F(ChannelPanel, AgreeingRemovesTheDevicesInsideOneStructureChange)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    deviceWithValue(first, QStringLiteral("Pump"));
    deviceWithValue(first, QStringLiteral("Tank"));
    panel.UpdateDisplayData(first);

    driver.answerMessageBox(QMessageBox::Yes);
    chooseProtocol("Modbus RTU slave");
    EXPECT_EQ(driver.texts(), QStringList({kQuestion}));
    EXPECT_EQ(rec(first).protocol, protocolModbusRTUslave);
    EXPECT_EQ(first->childCount(), 0);
    EXPECT_EQ(host.structureChanges, std::vector<TreeNode*>{first});
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{first});
    EXPECT_FALSE(panel.findChild<ModbusSlavePage*>()->isHidden());
    EXPECT_EQ(protocolBox()->currentText(), "Modbus RTU slave");
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

// Edits on the serial, Modbus slave, SNMP manager and SNMP agent pages, written to the
// configuration and read back from a save.
TEST_F(ChannelPanel, EditsOfEveryPageSurviveSaveAndReopen)
{
    useModel(TModemModel::TGH_R_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUslave);
    TreeNode* manager = addChannelOn(TPortId::piTCP, protocolSNMPManager);
    TreeNode* agent = addChannelOn(TPortId::piTCP, protocolSNMPAgent);

    panel.UpdateDisplayData(first);
    choose("cbPortSpeed", QStringLiteral("115200"));
    choose("cbStopBit", QStringLiteral("2"));
    choose("cbDataBit", QStringLiteral("7"));
    choose("cbParity", QStringLiteral("Mark"));
    choose("cbFlowControl", QStringLiteral("Hardware"));
    w<QSpinBox>("edtSlaveID")->setValue(247);
    choose("cbScaledTagsType", QStringLiteral("double"));
    w<QSpinBox>("edtUnknownValue")->setValue(65535);

    panel.UpdateDisplayData(manager);
    type("edtTCPHost", QStringLiteral("agent.example"));
    w<QSpinBox>("edtTCPPort")->setValue(1161);
    choose("cbManagerTransport", QStringLiteral("TCP"));
    choose("cbSnmpVersion", QStringLiteral("v3"));
    w<QSpinBox>("edtRetries")->setValue(7);
    w<QSpinBox>("edtTimeout")->setValue(65535);
    w<QSpinBox>("edtMaxVariables")->setValue(1);

    panel.UpdateDisplayData(agent);
    choose("cbAgentTransport", QStringLiteral("TCP"));
    w<QCheckBox>("cbAgent_v2c")->click();
    type("edtDeviceId", QStringLiteral(" 12 "));
    // The label shows the trimmed id, while the record keeps " 12 " with its spaces, as checked
    // after reloading.
    EXPECT_EQ(w<QLabel>("lblOidPrefix")->text(), "1.3.6.1.4.1.99999.12.");
    // 8 serial and slave edits, 7 manager edits and 3 agent edits make 18.
    EXPECT_EQ(host.changes.size(), 18u) << "one notification per edit";

    Configuration reopened;
    loadSettingsDocument(reopened, saveSettingsDocument(host.config, false, false).bytes, false);
    ASSERT_EQ(reopened.fCommChannels->childCount(), 3);
    const TCommChannelRec& s = channelSpeaking(reopened, protocolModbusRTUslave);
    EXPECT_EQ(s.PortSpeed, "115200");
    EXPECT_EQ(s.StopBit, "2");
    EXPECT_EQ(s.DataBit, "7");
    // Compared in lower case because the stored case may differ from the item text.
    EXPECT_EQ(s.Parity.toLower(), "mark");
    EXPECT_EQ(s.flowControl.toLower(), "hardware");
    EXPECT_EQ(s.protocol, protocolModbusRTUslave);
    EXPECT_EQ(s.mSlaveID, 247);
    EXPECT_TRUE(s.mSlaveScaledTagsAreDouble);
    EXPECT_EQ(s.mSlaveUnknownValue, 65535);
    const TCommChannelRec& m = channelSpeaking(reopened, protocolSNMPManager);
    EXPECT_EQ(m.TCPHost, "agent.example");
    EXPECT_EQ(m.TCPPort, 1161);
    EXPECT_FALSE(m.snmpManagerSettings.transportIsUdp);
    EXPECT_EQ(m.snmpManagerSettings.snmpVersion, 3);
    EXPECT_EQ(m.snmpManagerSettings.maxRetries, 7);
    EXPECT_EQ(m.snmpManagerSettings.snmpTimeout, 65535);
    EXPECT_EQ(m.snmpManagerSettings.maxVariablesBind, 1);
    const TCommChannelRec& a = channelSpeaking(reopened, protocolSNMPAgent);
    EXPECT_FALSE(a.snmpAgentSettings.transportIsUdp);
    // v1 keeps its value; only v2c was clicked off.
    EXPECT_TRUE(a.snmpAgentSettings.v1);
    EXPECT_FALSE(a.snmpAgentSettings.v2c);
    EXPECT_EQ(a.snmpAgentSettings.oidSuffix, " 12 ");
}

// Values outside what the widgets can show must survive both displaying and an edit of another
// field.
TEST_F(ChannelPanel, SelectingChannelsChangesNothingAndOddValuesSurviveAnUnrelatedEdit)
{
    useModel(TModemModel::TGH_R_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    // The spin cannot hold 20000 and shows 10000 instead.
    rec(first).RequestDelay = 20000;  // beyond the spin
    rec(first).PortSpeed = QStringLiteral("31250");
    rec(first).Parity = QStringLiteral("NONE");
    TreeNode* manager = addChannelOn(TPortId::piTCP, protocolSNMPManager);
    rec(manager).snmpManagerSettings.snmpVersion = 2;  // no item
    rec(manager).snmpManagerSettings.maxRetries = 0;   // below the spin
    TreeNode* slave = addChannelOn(TPortId::piTCP, protocolModbusTCPslave);
    rec(slave).mSlaveID = 250;
    rec(slave).TCPPort = 161;  // a display never moves the port
    deviceWithValue(addChannelOn(TPortId::piTCP, protocolModbusTCPmaster), QStringLiteral("P"));
    rec(host.config.fCommChannels->lastChild()).TCPHost = QStringLiteral("h");
    const QByteArray before = savedWithoutTime(host.config);

    // Every channel is displayed twice, and then nothing is displayed, before the bytes are
    // compared.
    for (int round = 0; round < 2; ++round)
        for (const auto& node : host.config.fCommChannels->children())
            panel.UpdateDisplayData(node.get());
    panel.UpdateDisplayData(nullptr);
    EXPECT_EQ(savedWithoutTime(host.config), before);
    EXPECT_TRUE(host.changes.empty());

    panel.UpdateDisplayData(first);
    EXPECT_EQ(w<QSpinBox>("edtRequestDelay")->value(), 10000);
    choose("cbStopBit", QStringLiteral("2"));
    // Editing the stop bit writes back neither the clamped delay nor the unmatched serial texts.
    EXPECT_EQ(rec(first).RequestDelay, 20000);
    EXPECT_EQ(rec(first).PortSpeed, "31250");
    EXPECT_EQ(rec(first).Parity, "NONE");
    panel.UpdateDisplayData(manager);
    w<QSpinBox>("edtTimeout")->setValue(100);
    EXPECT_EQ(rec(manager).snmpManagerSettings.snmpVersion, 2);
    EXPECT_EQ(rec(manager).snmpManagerSettings.maxRetries, 0);
    panel.UpdateDisplayData(slave);
    // The port is shown as stored, and the unrelated edit below does not replace it with the
    // protocol's default.
    EXPECT_EQ(w<QSpinBox>("edtTCPPort")->value(), 161);
    w<QSpinBox>("edtUnknownValue")->setValue(9);
    EXPECT_EQ(rec(slave).mSlaveID, 250);
    EXPECT_EQ(rec(slave).TCPPort, 161);
}

// MOD-1 is not in the KA50 list, so the box shows no selection.
TEST_F(ChannelPanel, APortTheListCannotShowStaysStored)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::pi_GH_mod_1, protocolModbusRTUmaster);
    first->setCaption(QStringLiteral("Communication channel ?"));
    panel.UpdateDisplayData(first);
    EXPECT_EQ(w<QComboBox>("cbPortType")->currentIndex(), -1);

    w<QSpinBox>("edtRequestDelay")->setValue(100);
    // Another edit keeps the unlisted port and its caption.
    EXPECT_EQ(rec(first).PortId, ord(TPortId::pi_GH_mod_1));
    EXPECT_EQ(first->caption(), "Communication channel ?");
    choose("cbPortType", QStringLiteral("USB4"));
    EXPECT_EQ(rec(first).PortId, ord(TPortId::piUSB4));
    // Only an actual port pick stores a port and recaptions the channel.
    EXPECT_EQ(first->caption(), "Communication channel USB4");
}

// While the host reports loading, edits store nothing; with no channel shown, the panel is
// disabled.
TEST_F(ChannelPanel, NothingIsStoredWithoutAChannelOrWhileTheTreeLoads)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    channel(first, TPortId::piRS485, protocolModbusRTUmaster);
    panel.UpdateDisplayData(first);
    host.loading = true;
    choose("cbPortSpeed", QStringLiteral("300"));
    chooseProtocol("Modbus RTU slave");
    host.loading = false;
    panel.UpdateDisplayData(nullptr);
    EXPECT_FALSE(panel.isEnabled());
    w<QSpinBox>("edtRequestDelay")->setValue(77);
    // 19200, the slave setting and 40 are the channel's values from before the test.
    EXPECT_EQ(rec(first).PortSpeed, "19200");
    EXPECT_EQ(rec(first).protocol, protocolModbusRTUmaster);
    EXPECT_EQ(rec(first).RequestDelay, 40);
    EXPECT_TRUE(host.changes.empty());
}

// Each button opens a modal dialog on the channel's own settings; the queued handler inspects it
// and closes it.
TEST_F(ChannelPanel, SnmpButtonsOpenTheirDialogsOnTheChannelsSettings)
{
    useModel(TModemModel::TGH_R_ZEL);
    channel(first, TPortId::piTCP, protocolSNMPManager);
    auto& manager = rec(first).snmpManagerSettings;
    manager.snmpVersion = 3;
    manager.snmpManagerTrapsReceiveSettings.receiveTrapsV1 = false;
    manager.snmpManagerTrapsReceiveSettings.receiveTrapsV2 = false;
    manager.snmpManagerTrapsReceiveSettings.receiveTrapsV3 = false;
    TreeNode* agent = addChannelOn(TPortId::piTCP, protocolSNMPAgent);
    panel.UpdateDisplayData(first);

    // Cancel, and OK without an edit, change nothing.
    struct Parts {
        // Filled by the handlers: whether a dialog came, whether its community and user groups
        // were enabled, and its title.
        bool seen = false, communities = false, users = false;
        QString title;
    } parts;
    driver.onNextModal([&parts](QWidget* dialog) {
        parts = {true, dialog->findChild<QWidget*>(QStringLiteral("grpV1V2"))->isEnabled(),
                 dialog->findChild<QWidget*>(QStringLiteral("grpV3"))->isEnabled(),
                 dialog->windowTitle()};
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    w<QPushButton>("btnManagerSecurity")->click();
    EXPECT_TRUE(parts.seen);
    // Version 3 with every trap version off leaves only the user group enabled.
    EXPECT_FALSE(parts.communities) << "version 3 without traps";
    EXPECT_TRUE(parts.users);
    EXPECT_EQ(parts.title, "Security settings for SNMP manager");
    driver.onNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    w<QPushButton>("btnTrapReception")->click();
    // OK without an edit and Cancel both leave the host without changes.
    EXPECT_TRUE(host.changes.empty());

    // Switching to v1 reverses the groups: communities on, users off.
    choose("cbSnmpVersion", QStringLiteral("v1"));
    driver.onNextModal([&parts](QWidget* dialog) {
        parts.communities = dialog->findChild<QWidget*>(QStringLiteral("grpV1V2"))->isEnabled();
        parts.users = dialog->findChild<QWidget*>(QStringLiteral("grpV3"))->isEnabled();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    w<QPushButton>("btnManagerSecurity")->click();
    EXPECT_TRUE(parts.communities);
    EXPECT_FALSE(parts.users);

    panel.UpdateDisplayData(agent);
    // The version pick above was a change; clearing it leaves only what the agent dialog reports.
    host.changes.clear();
    driver.onNextModal([&parts](QWidget* dialog) {
        parts.communities = dialog->findChild<QWidget*>(QStringLiteral("grpV1V2"))->isEnabled();
        parts.users = dialog->findChild<QWidget*>(QStringLiteral("grpV3"))->isEnabled();
        dialog->findChild<QLineEdit*>(QStringLiteral("edtReadCommunity"))
            ->setText(QStringLiteral("plant"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    w<QPushButton>("btnAgentSecurity")->click();
    EXPECT_TRUE(parts.communities);
    EXPECT_TRUE(parts.users);
    // Only the agent's settings take the new community; the manager keeps "public".
    EXPECT_EQ(rec(agent).snmpAgentSettings.snmpAgentSecuritySettings.readCommunity, "plant");
    EXPECT_EQ(rec(first).snmpManagerSettings.snmpManagerSecuritySettings.readCommunity, "public");
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{agent});
    // Every handler queued in this test was used.
    EXPECT_TRUE(driver.allHandled());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << unexpectedModals().toStdString();
}

// In the window a protocol change that removes the devices runs while the panel shows the
// channel; the window's commands follow the new protocol.
TEST(ChannelPanelInWindow, AProtocolChangeRemovesTheDevicesAndRefreshesTheCommands)
{
    // The same protocol change run inside the main window, where the panel must keep showing the
    // channel while its devices go.
    QTemporaryDir dir;
    test::ModalDriver driver;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    TreeNode* first = window.configuration().fCommChannels->firstChild();
    TreeNode* second = addChannel(window.configuration());
    rec(second).TCPHost = QStringLiteral("192.0.2.1");  // a TCP/IP master needs one to save
    window.selectNode(first);
    window.runCommand(CommandId::DevAdd);
    ASSERT_EQ(first->childCount(), 1);
    // Selected again so that the dock shows the channel panel that the cast below requires.
    window.selectNode(first);
    auto* panel = qobject_cast<TfrmCommChannelSettings*>(window.dock().currentPanel());
    ASSERT_NE(panel, nullptr);
    auto* protocol = panel->findChild<ProtocolComboBox*>(QStringLiteral("cbProtocol"));
    const auto choose = [protocol](const char* text) {
        const int index = protocol->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        protocol->setCurrentIndex(index);
        Q_EMIT protocol->activated(index);
    };
    const auto devAddEnabled = [&window] {
        return window.strips().action(CommandId::DevAdd)->isEnabled();
    };

    // Saving clears the modified flag, so the check after the change proves that the change marks
    // the document.
    ASSERT_TRUE(window.SaveToFile(dir.filePath(QStringLiteral("plant.kcf"))));
    ASSERT_FALSE(window.isModified());
    // Yes to the removal question; no other answer is queued.
    driver.answerMessageBox(QMessageBox::Yes);
    choose("Modbus RTU slave");
    EXPECT_EQ(first->childCount(), 0);
    EXPECT_EQ(rec(first).protocol, protocolModbusRTUslave);
    EXPECT_EQ(window.selectedNode(), first);
    EXPECT_EQ(window.dock().currentPanel(), panel);
    EXPECT_EQ(panel->shownNode(), first);
    // A slave channel does not offer adding devices, and the command follows the protocol at once.
    EXPECT_FALSE(devAddEnabled());
    EXPECT_TRUE(window.isModified());

    // Without devices nothing is asked; the commands still follow.
    window.selectNode(second);
    EXPECT_TRUE(devAddEnabled());
    choose("Modbus RTU slave");
    EXPECT_EQ(rec(second).protocol, protocolModbusRTUslave);
    EXPECT_FALSE(devAddEnabled());
    choose("Modbus RTU master");
    EXPECT_TRUE(devAddEnabled());
    // Across the whole test only the first change asked a question.
    EXPECT_EQ(driver.texts(), QStringList({kQuestion}));
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

}  // namespace
}  // namespace telmara
