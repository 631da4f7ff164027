/*
 * Checks the SNMP device editor panel on the fixture's Router and Switch devices. Typed context,
 * engine id and ask group reach the TSnmpDevice record, are reported once per edit and survive
 * reopening. Selecting nodes writes nothing, and renaming rewrites tag references but refuses
 * taken or blank names with a message. A last test runs in the main window to check that SNMP
 * values, commands and devices each get their own panel from the dock, and that a name left typed
 * in one panel is committed when another node is selected.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ModalDriver.h"
#include "SnmpPanelFixture.h"
#include "model/QtPrinters.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/snmp/TfrmSnmpCommand.h"
#include "ui/editors/snmp/TfrmSnmpDevice.h"
#include "ui/editors/snmp/TfrmSnmpValue.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

class SnmpDevicePanel : public test::SnmpPanelFixture {
protected:
    SnmpDevicePanel()
    {
        // Group 2 is the one picked later and expected in AskGroup; refilling makes the combo
        // offer it.
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Admins"), {});
        panel.FillAbonentGroupsList();
        panel.show();
    }
    static TSnmpDevice& rec(TreeNode* node) { return *node->dataAs<TSnmpDevice>(); }

    TfrmSnmpDevice panel{host};
    // Answers the message boxes each test queues and records their texts.
    test::ModalDriver driver;
};

TEST_F(SnmpDevicePanel, EditsAreStoredAndSurviveSaveAndReopen)
{
    panel.UpdateDisplayData(router);
    typeText(panel, "edtSnmpContextName", QStringLiteral("ctx"));
    typeText(panel, "edtSnmpEngineId", QStringLiteral("80001F8880"));
    auto* group = panel.findChild<RecipientGroupCombo*>(QStringLiteral("edtAskGroup"));
    // Setting the index and then emitting activated imitates a user choice, which setCurrentIndex
    // alone does not signal.
    group->setCurrentIndex(group->findData(2));
    Q_EMIT group->activated(group->currentIndex());
    // Three changes, one per edit: context, engine id and group.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(3, router));

    const auto config = reopened();
    // Searches the reopened tree for the device by type and caption, as the loaded nodes are new
    // objects.
    const TreeNode* node = test::findNode(config->root(), [](const TreeNode& n) {
        return n.is(TNodeType::ntDevice) && n.caption() == "Router";
    });
    ASSERT_NE(node, nullptr);
    const auto& d = *node->dataAs<TSnmpDevice>();
    EXPECT_EQ(d.SnmpContext, "ctx");
    EXPECT_EQ(d.SnmpEngineId, "80001F8880");
    EXPECT_EQ(d.AskGroup, 2);
}

TEST_F(SnmpDevicePanel, SelectingNodesChangesNothing)
{
    // A non-default value, so the snapshot covers real device data.
    rec(router).SnmpContext = QStringLiteral("c");
    const QByteArray before = savedBytes();
    // Visits both devices, refills the groups and clears the selection; none of these may record a
    // change or alter the saved form.
    const auto selectAround = [this] {
        panel.UpdateDisplayData(router);
        panel.UpdateDisplayData(switchDevice);
        panel.FillAbonentGroupsList();
        panel.UpdateDisplayData(router);
        panel.UpdateDisplayData(nullptr);
    };
    selectAround();
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());

    // A group that is gone shows as the empty group; the id stays, also after an unrelated
    // edit (saving resets it).
    rec(switchDevice).AskGroup = 777;
    selectAround();
    panel.UpdateDisplayData(switchDevice);
    EXPECT_EQ(panel.findChild<RecipientGroupCombo*>(QStringLiteral("edtAskGroup"))->groupId(-1),
              kEmptyGroupId);
    // The unrelated edit records one change and leaves AskGroup at 777.
    typeText(panel, "edtSnmpContextName", QStringLiteral("x"));
    EXPECT_EQ(rec(switchDevice).AskGroup, 777);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{switchDevice});
}

TEST_F(SnmpDevicePanel, RenameRewritesReferencesAndRefusesTakenOrEmptyNames)
{
    // The lower-case "router" reference is rewritten too, while the Switch reference stays.
    QString& text = referenceText(QStringLiteral("[Router.Uptime] [router.Temp] [Switch.A]"));
    panel.UpdateDisplayData(router);
    typeName(panel, "edtName", QStringLiteral("Gateway"));
    EXPECT_EQ(rec(router).Name, "Gateway");
    EXPECT_EQ(router->caption(), "Gateway");
    EXPECT_EQ(text, "[Gateway.Uptime] [Gateway.Temp] [Switch.A]");
    // The caption change is reported once, for the renamed node only.
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{router});

    // Another channel's Modbus device in other letters, and an emptied name.
    driver.answerMessageBox(QMessageBox::Ok);
    driver.answerMessageBox(QMessageBox::Ok);
    typeName(panel, "edtName", QStringLiteral("PUMP"));
    typeName(panel, "edtName", QStringLiteral("  "));
    ASSERT_EQ(driver.texts().size(), 2);
    // Only the first refusal's text is checked; the second message belongs to the emptied name.
    EXPECT_EQ(driver.texts().at(0), "Device name \"PUMP\" already exists");
    EXPECT_EQ(rec(router).Name, "Gateway");
    EXPECT_EQ(text, "[Gateway.Uptime] [Gateway.Temp] [Switch.A]");
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("edtName"))->text(), "Gateway");
}

// In the window: SNMP nodes get the SNMP panels, and a name typed into one is committed
// when the user selects another node.
TEST(SnmpPanelsInWindow, ShownForSnmpNodesAndCommitTheNameOnLeaving)
{
    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    Configuration& config = window.configuration();
    TreeNode* channel = config.fCommChannels->firstChild();
    // Switching the first channel to the SNMP manager protocol makes the device, value and command
    // added below SNMP nodes.
    channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
    TreeNode* device = addDevice(config, channel);
    TreeNode* value = mainTreeAddValue(config, device->firstChild(), nullptr, "Uptime");
    TreeNode* command = mainTreeAddCmd(config, device->lastChild(), nullptr, "Reset");

    window.selectNode(value);
    // Lets queued events run so the dock has swapped panels before it is inspected.
    QApplication::processEvents();
    auto* valuePanel = qobject_cast<TfrmSnmpValue*>(window.dock().currentPanel());
    ASSERT_NE(valuePanel, nullptr);
    auto* field = valuePanel->findChild<QLineEdit*>(QStringLiteral("edtName"));
    field->setText(QStringLiteral("Load"));
    // QLineEdit::setText resets the modified flag, so the flag is set by hand to make the text
    // count as typed.
    field->setModified(true);

    // Leaving for another node must commit the pending name.
    window.selectNode(command);
    QApplication::processEvents();
    EXPECT_EQ(value->dataAs<TSNMPValue>()->Name, "Load");
    EXPECT_NE(qobject_cast<TfrmSnmpCommand*>(window.dock().currentPanel()), nullptr);
    window.selectNode(device);
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<TfrmSnmpDevice*>(window.dock().currentPanel()), nullptr);
}

}  // namespace
}  // namespace telmara
