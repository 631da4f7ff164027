/*
 * Tests TfrmDevice, the editor panel for a Modbus device, against a FakeEditorHost that records
 * changed nodes and captions, and a ModalDriver that answers message boxes. The fixture builds
 * three devices on two channels, a recipient group, and a value whose action text names devices.
 * Tests set widgets or type into the name and id fields, then call FinishEnteringName. They check
 * the device records, the host's change list, action texts that follow a rename, and a save and
 * reload. The last test runs the panel inside the main window to check when a typed name is
 * committed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "PersonTyping.h"
#include "model/CommRecords.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/device/TfrmDevice.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

template <typename T>
T* child(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Searches only the direct children of each channel and returns the first device with that exact
// name, or nullptr.
TreeNode* deviceNamed(Configuration& config, const QString& name)
{
    for (const auto& channel : config.fCommChannels->children())
        for (const auto& node : channel->children())
            if (auto* d = node->dataAs<TBasicDevice>(); d && d->Name == name) return node.get();
    return nullptr;
}

// The document without its header's time of writing, the only field that differs between
// two saves.
QByteArray saved(Configuration& config)
{
    return saveSettingsDocument(config, false, false).bytes;
}
QByteArray withoutTime(const QByteArray& document)
{
    // Comparing two saves this way relies on the time taking exactly the first 14 bytes of the
    // document.
    return document.mid(14);
}

// Pump (id 1) and Tank (id 2) on the first channel, Boiler (id 1) on a second one; Pump's
// value refers to Tank in an action; a recipient group "Pumps" with id 2.
class DevicePanel : public ::testing::Test {
protected:
    DevicePanel()
    {
        TreeNode* channel = host.config.fCommChannels->firstChild();
        pump = device(channel, QStringLiteral("Pump"), 1);
        tank = device(channel, QStringLiteral("Tank"), 2);
        TreeNode* second = addChannel(host.config);
        second->dataAs<TCommChannelRec>()->TCPHost = QStringLiteral("192.0.2.7");
        boiler = device(second, QStringLiteral("Boiler"), 1);
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Pumps"), {});
        TreeNode* level =
            mainTreeAddValue(host.config, pump->firstChild(), nullptr, QStringLiteral("Level"));
        TSchedEventAction message;
        message.ActionType = TTaskType::tsSendMessageToGroup;
        message.AlarmText = QStringLiteral("[tank.Flow] [Tanks.Flow]");
        // Keeps a pointer to the stored action's text so tests can check reference rewriting.
        // Renaming Tank to Well turns "[tank.Flow]" into "[Well.Flow]", matching without regard to
        // case, while "[Tanks.Flow]" names another identifier and stays.
        levelText = &level->dataAs<TValueRec>()->Actions.append(message).AlarmText;
    }

    TreeNode* device(TreeNode* channel, const QString& name, int id)
    {
        // Name and caption are set straight on the record, bypassing the panel, so the host
        // records no changes during setup.
        TreeNode* node = addDevice(host.config, channel);
        rec(node).Name = name;
        rec(node).ModBusID = static_cast<std::uint8_t>(id);
        node->setCaption(name);
        return node;
    }
    static TDeviceRec& rec(TreeNode* node) { return *node->dataAs<TDeviceRec>(); }

    void typeName(const QString& text)
    {
        auto* field = child<QLineEdit>(panel, "edtName");
        field->setText(text);
        // FinishEnteringName is the step that commits the field, as when the user leaves it.
        field->setModified(true);  // as typed by the user
        panel.FinishEnteringName();
    }
    void typeModbusId(int id)
    {
        auto* spin = child<Int64SpinBox>(panel, "edtMBID");
        // Writes into the spin box's inner line edit, as typing does, leaving the value to be
        // taken up when FinishEnteringName runs.
        spin->findChild<QLineEdit*>()->setText(QString::number(id));
        panel.FinishEnteringName();
    }
    void chooseNextGroup(const char* combo)
    {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // A Down key moves the combo's selection one entry down, as the user's arrow key would.
        QApplication::sendEvent(child<RecipientGroupCombo>(panel, combo), &down);
    }

    test::FakeEditorHost host;
    test::ModalDriver driver;
    // Built after host and driver, which it uses, so both exist before the panel and outlive it.
    TfrmDevice panel{host};
    TreeNode *pump, *tank, *boiler;
    QString* levelText = nullptr;
};

TEST_F(DevicePanel, EditsAreStoredAndSurviveSaveAndReopen)
{
    // Without this refill, the panel's combos would not list group 2, "Pumps".
    panel.FillAbonentGroupsList();  // the group was added after the panel was made
    panel.UpdateDisplayData(tank);
    ASSERT_TRUE(host.changes.empty());

    child<QSpinBox>(panel, "edtPkgBitLen")->setValue(1500);
    child<QSpinBox>(panel, "edtPkgRegLen")->setValue(100);
    child<QSpinBox>(panel, "edtMaxCoilsFun15")->setValue(1000);
    child<QSpinBox>(panel, "edtMaxRegsFun16")->setValue(50);
    child<QSpinBox>(panel, "edtComTimeOut")->setValue(2500);
    child<QSpinBox>(panel, "edtRetryNum")->setValue(5);
    child<QRadioButton>(panel, "rbReactAfter")->click();
    child<QSpinBox>(panel, "edtReactAfter")->setValue(300);
    child<QCheckBox>(panel, "edtGenAlarmCommunicationStop")->click();
    child<QCheckBox>(panel, "edtGenAlarmCommunicationStart")->click();
    // showGroup only displays group 1; it is not counted as an edit. The Down key after it selects
    // group 2.
    child<RecipientGroupCombo>(panel, "edtAskGroup")->showGroup(1);
    chooseNextGroup("edtAskGroup");
    chooseNextGroup("edtAlarmCommunicationGroup");
    typeModbusId(7);
    typeName(QStringLiteral("Well"));

    const TDeviceRec& d = rec(tank);
    EXPECT_EQ(d.MBBitLength, 1500);
    EXPECT_EQ(d.LostReaction, 300);
    EXPECT_EQ(d.AskGroup, 2);
    EXPECT_EQ(d.AlarmCommGroup, 2) << "a new device has group 1";
    EXPECT_EQ(tank->caption(), QStringLiteral("Well"));
    EXPECT_EQ(*levelText, QStringLiteral("[Well.Flow] [Tanks.Flow]"));
    // The 14 edits are the six spin values, two reaction controls, two check boxes, two combos,
    // the id and the name.
    EXPECT_EQ(host.changes.size(), 14u);  // one per edit
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{tank});

    // Saving and then loading into a fresh Configuration shows that each edited field reaches the
    // document.
    Configuration reopened;
    loadSettingsDocument(reopened, saved(host.config), false);
    TreeNode* again = deviceNamed(reopened, QStringLiteral("Well"));
    ASSERT_NE(again, nullptr);
    const TDeviceRec& r = rec(again);
    EXPECT_EQ(r.ModBusID, 7);
    EXPECT_EQ(r.MBBitLength, 1500);
    EXPECT_EQ(r.MBRegLength, 100);
    EXPECT_EQ(r.MBMaxCoilsFun15, 1000);
    EXPECT_EQ(r.MBMaxRegsFun16, 50);
    EXPECT_EQ(r.TimeOut, 2500);
    EXPECT_EQ(r.RetryNumber, 5);
    EXPECT_EQ(r.LostReaction, 300);
    EXPECT_TRUE(r.GenerateCommStopAlarm);
    EXPECT_TRUE(r.GenerateCommStartAlarm);
    EXPECT_EQ(r.AskGroup, 2);
    EXPECT_EQ(r.AlarmCommGroup, 2);

    child<QRadioButton>(panel, "rbReactNow")->click();
    EXPECT_EQ(rec(tank).LostReaction, 0);
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(DevicePanel, SelectingNodesChangesNothing)
{
    rec(pump).MBRegLength = 200;
    rec(pump).LostReaction = 50000;
    rec(boiler).LostReaction = 400;
    // A group that does not exist: a save writes 0 for it (and puts 0 into the record).
    rec(pump).AskGroup = 9;
    const QByteArray before = withoutTime(saved(host.config));
    // The save before this put 0 into the record, so 9 is set again to test that displaying and
    // re-visiting nodes store nothing.
    rec(pump).AskGroup = 9;

    // Includes nullptr and repeated nodes. On each visit, neither FinishEnteringName nor
    // FillAbonentGroupsList may store anything when nothing was typed.
    for (TreeNode* node : {pump, tank, boiler, pump, static_cast<TreeNode*>(nullptr), tank}) {
        panel.UpdateDisplayData(node);
        panel.FinishEnteringName();
        panel.FillAbonentGroupsList();
    }
    panel.UpdateDisplayData(pump);
    // A group id that does not exist is shown as "Empty group".
    EXPECT_EQ(child<RecipientGroupCombo>(panel, "edtAskGroup")->currentText(),
              QStringLiteral("Empty group"));
    EXPECT_EQ(rec(pump).AskGroup, 9) << "a display does not store";

    const QByteArray after = withoutTime(saved(host.config));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(DevicePanel, StoredValuesOutsideTheRangesSurviveAnUnrelatedEdit)
{
    rec(pump).MBRegLength = 200;
    rec(pump).MBBitLength = 0;
    rec(pump).TimeOut = 50;
    rec(pump).LostReaction = 50000;
    panel.UpdateDisplayData(pump);

    // These edits touch other fields; the out-of-range values above must stay exactly as stored.
    child<QCheckBox>(panel, "edtGenAlarmCommunicationStop")->click();
    child<QSpinBox>(panel, "edtRetryNum")->setValue(4);

    EXPECT_EQ(rec(pump).MBRegLength, 200);
    EXPECT_EQ(rec(pump).MBBitLength, 0);
    EXPECT_EQ(rec(pump).TimeOut, 50);
    EXPECT_EQ(rec(pump).LostReaction, 50000);
    EXPECT_EQ(rec(pump).RetryNumber, 4);
}

TEST_F(DevicePanel, ModbusIdTakenOnTheChannelIsRefused)
{
    panel.UpdateDisplayData(tank);
    driver.answerMessageBox(QMessageBox::Ok);
    // Id 1 is held by Pump on the same channel, so the message appears and both the record and the
    // spin box keep 2.
    typeModbusId(1);
    EXPECT_EQ(driver.texts(),
              QStringList{QStringLiteral("ModBus ID 1 is occupied by the device \"Pump\"")});
    EXPECT_EQ(rec(tank).ModBusID, 2);
    EXPECT_EQ(child<Int64SpinBox>(panel, "edtMBID")->value(), 2);
    EXPECT_TRUE(host.changes.empty());

    panel.UpdateDisplayData(boiler);
    typeModbusId(2);  // Tank's id, but on another channel
    EXPECT_EQ(rec(boiler).ModBusID, 2);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{boiler});
}

// The arrows step over the ids other devices of the channel hold (Tank's 2; Boiler's 1 and
// 2 are on another channel), each step stored at once.
TEST_F(DevicePanel, ModbusIdArrowsStepOverTakenIds)
{
    panel.show();
    panel.UpdateDisplayData(pump);
    auto* spin = child<Int64SpinBox>(panel, "edtMBID");
    test::clickInto(spin);
    // From Pump's 1, Up skips Tank's 2 and lands on 3. Down from 3 skips 2 again to reach 1. From
    // Tank's 2, Down skips Pump's 1 to reach 0.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(rec(pump).ModBusID, 3);
    EXPECT_EQ(spin->text(), "3");
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(rec(pump).ModBusID, 1);
    panel.UpdateDisplayData(tank);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(rec(tank).ModBusID, 0);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({pump, pump, tank}));
    EXPECT_TRUE(driver.texts().isEmpty());
}

// The delay is only edited with "after".
TEST_F(DevicePanel, TheReactionDelayFollowsItsChoice)
{
    panel.show();
    rec(pump).LostReaction = 0;
    rec(tank).LostReaction = 500;
    auto* delay = child<QSpinBox>(panel, "edtReactAfter");
    panel.UpdateDisplayData(pump);
    // A stored delay of 0 means react now, so the delay box is disabled for Pump and enabled for
    // Tank's 500.
    EXPECT_FALSE(delay->isEnabled());
    panel.UpdateDisplayData(tank);
    EXPECT_TRUE(delay->isEnabled());
    child<QRadioButton>(panel, "rbReactNow")->click();
    EXPECT_FALSE(delay->isEnabled());
    EXPECT_EQ(rec(tank).LostReaction, 0);
    child<QRadioButton>(panel, "rbReactAfter")->click();
    EXPECT_TRUE(delay->isEnabled());
}

TEST_F(DevicePanel, DeviceNamesAreUniqueIgnoringLetterCase)
{
    panel.UpdateDisplayData(tank);
    driver.answerMessageBox(QMessageBox::Ok);
    driver.answerMessageBox(QMessageBox::Ok);
    // BOILER matches Boiler, ignoring case, although Boiler is on another channel, so names are
    // checked across channels. "Sys" is refused as reserved. Neither name is stored, and the
    // action text is not rewritten.
    typeName(QStringLiteral("BOILER"));
    typeName(QStringLiteral("Sys"));

    EXPECT_EQ(driver.texts(),
              (QStringList{QStringLiteral("Device name \"BOILER\" already exists"),
                           QStringLiteral("You cannot use this identifier for a device because "
                                          "it is reserved")}));
    EXPECT_EQ(rec(tank).Name, QStringLiteral("Tank"));
    EXPECT_EQ(*levelText, QStringLiteral("[tank.Flow] [Tanks.Flow]"));
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(DevicePanel, NothingIsStoredWhileGroupsAreRedistributed)
{
    panel.UpdateDisplayData(tank);
    // While the host reports groups being redistributed, neither the retry count nor the name may
    // be stored.
    host.groupsUpdating = true;
    child<QSpinBox>(panel, "edtRetryNum")->setValue(9);
    typeName(QStringLiteral("Well"));
    EXPECT_NE(rec(tank).RetryNumber, 9);
    EXPECT_EQ(rec(tank).Name, QStringLiteral("Tank"));
    EXPECT_TRUE(host.changes.empty());
}

// In the window: Modbus devices get this panel, and a name typed into it is committed when
// the user selects another node, with the device's siblings sorted again.
TEST(DevicePanelInWindow, ShownForModbusDevicesAndCommitsTheNameOnLeaving)
{
    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    Configuration& config = window.configuration();
    TreeNode* channel = config.fCommChannels->firstChild();
    TreeNode* first = addDevice(config, channel);
    TreeNode* second = addDevice(config, channel);
    ASSERT_EQ(channel->child(0), first);

    window.selectNode(first);
    QApplication::processEvents();
    auto* panel = qobject_cast<TfrmDevice*>(window.dock().currentPanel());
    ASSERT_NE(panel, nullptr);
    auto* field = child<QLineEdit>(*panel, "edtName");
    field->setText(QStringLiteral("Zulu"));
    field->setModified(true);

    // Selecting another node commits the typed name without a call to FinishEnteringName. The
    // renamed device moves after its sibling, and the same panel then shows the second device.
    window.selectNode(second);
    QApplication::processEvents();
    EXPECT_EQ(first->dataAs<TDeviceRec>()->Name, QStringLiteral("Zulu"));
    EXPECT_EQ(channel->child(1), first) << "sorted after the rename";
    EXPECT_EQ(panel->shownNode(), second);
}

}  // namespace
}  // namespace telmara
