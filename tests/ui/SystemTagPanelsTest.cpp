/*
 * Tests the system-tags branch editors: TfrmSystemTags for the branch root, TfrmSystemValue for
 * each system value, and TfrmSystemCommand for each command. They run against a FakeEditorHost
 * whose configuration holds the built-in system values and commands. The tests show nodes, use
 * combos and check boxes by object name, and check the records, the host's change list, that
 * showing or refilling stores nothing, that edits survive both the binary and the XML encoding,
 * and how the action stack is laid out. The fixture adds group 2, "Operators", and fills both
 * panels' group lists. The last test goes through the main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "FakeEditorHost.h"
#include "model/ActionRules.h"
#include "model/Configuration.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/actions/ActionPanelWidgets.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/TfrmSchedEventAction.h"
#include "ui/editors/systemtags/TfrmSystemCommand.h"
#include "ui/editors/systemtags/TfrmSystemTags.h"
#include "ui/editors/systemtags/TfrmSystemValue.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

QStringList itemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
    return texts;
}

// Picks `text` from the open list, as a user's click does: one choice, one signal pair.
void choose(QComboBox& combo, const QString& text)
{
    // If the text is missing, ASSERT fails and returns from this helper without touching the
    // combo.
    const int target = combo.findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo.setCurrentIndex(target);
    Q_EMIT combo.activated(target);
}

// A saved document without the time of saving in its header.
QByteArray withoutTime(const QByteArray& document, bool human)
{
    // A binary document loses a fixed 14-byte prefix; an XML document loses every DateTime
    // attribute.
    if (!human) return document.mid(14);
    return QString::fromUtf8(document)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

QByteArray saved(Configuration& config, bool human)
{
    return withoutTime(saveSettingsDocument(config, human, false).bytes, human);
}

// Lets new widgets show and every layout level run: each posts the next one's request.
void settleLayouts()
{
    for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents();
}

TreeNode* systemValueNode(Configuration& config, const QString& name)
{
    return MainTreeChildNodeByName(config.systemValuesFolder(), name);
}

TreeNode* systemCommandNode(Configuration& config, const QString& name)
{
    return MainTreeChildNodeByName(config.systemCommandsFolder(), name);
}

// Every system-tags node, root first, in tree order.
std::vector<TreeNode*> systemTagNodes(Configuration& config)
{
    std::vector<TreeNode*> nodes;
    // nextWithin keeps the walk inside the system-tags subtree, starting with its root.
    for (TreeNode* n = config.fSystemTags; n; n = n->nextWithin(config.fSystemTags))
        nodes.push_back(n);
    return nodes;
}

class SystemTagPanels : public ::testing::Test {
protected:
    SystemTagPanels()
    {
        // Group id 2 is what the tests expect to be stored when "Operators" is picked.
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
        tags.FillAbonentGroupsList();
        command.FillAbonentGroupsList();
    }

    template <typename W>
    W& child(const QWidget& panel, const char* name)
    {
        // A missing widget is reported by name, and the returned reference is then used directly.
        auto* w = panel.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    QString text(const QWidget& panel, const char* name)
    {
        return child<QLabel>(panel, name).text();
    }

    // The three panels, so a loop can clear or refill all of them.
    std::vector<EditorPanel*> panels() { return {&tags, &value, &command}; }
    TSystemTags& rootRecord() { return *host.config.fSystemTags->dataAs<TSystemTags>(); }

    // Declared first, so the host exists before the panels that are built from it.
    test::FakeEditorHost host;
    TfrmSystemTags tags{host};
    TfrmSystemValue value{host};
    TfrmSystemCommand command{host};
};

TEST_F(SystemTagPanels, RootExplainsTheBranchAndStoresWhoMayQueryIt)
{
    TreeNode* root = host.config.fSystemTags;
    tags.UpdateDisplayData(root);
    EXPECT_EQ(text(tags, "lblInfo"),
              "This branch contains system tags and commands. System tags can be requested by "
              "contacting the \"sys\" device. For example get [sys.system_tag_name]. send "
              "[sys.reboot]. You can also bind actions to change system tags. Values and "
              "commands are automatically added to this branch.");
    auto& groups = child<QComboBox>(tags, "edtAskGroup");
    // Two built-in entries come before the recipient groups, and a new root shows "All registered
    // subscribers".
    EXPECT_EQ(itemTexts(groups),
              QStringList({"Empty group", "All registered subscribers", "Operators"}));
    EXPECT_EQ(groups.currentText(), "All registered subscribers");

    choose(groups, "Operators");
    EXPECT_EQ(rootRecord().AskGroup, 2);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{root});

    // Refilling after a group change keeps the choice and stores nothing.
    host.config.recipients().AppendAbonentGroup(3, QStringLiteral("Night shift"), {});
    // Refilling after a new group is added keeps "Operators" shown and reports no change.
    tags.FillAbonentGroupsList();
    EXPECT_EQ(groups.currentText(), "Operators");

    // While groups are redistributed nothing is stored.
    host.groupsUpdating = true;
    choose(groups, "Empty group");
    EXPECT_EQ(rootRecord().AskGroup, 2);
    EXPECT_EQ(host.changes.size(), 1u);
}

TEST_F(SystemTagPanels, RebootCommandShowsItsBuiltInChoicesAndStoresNewOnes)
{
    TreeNode* reboot = systemCommandNode(host.config, "reboot");
    auto* rec = reboot->dataAs<TSystemCommandRec>();
    command.UpdateDisplayData(reboot);
    EXPECT_EQ(text(command, "lblNameInSystem"), "sys.reboot");
    EXPECT_EQ(text(command, "lblComment"), "Reboot the device");
    auto& result = child<QComboBox>(command, "edtCommandResult");
    auto& group = child<QComboBox>(command, "edtAlarmGroup");
    EXPECT_EQ(itemTexts(result), QStringList({"Do nothing", "Send in success case",
                                              "Send in error case", "Send in any case"}));
    // The reboot command starts at "Send in error case" for all registered subscribers, and
    // showing it reports nothing.
    EXPECT_EQ(result.currentText(), "Send in error case");
    EXPECT_EQ(group.currentText(), "All registered subscribers");
    EXPECT_TRUE(host.changes.empty());

    choose(result, "Send in any case");
    EXPECT_EQ(rec->CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);
    // Picking the group keeps the reaction just chosen; each pick reports one change for reboot.
    choose(group, "Operators");
    EXPECT_EQ(rec->AcceptGroup, 2);
    EXPECT_EQ(rec->CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);
    EXPECT_EQ(host.changes, (std::vector<TreeNode*>{reboot, reboot}));

    // The panel of another command shows that command's own record.
    command.UpdateDisplayData(systemCommandNode(host.config, "updatefw"));
    EXPECT_EQ(text(command, "lblNameInSystem"), "sys.updatefw");
    EXPECT_EQ(result.currentText(), "Send in error case");
    EXPECT_EQ(group.currentText(), "All registered subscribers");
}

TEST_F(SystemTagPanels, StoredValuesNoListOffersSurviveAnUnrelatedEdit)
{
    TreeNode* reboot = systemCommandNode(host.config, "reboot");
    auto* rec = reboot->dataAs<TSystemCommandRec>();
    // Reaction code 7 has no entry, and group 9 is not among the recipients.
    rec->CommandSendReaction = static_cast<TResultSendReaction>(7);
    rec->AcceptGroup = 9;  // a group that no longer exists
    rootRecord().AskGroup = 9;

    command.UpdateDisplayData(reboot);
    tags.UpdateDisplayData(host.config.fSystemTags);
    auto& result = child<QComboBox>(command, "edtCommandResult");
    // The unknown reaction shows as no selection, and the missing group shows as "Empty group" in
    // both panels.
    EXPECT_EQ(result.currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(command, "edtAlarmGroup").currentText(), "Empty group");
    EXPECT_EQ(child<QComboBox>(tags, "edtAskGroup").currentText(), "Empty group");
    // Showing is not storing.
    EXPECT_EQ(rec->AcceptGroup, 9);
    EXPECT_EQ(rootRecord().AskGroup, 9);
    EXPECT_TRUE(host.changes.empty());

    // Storing the group leaves the unlisted reaction 7 in the record.
    choose(child<QComboBox>(command, "edtAlarmGroup"), "Operators");
    EXPECT_EQ(rec->AcceptGroup, 2);
    EXPECT_EQ(static_cast<int>(rec->CommandSendReaction), 7);
    EXPECT_EQ(host.changes.size(), 1u);
}

TEST_F(SystemTagPanels, SystemValueStoresItsTwoChoicesAndKeepsTheOtherOptionBits)
{
    TreeNode* node = systemValueNode(host.config, "gsm_lat");
    auto* rec = node->dataAs<TSystemValueRec>();
    // The record starts with only the scaling bit, which no control on this panel shows.
    rec->Options = {TTagOption::toUseScaling};  // as a document may hold it
    value.UpdateDisplayData(node);
    EXPECT_EQ(text(value, "lblNameInSystem"), "sys.gsm_lat");
    EXPECT_EQ(text(value, "lblComment"), "Latitude of the position determined by the base station");
    auto& box = child<QCheckBox>(value, "edtDoNotSaveValue");
    auto& when = child<QComboBox>(value, "cmbWhen");
    EXPECT_EQ(box.text(),
              "Do not save the tag in database, despite the configuration of the parent group");
    EXPECT_FALSE(box.isChecked());
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(itemTexts(when),
              QStringList({"The actions will be executed when the value changes",
                           "The action will be performed on any update of the value"}));
    EXPECT_EQ(when.currentIndex(), 0);
    EXPECT_TRUE(host.changes.empty());

    box.click();
    EXPECT_TRUE(rec->Options.contains(TTagOption::toDoNotSaveToDB));
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{node});
    // The cmbWhen pick sets a bit in Options2, leaving both Options bits in place.
    choose(when, "The action will be performed on any update of the value");
    EXPECT_TRUE(rec->Options2.contains(TTagOption2::toDoActionsAlways));
    EXPECT_TRUE(rec->Options.contains(TTagOption::toDoNotSaveToDB));
    EXPECT_TRUE(rec->Options.contains(TTagOption::toUseScaling));
    EXPECT_EQ(host.changes.size(), 2u);

    // Another value shows its own state; coming back shows the stored choices.
    value.UpdateDisplayData(systemValueNode(host.config, "gsm_lon"));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(when.currentIndex(), 0);
    value.UpdateDisplayData(node);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(when.currentIndex(), 1);
    EXPECT_EQ(host.changes.size(), 2u);
}

TEST_F(SystemTagPanels, EditsSurviveSavingAndReopening)
{
    // The same edits are made once for each encoding; the binary one goes first.
    for (const bool human : {false, true}) {
        SCOPED_TRACE(human ? "XML" : "binary");
        host.changes.clear();
        tags.UpdateDisplayData(host.config.fSystemTags);
        choose(child<QComboBox>(tags, "edtAskGroup"), "Operators");
        TreeNode* range = systemValueNode(host.config, "gsm_range");
        value.UpdateDisplayData(range);
        child<QCheckBox>(value, "edtDoNotSaveValue").click();
        choose(child<QComboBox>(value, "cmbWhen"),
               "The action will be performed on any update of the value");
        command.UpdateDisplayData(systemCommandNode(host.config, "sync_clock"));
        choose(child<QComboBox>(command, "edtAlarmGroup"), "Empty group");
        choose(child<QComboBox>(command, "edtCommandResult"), "Send in success case");
        // Five picks and clicks across the three panels, one change each.
        ASSERT_EQ(host.changes.size(), 5u);

        const QByteArray document = saveSettingsDocument(host.config, human, false).bytes;
        const auto reopened = loadConfiguration(document, human);
        EXPECT_EQ(reopened->fSystemTags->dataAs<TSystemTags>()->AskGroup, 2);
        const auto* v = systemValueNode(*reopened, "gsm_range")->dataAs<TSystemValueRec>();
        EXPECT_TRUE(v->Options.contains(TTagOption::toDoNotSaveToDB));
        EXPECT_TRUE(v->Options2.contains(TTagOption2::toDoActionsAlways));
        const auto* c = systemCommandNode(*reopened, "sync_clock")->dataAs<TSystemCommandRec>();
        // "Empty group" stores 0, and "Send in success case" stores rsrSendIfSuccess.
        EXPECT_EQ(c->AcceptGroup, 0);
        EXPECT_EQ(c->CommandSendReaction, TResultSendReaction::rsrSendIfSuccess);

        // Back to the built-in state for the other encoding.
        for (EditorPanel* panel : panels()) panel->UpdateDisplayData(nullptr);
        host.config.NewConfiguration();
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
        tags.FillAbonentGroupsList();
        command.FillAbonentGroupsList();
    }
}

TEST_F(SystemTagPanels, ShowingNodesOneAfterAnotherChangesNothing)
{
    rootRecord().AskGroup = 2;
    // Odd stored states: an unknown reaction, all eight Options bits set, and two Options2 bits.
    systemCommandNode(host.config, "reboot")->dataAs<TSystemCommandRec>()->CommandSendReaction =
        static_cast<TResultSendReaction>(6);
    systemValueNode(host.config, "gsm_lon")->dataAs<TSystemValueRec>()->Options =
        TTagOptions::fromByte(0xFF);
    systemValueNode(host.config, "gsm_lat")->dataAs<TSystemValueRec>()->Options2 =
        TTagOptions2::fromByte(0x03);
    for (const bool human : {false, true}) {
        const QByteArray before = saved(host.config, human);
        // Each node is shown in the panel that matches its type, one after another.
        for (TreeNode* node : systemTagNodes(host.config)) {
            if (node->is(TNodeType::ntSystemTags)) tags.UpdateDisplayData(node);
            if (node->is(TNodeType::ntSystemValue)) value.UpdateDisplayData(node);
            if (node->is(TNodeType::ntSystemCommand)) command.UpdateDisplayData(node);
        }
        // Refilling and clearing every panel must not store anything either.
        for (EditorPanel* panel : panels()) {
            panel->FillAbonentGroupsList();
            panel->UpdateDisplayData(nullptr);
        }
        // The saved output, without its time, must match the output from before the walk for each
        // encoding, and no change may be reported at all.
        EXPECT_EQ(saved(host.config, human), before);
    }
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(SystemTagPanels, NothingIsStoredWhileATreeLoadsOrWithoutARecord)
{
    TreeNode* node = systemValueNode(host.config, "gsm_lat");
    value.UpdateDisplayData(node);
    // While the host is loading, a click changes the box but not the record.
    host.loading = true;
    child<QCheckBox>(value, "edtDoNotSaveValue").click();
    EXPECT_FALSE(node->dataAs<TSystemValueRec>()->Options.contains(TTagOption::toDoNotSaveToDB));
    host.loading = false;

    value.UpdateDisplayData(nullptr);
    command.UpdateDisplayData(nullptr);
    // With no node shown, the controls are disabled and nothing is reported.
    EXPECT_FALSE(child<QCheckBox>(value, "edtDoNotSaveValue").isEnabled());
    EXPECT_FALSE(child<QComboBox>(command, "edtCommandResult").isEnabled());
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(SystemTagPanels, ActionsAreAddedBelowAndTheInnerPanelScrollsOverThem)
{
    TreeNode* node = systemValueNode(host.config, "gsm_lat");
    auto& actions = node->dataAs<TSystemValueRec>()->Actions;
    // A small, shown panel, so that added actions push the content past the visible height and the
    // area has to scroll.
    value.resize(700, 300);
    value.show();
    value.UpdateDisplayData(node);
    QApplication::processEvents();
    auto& inner = child<QWidget>(value, "pnlSystemValue");
    auto& stack = child<ActionStack>(value, "actions");
    auto& add = child<QPushButton>(value, "btnAddEvent");
    const int initialHeight = inner.sizeHint().height();
    EXPECT_EQ(add.text(), "Add action");
    EXPECT_TRUE(add.isEnabled());
    // The button stays at the bottom edge, outside the scrolling inner panel.
    EXPECT_FALSE(inner.isAncestorOf(&add));
    // The add button sits within 20 pixels of the panel's bottom edge, below the scroll area.
    EXPECT_GE(add.geometry().bottom(), value.height() - add.height() - 20);

    add.click();
    add.click();
    settleLayouts();
    ASSERT_EQ(actions.size(), 2);
    // The first condition compares the value itself, named without the sys. prefix.
    EXPECT_EQ(actions[0].WhatToCompare, "[gsm_lat]");
    EXPECT_EQ(actions[0].CompareWithVal1, "0");
    EXPECT_EQ(host.changes, (std::vector<TreeNode*>{node, node}));
    ASSERT_EQ(stack.panelCount(), 2);
    const int panelHeights =
        stack.panel(0)->sizeHint().height() + stack.panel(1)->sizeHint().height();
    // The inner panel grows by the two action panels' heights, allowing up to 40 pixels for
    // spacing.
    EXPECT_GE(inner.sizeHint().height(), initialHeight + panelHeights);
    EXPECT_LE(inner.sizeHint().height(), initialHeight + panelHeights + 40);
    // The panels sit below the options, indented, and the area scrolls to the last one.
    const QPoint first = stack.panel(0)->mapTo(&inner, QPoint(0, 0));
    // Action panels are indented 16 pixels past the inner layout's left margin.
    EXPECT_EQ(first.x(), 16 + inner.layout()->contentsMargins().left());
    EXPECT_GT(first.y(), child<QComboBox>(value, "cmbWhen").geometry().bottom());
    EXPECT_GE(inner.height(),
              stack.panel(1)->mapTo(&inner, QPoint(0, 0)).y() + stack.panel(1)->height());
    // The content is taller than 300 pixels, so the scroll bar has a range.
    EXPECT_GT(child<QScrollArea>(value, "scrlSystemValue").verticalScrollBar()->maximum(), 0);

    for (int i = 0; i < 2; ++i) {
        // Always deletes the first panel. The deferred deletes are delivered before the next
        // click, so panel(0) is then the remaining one.
        stack.panel(0)->widgets().btnDelete->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    settleLayouts();
    EXPECT_TRUE(actions.empty());
    // With both actions gone, the inner panel's height hint returns to its starting value. Four
    // changes in all: two adds and two deletes.
    EXPECT_EQ(inner.sizeHint().height(), initialHeight);
    EXPECT_EQ(host.changes.size(), 4u);

    // Another node's panel shows that node's actions only.
    appendNewAction(actions, *node);
    value.UpdateDisplayData(systemValueNode(host.config, "gsm_lon"));
    EXPECT_EQ(stack.panelCount(), 0);
    value.UpdateDisplayData(node);
    EXPECT_EQ(stack.panelCount(), 1);
}

TEST(SystemTagPanelsInWindow, TheBranchShowsItsPanelsAndShowingThemStoresNothing)
{
    TfrmMain window{ProgramDefaults{}};
    window.show();
    Configuration& config = window.configuration();
    // The XML output of the window's fresh configuration, taken before any node is selected.
    const QByteArray before = saved(config, true);
    // Selects a node, lets the window handle the events that follow, and returns the panel the
    // dock shows.
    const auto select = [&](TreeNode* node) {
        window.selectNode(node);
        QApplication::processEvents();
        return window.dock().currentPanel();
    };
    EXPECT_NE(qobject_cast<TfrmSystemTags*>(select(config.fSystemTags)), nullptr);
    EXPECT_NE(qobject_cast<TfrmSystemValue*>(select(systemValueNode(config, "gsm_range"))),
              nullptr);
    auto* cmd = qobject_cast<TfrmSystemCommand*>(select(systemCommandNode(config, "webserver")));
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->findChild<QLabel*>("lblNameInSystem")->text(), "sys.webserver");
    // The same command panel object is used again for another command and shows reboot's name in
    // system.
    select(systemCommandNode(config, "reboot"));
    EXPECT_EQ(cmd->findChild<QLabel*>("lblNameInSystem")->text(), "sys.reboot");
    // Showing the three kinds of panel leaves the saved XML unchanged.
    EXPECT_EQ(saved(config, true), before);
}

}  // namespace
}  // namespace telmara
