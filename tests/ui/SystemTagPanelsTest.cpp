#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "FakeEditorHost.h"
#include "model/Configuration.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/systemtags/TfrmSystemCommand.h"
#include "ui/editors/systemtags/TfrmSystemTags.h"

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
    const int target = combo.findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo.setCurrentIndex(target);
    Q_EMIT combo.activated(target);
}

// A saved document without the time of saving in its header.
QByteArray withoutTime(const QByteArray& document, bool human)
{
    if (!human) return document.mid(14);
    return QString::fromUtf8(document)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

QByteArray saved(Configuration& config, bool human)
{
    return withoutTime(saveSettingsDocument(config, human, false).bytes, human);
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
    for (TreeNode* n = config.fSystemTags; n; n = n->nextWithin(config.fSystemTags))
        nodes.push_back(n);
    return nodes;
}

class SystemTagPanels : public ::testing::Test {
protected:
    SystemTagPanels()
    {
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
        tags.FillAbonentGroupsList();
        command.FillAbonentGroupsList();
    }

    template <typename W>
    W& child(const QWidget& panel, const char* name)
    {
        auto* w = panel.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    QString text(const QWidget& panel, const char* name)
    {
        return child<QLabel>(panel, name).text();
    }

    std::vector<EditorPanel*> panels() { return {&tags, &command}; }
    TSystemTags& rootRecord() { return *host.config.fSystemTags->dataAs<TSystemTags>(); }

    test::FakeEditorHost host;
    TfrmSystemTags tags{host};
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
    EXPECT_EQ(itemTexts(groups),
              QStringList({"Empty group", "All registered subscribers", "Operators"}));
    EXPECT_EQ(groups.currentText(), "All registered subscribers");

    choose(groups, "Operators");
    EXPECT_EQ(rootRecord().AskGroup, 2);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{root});

    // Refilling after a group change keeps the choice and stores nothing.
    host.config.recipients().AppendAbonentGroup(3, QStringLiteral("Night shift"), {});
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
    EXPECT_EQ(result.currentText(), "Send in error case");
    EXPECT_EQ(group.currentText(), "All registered subscribers");
    EXPECT_TRUE(host.changes.empty());

    choose(result, "Send in any case");
    EXPECT_EQ(rec->CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);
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
    rec->CommandSendReaction = static_cast<TResultSendReaction>(7);
    rec->AcceptGroup = 9;  // a group that no longer exists
    rootRecord().AskGroup = 9;

    command.UpdateDisplayData(reboot);
    tags.UpdateDisplayData(host.config.fSystemTags);
    auto& result = child<QComboBox>(command, "edtCommandResult");
    EXPECT_EQ(result.currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(command, "edtAlarmGroup").currentText(), "Empty group");
    EXPECT_EQ(child<QComboBox>(tags, "edtAskGroup").currentText(), "Empty group");
    // Showing is not storing.
    EXPECT_EQ(rec->AcceptGroup, 9);
    EXPECT_EQ(rootRecord().AskGroup, 9);
    EXPECT_TRUE(host.changes.empty());

    choose(child<QComboBox>(command, "edtAlarmGroup"), "Operators");
    EXPECT_EQ(rec->AcceptGroup, 2);
    EXPECT_EQ(static_cast<int>(rec->CommandSendReaction), 7);
    EXPECT_EQ(host.changes.size(), 1u);
}

TEST_F(SystemTagPanels, EditsSurviveSavingAndReopening)
{
    for (const bool human : {false, true}) {
        SCOPED_TRACE(human ? "XML" : "binary");
        host.changes.clear();
        tags.UpdateDisplayData(host.config.fSystemTags);
        choose(child<QComboBox>(tags, "edtAskGroup"), "Operators");
        TreeNode* range = systemValueNode(host.config, "gsm_range");
        range->dataAs<TSystemValueRec>()->Options = {TTagOption::toDoNotSaveToDB};
        range->dataAs<TSystemValueRec>()->Options2 = {TTagOption2::toDoActionsAlways};
        command.UpdateDisplayData(systemCommandNode(host.config, "sync_clock"));
        choose(child<QComboBox>(command, "edtAlarmGroup"), "Empty group");
        choose(child<QComboBox>(command, "edtCommandResult"), "Send in success case");
        ASSERT_EQ(host.changes.size(), 3u);

        const QByteArray document = saveSettingsDocument(host.config, human, false).bytes;
        const auto reopened = loadConfiguration(document, human);
        EXPECT_EQ(reopened->fSystemTags->dataAs<TSystemTags>()->AskGroup, 2);
        const auto* v = systemValueNode(*reopened, "gsm_range")->dataAs<TSystemValueRec>();
        EXPECT_TRUE(v->Options.contains(TTagOption::toDoNotSaveToDB));
        EXPECT_TRUE(v->Options2.contains(TTagOption2::toDoActionsAlways));
        const auto* c = systemCommandNode(*reopened, "sync_clock")->dataAs<TSystemCommandRec>();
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
    systemCommandNode(host.config, "reboot")->dataAs<TSystemCommandRec>()->CommandSendReaction =
        static_cast<TResultSendReaction>(6);
    systemValueNode(host.config, "gsm_lon")->dataAs<TSystemValueRec>()->Options =
        TTagOptions::fromByte(0xFF);
    systemValueNode(host.config, "gsm_lat")->dataAs<TSystemValueRec>()->Options2 =
        TTagOptions2::fromByte(0x03);
    for (const bool human : {false, true}) {
        const QByteArray before = saved(host.config, human);
        for (TreeNode* node : systemTagNodes(host.config)) {
            if (node->is(TNodeType::ntSystemTags)) tags.UpdateDisplayData(node);
            if (node->is(TNodeType::ntSystemCommand)) command.UpdateDisplayData(node);
        }
        for (EditorPanel* panel : panels()) {
            panel->FillAbonentGroupsList();
            panel->UpdateDisplayData(nullptr);
        }
        EXPECT_EQ(saved(host.config, human), before);
    }
    EXPECT_TRUE(host.changes.empty());
}

}  // namespace
}  // namespace telmara
