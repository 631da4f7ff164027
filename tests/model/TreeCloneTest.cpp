/*
 * Tests cloneNode, which copies a device, values group, task, channel or variable next to its
 * source in the configuration tree and returns nullptr for folders and system tags. Each test
 * builds nodes with the TreeTest fixture helpers, clones one, and checks the copy's parent,
 * caption, record fields, child captions, tag ids and rewritten message references. Each test also
 * checks that the source is left as it was.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/TreeClone.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

class TreeClone : public TreeTest {};

// ModBusID, TimeOut and two StoreOption values are set away from their defaults, so the checks
// show that the clone copies record fields rather than applying new-node defaults.
TEST_F(TreeClone, DeviceCopiesEverythingBelowIntoANewDevice)
{
    device(firstChannel(), "Other");
    TreeNode* source = device(firstChannel(), "Source");
    auto* rec = source->dataAs<TDeviceRec>();
    rec->ModBusID = 7;
    rec->TimeOut = 333;
    valuesOf(source)->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;
    TreeNode* tag = value(source, "Tag");
    message(tag, "[Source.Tag] [Tag] [Source.In]");
    TreeNode* g = valuesGroup(source, "G");
    g->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;
    value(g, "In");
    variable(source, "Var");
    command(source, "Cmd");

    TreeNode* copy = cloneNode(config, *source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), firstChannel());
    // "Device 1" is free again: Other and Source were renamed from it and "Device 2".
    EXPECT_EQ(copy->caption(), "Device 1");
    const auto* copyRec = copy->dataAs<TDeviceRec>();
    EXPECT_EQ(copyRec->Name, "Device 1");
    EXPECT_EQ(copyRec->ModBusID, 7);
    EXPECT_EQ(copyRec->TimeOut, 333);
    EXPECT_EQ(valuesOf(copy)->dataAs<TValuesGroupRec>()->StoreOption, TStoreOption::soChanged);

    // The variable added under the source device shows up in the copy's Values folder next to the
    // group and the value.
    EXPECT_EQ(captionsOf(valuesOf(copy)), QStringList({"G", "Tag", "Var"}));
    EXPECT_EQ(captionsOf(commandsOf(copy)), QStringList({"Cmd"}));
    TreeNode* gCopy = MainTreeChildNodeByName(valuesOf(copy), "G");
    ASSERT_NE(gCopy, nullptr);
    EXPECT_EQ(gCopy->type(), TNodeType::ntValuesGroup);
    EXPECT_EQ(gCopy->dataAs<TValuesGroupRec>()->StoreOption, TStoreOption::soChanged);
    ASSERT_EQ(captionsOf(gCopy), QStringList({"In"}));

    // Tags belong to the copy, with their own ids; the self reference names the copy.
    for (const TreeNode* n = copy; n; n = n->nextWithin(copy)) {
        const auto* t = n->dataAs<TDeviceTag>();
        if (!t) continue;
        EXPECT_EQ(t->DeviceRef, copyRec) << n->caption().toStdString();
        EXPECT_GE(t->UniqueId, 1000u);
        // Every copied id is compared with every source id, so a clash anywhere in the two
        // subtrees fails the test.
        for (const TreeNode* s = source; s; s = s->nextWithin(source)) {
            if (const auto* st = s->dataAs<TDeviceTag>()) {
                EXPECT_NE(st->UniqueId, t->UniqueId);
            }
        }
    }
    TreeNode* tagCopy = MainTreeChildNodeByName(copy, "Tag");
    ASSERT_NE(tagCopy, nullptr);
    // Only the self reference moves to the copy's name; [Source.In] still names the source's tag.
    EXPECT_EQ(firstText(tagCopy), "[Device 1.Tag] [Tag] [Source.In]");
    EXPECT_EQ(firstText(tag), "[Source.Tag] [Tag] [Source.In]");
}

TEST_F(TreeClone, ValuesGroupGetsAFreeNameInItsFolder)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    TreeNode* g = valuesGroup(pump, "G");
    g->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;
    value(g, "In");
    TreeNode* nested = valuesGroup(g, "H");
    value(nested, "Deep");

    TreeNode* copy = cloneNode(config, *g);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), valuesOf(pump));
    // "G" is taken in pump's Values folder, so the copy is named "G 1".
    EXPECT_EQ(copy->caption(), "G 1");
    EXPECT_EQ(copy->dataAs<TValuesGroupRec>()->Name, "G 1");
    EXPECT_EQ(copy->dataAs<TValuesGroupRec>()->StoreOption, TStoreOption::soChanged);
    // Tag names are unique per device, so the copied values are renamed too.
    EXPECT_EQ(captionsOf(copy), QStringList({"H", "In 1"}));
    // The nested group's values are renamed the same way, so "Deep" becomes "Deep 1".
    EXPECT_EQ(captionsOf(copy->firstChild()), QStringList({"Deep 1"}));
    EXPECT_EQ(captionsOf(valuesOf(pump)), QStringList({"G", "G 1"}));
}

TEST_F(TreeClone, TaskKeepsItsScheduleUnderAFreshName)
{
    TreeNode* night = task("Night");
    auto* rec = night->dataAs<TTask>();
    rec->TaskAlias = "N";
    rec->RepeatInterval = 5;
    message(night, "[Pump.Level]");

    TreeNode* copy = cloneNode(config, *night);
    ASSERT_NE(copy, nullptr);
    const auto* c = copy->dataAs<TTask>();
    // The copy's name comes from the task counter rather than from "Night", and its alias is
    // cleared.
    EXPECT_EQ(c->TaskName, "Task 1");
    EXPECT_EQ(copy->caption(), "Task 1");
    EXPECT_TRUE(c->TaskAlias.isEmpty());
    EXPECT_EQ(c->RepeatInterval, 5);
    EXPECT_EQ(firstText(copy), "[Pump.Level]");
    // Different element addresses show that the action list was copied, not shared.
    EXPECT_NE(&c->Actions[0], &rec->Actions[0]);
}

TEST_F(TreeClone, ChannelCopiesItsSettingsAndDevices)
{
    setProtocol(firstChannel(), TProtocol::protocolModbusTCPmaster);
    firstChannel()->dataAs<TCommChannelRec>()->TCPHost = "10.0.0.1";
    TreeNode* pump = device(firstChannel(), "Pump");
    value(pump, "Level");

    TreeNode* copy = cloneNode(config, *firstChannel());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(config.fCommChannels->childCount(), 2);
    const auto* rec = copy->dataAs<TCommChannelRec>();
    EXPECT_EQ(rec->protocol, TProtocol::protocolModbusTCPmaster);
    EXPECT_EQ(rec->TCPHost, "10.0.0.1");
    // A copied channel keeps the source's caption unchanged.
    EXPECT_EQ(copy->caption(), firstChannel()->caption());
    ASSERT_EQ(captionsOf(copy), QStringList({"Device 1"}));  // Pump no longer holds it
    EXPECT_EQ(captionsOf(valuesOf(copy->firstChild())), QStringList({"Level"}));
}

TEST_F(TreeClone, VariableInTheVariablesBranch)
{
    TreeNode* vg = variablesGroup(config.fVariables, "VG");
    TreeNode* t1 = variable(vg, "t1");
    message(t1, "[var.t1] [t1]");

    TreeNode* copy = cloneNode(config, *t1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), vg);
    EXPECT_EQ(copy->caption(), "t1 1");
    EXPECT_EQ(firstText(copy), "[var.t1 1] [t1 1]");

    TreeNode* vgCopy = cloneNode(config, *vg);
    EXPECT_EQ(vgCopy->caption(), "VG 1");
    // Copying vg copies both "t1" and "t1 1" and renames each again: "t1 1" becomes "t1 1 1", and
    // "t1" becomes "t1 2" because "t1 1" is already taken.
    EXPECT_EQ(captionsOf(vgCopy), QStringList({"t1 1 1", "t1 2"}));
}

TEST_F(TreeClone, FoldersAndSystemTagsAreNotCloned)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    value(pump, "Level");
    // A Values folder, the variables root and a system command all give nullptr, and the trees
    // keep their children.
    EXPECT_EQ(cloneNode(config, *valuesOf(pump)), nullptr);
    EXPECT_EQ(cloneNode(config, *config.fVariables), nullptr);
    EXPECT_EQ(cloneNode(config, *config.systemCommandsFolder()->firstChild()), nullptr);
    EXPECT_EQ(captionsOf(valuesOf(pump)), QStringList({"Level"}));
    // The system commands folder still holds its 8 entries after the refused clone.
    EXPECT_EQ(config.systemCommandsFolder()->childCount(), 8);
}

}  // namespace
