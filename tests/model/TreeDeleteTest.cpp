/*
 * Tests the delete commands on a configuration tree. A node is refused when something outside its
 * own subtree refers to it: a bracketed reference in a message action, or a run-task action naming
 * its task alias. Removal hands back a neighbour to select and releases the removed node's unique
 * id. Only some node kinds get a confirmation question. The refusal helper turns the UserError
 * thrown by deleteNode into its message, while TryToDeleteNode only fills a list of places.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/ModelError.h"
#include "model/TreeDelete.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

// Device Pump with values Level and Flow; variable V in the variables branch.
class TreeDelete : public TreeTest {
protected:
    // Nodes come from the real add commands, so each carries its record and a registered unique
    // id.
    TreeDelete()
    {
        pump = device(firstChannel(), "Pump");
        level = value(pump, "Level");
        flow = value(pump, "Flow");
        v = variable(config.fVariables, "V");
    }

    // The message of a refused delete, or an empty text when the node was removed.
    QString refusal(TreeNode* node)
    {
        // Only UserError is caught, so any other exception still fails the test; an empty result
        // therefore means deleteNode went through.
        try {
            deleteNode(config, *node);
        } catch (const UserError& e) {
            return e.message();
        }
        return {};
    }

    TreeNode* pump;
    TreeNode* level;
    TreeNode* flow;
    TreeNode* v;
};

TEST_F(TreeDelete, ReferencesFromOutsideBlockTheTagAndItsDevice)
{
    // References match without regard to case: "[PUMP.level]" in V and "[Pump.Level]" in the task
    // both block Level.
    message(v, "level is [PUMP.level]");
    message(task("Night"), "[Pump.Level]");

    // Each place is the caption path joined by "->", followed by the reference in its stored case
    // in parentheses, one line per place.
    const QString places = "Variables->V (Pump.Level)\nScheduled tasks->Night (Pump.Level)\n";
    EXPECT_EQ(refusal(level),
              "The node \"Level\" can not be deleted because It is used in the "
              "following nodes:\n" +
                  places);
    // The device is blocked by the same places, because a reference to any tag under it counts
    // against the whole subtree.
    EXPECT_EQ(refusal(pump),
              "The node \"Pump\" can not be deleted because It is used in the "
              "following nodes:\n" +
                  places);
    // A refused delete leaves both nodes where they were.
    EXPECT_EQ(level->parent(), valuesOf(pump));
    EXPECT_EQ(pump->parent(), firstChannel());

    // Flow is not referred to.
    EXPECT_EQ(refusal(flow), "");
    // Flow is gone, so only Level is left under the values folder.
    EXPECT_EQ(captionsOf(valuesOf(pump)), QStringList({"Level"}));
}

TEST_F(TreeDelete, ReferencesFromInsideTheSubtreeDoNotCount)
{
    // Level refers to itself and to Flow, and Flow refers back to Level. For Level, only Flow's
    // reference lies outside the subtree; for Pump, both lie inside, so nothing blocks.
    message(level, "[Level] [Pump.Flow]");
    message(flow, "[Pump.Level]");

    QStringList places;
    TryToDeleteNode(config, *level, places);
    // The full path starts at the channels root caption and runs down through the channel and the
    // device's values folder.
    EXPECT_EQ(places, QStringList({"Communication channels->" + firstChannel()->caption() +
                                   "->Pump->Values->Flow (Pump.Level)"}));
    places.clear();
    TryToDeleteNode(config, *pump, places);
    EXPECT_TRUE(places.isEmpty());
    EXPECT_EQ(refusal(pump), "");
    // The device went with its whole subtree, leaving the channel empty.
    EXPECT_EQ(firstChannel()->childCount(), 0);
}

TEST_F(TreeDelete, VariablesAreNamedByTheirDeviceOrVar)
{
    // A variable under a device is referred to as Device.Name, and one in the variables branch as
    // var.Name.
    TreeNode* inDevice = variable(pump, "X");
    message(v, "[Pump.X]");
    TreeNode* y = variable(config.fVariables, "Y");
    message(level, "[var.y]");

    QStringList places;
    TryToDeleteNode(config, *inDevice, places);
    // The single place is V, whose message names Pump.X.
    EXPECT_EQ(places.size(), 1);
    places.clear();
    TryToDeleteNode(config, *y, places);
    ASSERT_EQ(places.size(), 1);
    // The reference is reported in its stored case, "VAR.Y", although the message wrote "[var.y]".
    EXPECT_TRUE(places[0].endsWith("->Level (VAR.Y)"));
}

TEST_F(TreeDelete, TasksAreBlockedByActionsThatRunThem)
{
    // Run-task actions name the task by its alias in CommandName, here "[n]" for alias "N",
    // without regard to case; the place shows the task caption.
    TreeNode* night = task("Night");
    night->dataAs<TTask>()->TaskAlias = "N";
    TSchedEventAction run;
    run.ActionType = TTaskType::tsExecuteTask;
    run.CommandName = "[n]";
    actionsOf(v).append(run);
    // The task's own action lies inside its subtree, so it does not block the task.
    actionsOf(night).append(run);  // its own actions do not count

    EXPECT_EQ(refusal(night),
              "The node \"Night\" can not be deleted because It is used in the "
              "following nodes:\nVariables->V (Night)\n");
    actionsOf(v).clear();
    EXPECT_EQ(refusal(night), "");
    // Once V's action is gone, Night is removed and the scheduler is empty.
    EXPECT_EQ(config.fScheduler->childCount(), 0);
}

TEST_F(TreeDelete, RemovalSelectsANeighbourAndFreesTheIds)
{
    // Values are Level, Flow, Third in that order; removeNode returns the previous sibling, else
    // the next one, else the parent.
    TreeNode* third = value(pump, "Third");
    const std::uint32_t id = third->dataAs<TValueRec>()->UniqueId;
    ASSERT_TRUE(config.uniqueIds().contains(id));

    // Third has Flow before it, and its id leaves the registry.
    EXPECT_EQ(removeNode(config, *third), flow);  // the previous sibling
    EXPECT_FALSE(config.uniqueIds().contains(id));
    // Level has no previous sibling, so the next one, Flow, is chosen.
    EXPECT_EQ(removeNode(config, *level), flow);                 // the next sibling
    // Flow is now alone, so its parent, the values folder, is chosen.
    EXPECT_EQ(removeNode(config, *flow), valuesOf(pump));        // the parent
    // A fixed root is not removed, and nullptr means nothing to select.
    EXPECT_EQ(removeNode(config, *config.fVariables), nullptr);  // fixed roots stay
    // The root still holds all its fixed roots, the variables branch among them.
    EXPECT_EQ(config.root().childCount(), 12);
}

TEST_F(TreeDelete, OnlyEditableKindsAreOffered)
{
    // deleteQuestion gives a kind-specific question, or empty text for folders, fixed roots and
    // system commands; canDeleteNode follows it, except for the last channel.
    TreeNode* group = valuesGroup(pump, "G");
    TreeNode* vg = variablesGroup(config.fVariables, "VG");
    TreeNode* cmd = command(pump, "Cmd");
    TreeNode* tsk = task("T");

    struct Case {
        TreeNode* node;
        QString question;
    };
    const Case cases[] = {
        {pump, "Are you sure you want to delete device \"Pump\" with all settings?"},
        {group, "Are you sure you want to delete the value group \"G\" with all the settings?"},
        {level, "Are you sure you want to delete the value \"Level\"?"},
        {cmd, "Are you sure you want to delete the command \"Cmd\"?"},
        {tsk, "Are you sure you want to delete the task \"T\"?"},
        {vg, "Are you sure you want to delete the variable group \"VG\" with all the settings?"},
        {v, "Are you sure you want to delete the variable \"V\"?"},
        {firstChannel(), "Do you really want to delete the \"" + firstChannel()->caption() +
                             "\" channel with all settings?"},
        {valuesOf(pump), ""},
        {config.fVariables, ""},
        {config.systemCommandsFolder()->firstChild(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->caption().toStdString());
        EXPECT_EQ(deleteQuestion(*c.node), c.question);
        // The only channel is not offered.
        EXPECT_EQ(canDeleteNode(*c.node), !c.question.isEmpty() && c.node != firstChannel());
    }

    // The last channel stays; one of two may go.
    TreeNode* second = telmara::addChannel(config);
    // With two channels, either one may go.
    EXPECT_TRUE(canDeleteNode(*firstChannel()));
    // Deleting the second channel selects its previous sibling, the first.
    EXPECT_EQ(deleteNode(config, *second), firstChannel());
    EXPECT_FALSE(canDeleteNode(*firstChannel()));
    // The last channel is refused: nullptr and the count stays at one.
    EXPECT_EQ(deleteNode(config, *firstChannel()), nullptr);
    EXPECT_EQ(config.fCommChannels->childCount(), 1);
}

}  // namespace
