/*
 * Checks how tag and device renames rewrite bracketed references stored in actions across a
 * configuration tree. Each Rename test gets a fresh NameTestTree built in the fixture constructor,
 * adds actions with reference text, and then calls ChangeTagNameEveryWhere on the root, or
 * InitReplaceContext followed by ReplaceInActions or CopyActions. The expectations fix the rules
 * the rewrite keeps: a full "[Device.Tag]" reference matches in any node, a short "[Tag]" matches
 * only inside the branch that owns the tag, names compare ignoring letter case, and rewritten text
 * takes the spelling passed as the new name.
 */
#include <gtest/gtest.h>

#include "NameTestTree.h"
#include "model/TagReferences.h"

using namespace telmara;
using telmara::testing::NameTestTree;

namespace {

// Reads the AlarmText of the action at index action on the node, so the caller must already have
// added at least action + 1 actions (each addMessage call adds one).
QString text(TreeNode* node, int action = 0)
{
    return NameTestTree::actionsOf(node)[action].AlarmText;
}

// Pump holds Level and Flow and Tank holds its own Level, so a short "[Level]" means a different
// tag depending on which device owns the action; t1 and t3 live in the variables branch and Night
// is a task.
class Rename : public ::testing::Test {
protected:
    Rename()
    {
        pump = t.addDevice(QStringLiteral("Pump"));
        tank = t.addDevice(QStringLiteral("Tank"));
        level = t.addValue(pump, QStringLiteral("Level"));
        flow = t.addValue(pump, QStringLiteral("Flow"));
        tankLevel = t.addValue(tank, QStringLiteral("Level"));
        variable = t.addVariable(t.config.fVariables, QStringLiteral("t1"));
        other = t.addVariable(t.config.fVariables, QStringLiteral("t3"));
        task = t.addTask(QStringLiteral("Night"));
    }

    NameTestTree t;
    TreeNode *pump, *tank, *level, *flow, *tankLevel, *variable, *other, *task;
};

// Flow sits in Pump, so its short "[Level]" means Pump.Level and is rewritten, while
// "[Pump.Levels]" names another tag because the whole name must match. Tank's short "[Level]" is
// Tank.Level and stays; the full "[pump.LEVEL]" is rewritten in any case spelling.
TEST_F(Rename, ValueRewritesFullReferencesEverywhereAndShortOnesInItsDevice)
{
    NameTestTree::addMessage(flow, QStringLiteral("[Level] [PUMP.level] [Pump.Levels]"));
    NameTestTree::addMessage(tankLevel, QStringLiteral("[Level] [pump.LEVEL]"));
    NameTestTree::addMessage(other, QStringLiteral("x[Pump.Level]y[Level]"));

    // Same old and new device name: only the tag part changes. The null last argument means
    // references are rewritten instead of only being listed.
    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("Level"), QStringLiteral("Height"),
                            QStringLiteral("Pump"), QStringLiteral("Pump"), nullptr);

    EXPECT_EQ(text(flow), QStringLiteral("[Height] [Pump.Height] [Pump.Levels]"));
    EXPECT_EQ(text(tankLevel), QStringLiteral("[Level] [Pump.Height]"));
    EXPECT_EQ(text(other), QStringLiteral("x[Pump.Height]y[Level]"));
}

// Empty tag names mean only the device part is renamed, so short references, which carry no
// device, never change here; "[Pumps.x]" is another device because the match is on the whole
// device name.
TEST_F(Rename, DeviceRewritesEveryFullReferenceAndNoShortOne)
{
    NameTestTree::addMessage(flow, QStringLiteral("[Level] [Pump.Level] [pump.Flow]"));
    NameTestTree::addMessage(task, QStringLiteral("[PUMP.x] [Pumps.x]"));

    ChangeTagNameEveryWhere(t.config.root(), {}, {}, QStringLiteral("Pump"),
                            QStringLiteral("Tank 2"), nullptr);

    EXPECT_EQ(text(flow), QStringLiteral("[Level] [Tank 2.Level] [Tank 2.Flow]"));
    EXPECT_EQ(text(task), QStringLiteral("[Tank 2.x] [Pumps.x]"));
}

// In t3, which is in the variables branch, the short "[t1]" is the variable and is rewritten. In
// Flow, which is under Pump, "[t1]" would be a tag of Pump, so only its full "var." form changes.
TEST_F(Rename, VariableRewritesShortFormOnlyInTheVariablesBranch)
{
    NameTestTree::addMessage(other, QStringLiteral("[t1] [VAR.T1]"));
    NameTestTree::addMessage(flow, QStringLiteral("[t1] [var.t1]"));

    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("t1"), QStringLiteral("t2"),
                            QStringLiteral("var"), QStringLiteral("var"), nullptr);

    EXPECT_EQ(text(other), QStringLiteral("[t2] [var.t2]"));
    EXPECT_EQ(text(flow), QStringLiteral("[t1] [var.t2]"));
}

// A CommandName is rewritten only when it is exactly one bracketed task name. "[NIGHT]" matches in
// spite of its letter case; "[Night] now" has trailing text and stays.
TEST_F(Rename, TaskRewritesExecuteTaskReferencesWhole)
{
    TSchedEventAction run;
    run.ActionType = TTaskType::tsExecuteTask;
    run.CommandName = QStringLiteral("[NIGHT]");
    NameTestTree::actionsOf(flow).append(run);
    run.CommandName = QStringLiteral("[Night] now");
    NameTestTree::actionsOf(flow).append(run);

    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("Night"), QStringLiteral("Day"), {},
                            {}, nullptr);

    EXPECT_EQ(NameTestTree::actionsOf(flow)[0].CommandName, QStringLiteral("[Day]"));
    EXPECT_EQ(NameTestTree::actionsOf(flow)[1].CommandName, QStringLiteral("[Night] now"));
}

// Case folding is not limited to ASCII: upper-case and mixed-case Cyrillic spellings match and are
// replaced with the new spelling.
TEST_F(Rename, CyrillicNamesMatchInAnyLetterCase)
{
    auto* nasos = t.addDevice(QStringLiteral("Насос"));
    auto* uroven = t.addValue(nasos, QStringLiteral("Уровень"));
    NameTestTree::addMessage(uroven, QStringLiteral("[уровень] [НАСОС.уРОВЕНЬ]"));
    NameTestTree::addMessage(other, QStringLiteral("[насос.Уровень]"));

    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("Уровень"), QStringLiteral("Высота"),
                            QStringLiteral("Насос"), QStringLiteral("Насос"), nullptr);

    EXPECT_EQ(text(uroven), QStringLiteral("[Высота] [Насос.Высота]"));
    EXPECT_EQ(text(other), QStringLiteral("[Насос.Высота]"));
}

// ReplaceInActions returns the number of fields it rewrote, here 6: WhatToCompare,
// CompareWithVal1, CompareWithVal2 (Comparation 6 uses a second operand), WhatToCompare2, TagToSet
// and ValueToSet. CompareWithVal4 is skipped because Comparation2 0 takes one operand, and
// AlarmText is skipped because the action does not send a message.
TEST_F(Rename, ConditionsAndEveryActionFieldAreRewritten)
{
    TSchedEventAction a;
    a.UseCondition = true;
    a.WhatToCompare = QStringLiteral("[Pump.Level]");
    a.Comparation = 6;  // a range: second operand used
    a.CompareWithVal1 = QStringLiteral("[Pump.Level]");
    a.CompareWithVal2 = QStringLiteral("[Pump.Level]");
    a.SecondCondition = 1;
    a.WhatToCompare2 = QStringLiteral("[Pump.Level]");
    a.Comparation2 = 0;  // single operand: the second one is left alone
    a.CompareWithVal4 = QStringLiteral("[Pump.Level]");
    a.ActionType = TTaskType::tsSetVariable;
    a.TagToSet = QStringLiteral("[Pump.Level]");
    a.ValueToSet = QStringLiteral("[Pump.Level]+1");
    a.AlarmText = QStringLiteral("[Pump.Level]");  // not a message action
    NameTestTree::actionsOf(other).append(a);

    // The context is prepared once and then drives ReplaceInActions directly on one action list,
    // without walking the tree.
    TreplaceTagContext ctx;
    InitReplaceContext(ctx, QStringLiteral("Level"), QStringLiteral("H"), QStringLiteral("Pump"),
                       QStringLiteral("Pump"), {});
    EXPECT_EQ(ReplaceInActions(NameTestTree::actionsOf(other), ctx), 6);
    const auto& r = NameTestTree::actionsOf(other)[0];
    EXPECT_EQ(r.CompareWithVal2, QStringLiteral("[Pump.H]"));
    EXPECT_EQ(r.ValueToSet, QStringLiteral("[Pump.H]+1"));
    EXPECT_EQ(r.CompareWithVal4, QStringLiteral("[Pump.Level]"));
    EXPECT_EQ(r.AlarmText, QStringLiteral("[Pump.Level]"));
}

// With equal old and new names and a places list, nothing is rewritten; the walk only records each
// referring node as "Branch->node (Device.Tag)". Passing pump's data skips the Pump subtree, so
// the references in Flow and in Level itself are not listed.
TEST_F(Rename, EqualNamesOnlyCollectThePlacesOutsideTheSkippedSubtree)
{
    NameTestTree::addMessage(other, QStringLiteral("[Pump.Level]"));
    NameTestTree::addMessage(flow, QStringLiteral("[Level]"));   // inside the skipped device
    NameTestTree::addMessage(level, QStringLiteral("[Level]"));  // references itself

    QStringList places;
    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("Level"), QStringLiteral("Level"),
                            QStringLiteral("Pump"), QStringLiteral("Pump"), &places, pump->data());

    EXPECT_EQ(places, QStringList{QStringLiteral("Variables->t3 (Pump.Level)")});
    EXPECT_EQ(text(other), QStringLiteral("[Pump.Level]"));
}

// The pin's short "[Input4]" resolves against its socket, named gpio, and the full "[GPIO.Input4]"
// is rewritten with the new spelling "gpio".
TEST_F(Rename, PinActionsUseTheSocketAsContext)
{
    TreeNode* pin = t.useKa50InputPin(0);
    NameTestTree::addMessage(pin, QStringLiteral("[Input4] [GPIO.Input4]"));

    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("Input4"), QStringLiteral("Door"),
                            QStringLiteral("gpio"), QStringLiteral("gpio"), nullptr);

    EXPECT_EQ(text(pin), QStringLiteral("[Door] [gpio.Door]"));
}

// CopyActions appends a rewritten copy to target and leaves source as it was. The copy's form
// pointer is cleared, so a copy never shares a panel with its source. The short "[Tag]" in the
// copy stays as it is.
TEST(CopyActions, CopiesDeeplyAndRewritesTheCopyOnly)
{
    SchedEventActions source;
    TSchedEventAction a;
    a.ActionType = TTaskType::tsSendMessageToGroup;
    a.AlarmText = QStringLiteral("[Source.Tag] [Tag]");
    int panel = 0;
    a.form = &panel;
    source.append(a);
    // Points the stored element at panel again, so the check on the copy does not depend on
    // whether append kept the pointer.
    source[0].form = &panel;

    TreplaceTagContext ctx;
    InitReplaceContext(ctx, QStringLiteral("Tag"), QStringLiteral("Tag 1"),
                       QStringLiteral("Source"), QStringLiteral("Device 3"), {});
    SchedEventActions target;
    CopyActions(source, target, ctx);

    ASSERT_EQ(target.size(), 1);
    EXPECT_EQ(target[0].AlarmText, QStringLiteral("[Device 3.Tag 1] [Tag]"));
    EXPECT_EQ(target[0].form, nullptr);
    EXPECT_EQ(source[0].AlarmText, QStringLiteral("[Source.Tag] [Tag]"));
    EXPECT_NE(&target[0], &source[0]);
}

}  // namespace

namespace {

// The pin passed as the last argument is skipped, so its own "[Input4]" is not listed. t3 gives a
// single entry even though its text holds the reference twice, the second time after a doubled
// opening bracket.
TEST_F(Rename, APinSkippedByItsNodeDoesNotCountItsOwnReference)
{
    TreeNode* pin = t.useKa50InputPin(0);
    NameTestTree::addMessage(pin, QStringLiteral("[Input4]"));
    NameTestTree::addMessage(other, QStringLiteral("[gpio.Input4] [[gpio.Input4]"));

    QStringList places;
    ChangeTagNameEveryWhere(t.config.root(), QStringLiteral("Input4"), QStringLiteral("Input4"),
                            QStringLiteral("gpio"), QStringLiteral("gpio"), &places, nullptr, pin);

    EXPECT_EQ(places, QStringList{QStringLiteral("Variables->t3 (gpio.Input4)")});
}

}  // namespace
