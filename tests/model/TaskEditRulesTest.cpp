/*
 * Checks the rules behind editing a task. These cover committing its name or alias (trimming,
 * reserved words, names already in use, brackets and rewriting of references), the day-of-week
 * byte and the schedule controls mirrored to and from a TTask, which panels are enabled, and the
 * action list a task owns. The TaskNames fixture builds two tasks, and Task 2's actions refer to
 * Task 1, so every effect of commitTaskName on Task 1 shows in Task 2. The Schedule tests start
 * from newTask and check that scheduleControlsOf followed by storeScheduleControls leaves values
 * read from a file alone until the control that shows them is edited.
 */
#include <gtest/gtest.h>

#include "NameTestTree.h"
#include "QtPrinters.h"
#include "model/RecordDefaults.h"
#include "model/TaskEditRules.h"

using namespace telmara;
using telmara::testing::NameTestTree;
using Status = NameCommitOutcome::Status;

namespace {

// Casts the node's data to TTask without a check; use it only with nodes created by addTask.
TTask& taskOf(TreeNode* node)
{
    return *node->dataAs<TTask>();
}

// "Task 1" (alias "T1") is edited; "Task 2" (alias "Spare") owns actions that refer to it,
// so every rewrite (or its absence) shows there.
class TaskNames : public ::testing::Test {
protected:
    // Order matters: addMessage puts the message action at index 0 and the execute action is
    // appended after it at index 1, which is what message() and executed() read. kMessage is
    // already set here because member initialisers run before the constructor body.
    TaskNames()
    {
        task1 = t.addTask(QStringLiteral("Task 1"));
        taskOf(task1).TaskAlias = QStringLiteral("T1");
        task2 = t.addTask(QStringLiteral("Task 2"));
        taskOf(task2).TaskAlias = QStringLiteral("Spare");
        NameTestTree::addMessage(task2, kMessage);
        TSchedEventAction execute;
        execute.ActionType = TTaskType::tsExecuteTask;
        execute.CommandName = QStringLiteral("[Task 1]");
        taskOf(task2).Actions.append(execute);
    }

    // Every commit edits Task 1; Task 2 only serves as the other task for the duplicate checks and
    // as the holder of references.
    NameCommitOutcome commit(TaskNameField field, const QString& typed)
    {
        return commitTaskName(t.config, *task1, field, typed);
    }
    QString message() { return taskOf(task2).Actions[0].AlarmText; }
    QString executed() { return taskOf(task2).Actions[1].CommandName; }

    // Holds a reference by full name, one by alias, an empty bracket pair and a reference to Task
    // 2 itself, so a test can see that only the reference matching the edited field changes.
    const QString kMessage = QStringLiteral("[Task 1] [T1] [] [Task 2]");
    NameTestTree t;
    TreeNode *task1, *task2;
};

// typed is the raw field text; message is the expected refusal, which quotes the trimmed text.
struct RefusedCase {
    TaskNameField field;
    const char* typed;
    const char* message;
};

// gtest calls this overload to print a parameter in test names and failure output; only the typed
// text is shown.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class TaskNameRefused : public TaskNames, public ::testing::WithParamInterface<RefusedCase> {};

// A refusal asks the editor to restore the field and changes nothing: the name, the alias, the
// tree caption and both references in Task 2 are checked against their original values.
TEST_P(TaskNameRefused, RestoresTheFieldAndTouchesNothing)
{
    const RefusedCase& c = GetParam();
    const NameCommitOutcome outcome = commit(c.field, QString::fromUtf8(c.typed));
    EXPECT_EQ(outcome.status, Status::Refused);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    EXPECT_TRUE(outcome.restoreField);
    EXPECT_EQ(taskOf(task1).TaskName, QStringLiteral("Task 1"));
    EXPECT_EQ(taskOf(task1).TaskAlias, QStringLiteral("T1"));
    EXPECT_EQ(task1->caption(), QStringLiteral("Task 1"));
    EXPECT_EQ(message(), kMessage);
    EXPECT_EQ(executed(), QStringLiteral("[Task 1]"));
}

// Surrounding spaces must not carry a reserved word or another task's name past the checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskNameRefused,
    ::testing::Values(
        RefusedCase{TaskNameField::Name, "Run",
                    "Task name \"Run\" is reserved by the system and cannot be used"},
        RefusedCase{TaskNameField::Name, "  run ",
                    "Task name \"run\" is reserved by the system and cannot be used"},
        RefusedCase{TaskNameField::Alias, "\tSYNC_CLOCK",
                    "Task name \"SYNC_CLOCK\" is reserved by the system and cannot be used"},
        RefusedCase{TaskNameField::Alias, "updatefw ",
                    "Task name \"updatefw\" is reserved by the system and cannot be used"},
        RefusedCase{TaskNameField::Name, " Task 2 ",
                    "Task with name or alias \"Task 2\" already exists"},
        RefusedCase{TaskNameField::Name, "Spare",
                    "Task with name or alias \"Spare\" already exists"},
        RefusedCase{TaskNameField::Alias, "Task 2  ",
                    "Task with name or alias \"Task 2\" already exists"},
        RefusedCase{TaskNameField::Alias, " Spare",
                    "Task with name or alias \"Spare\" already exists"},
        // References to tasks match ignoring letter case.
        RefusedCase{TaskNameField::Name, "task 2",
                    "Task with name or alias \"task 2\" already exists"},
        RefusedCase{TaskNameField::Alias, "SPARE",
                    "Task with name or alias \"SPARE\" already exists"},
        // A bracket would end or open the "[name]" that refers to the task.
        RefusedCase{TaskNameField::Name, "Pump [on]",
                    "Task name \"Pump [on]\" must not contain square brackets"},
        RefusedCase{TaskNameField::Alias, " a]",
                    "Task name \"a]\" must not contain square brackets"}));

// stored is the text expected in the record after the typed text is trimmed.
struct AcceptedCase {
    TaskNameField field;
    const char* typed;
    const char* stored;
};

void PrintTo(const AcceptedCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class TaskNameAccepted : public TaskNames, public ::testing::WithParamInterface<AcceptedCase> {};

// restoreField is true exactly when trimming changed the text, so the editor shows what was
// stored. A name edit also updates the caption and reports captionChanged; an alias edit leaves
// the caption alone.
TEST_P(TaskNameAccepted, StoresTheTrimmedText)
{
    const AcceptedCase& c = GetParam();
    const QString typed = QString::fromUtf8(c.typed);
    const QString stored = QString::fromUtf8(c.stored);
    const NameCommitOutcome outcome = commit(c.field, typed);
    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_EQ(outcome.restoreField, typed != stored);
    const TTask& task = taskOf(task1);
    if (c.field == TaskNameField::Name) {
        EXPECT_EQ(task.TaskName, stored);
        EXPECT_EQ(task1->caption(), stored);
        EXPECT_TRUE(outcome.captionChanged);
    } else {
        EXPECT_EQ(task.TaskAlias, stored);
        EXPECT_EQ(task1->caption(), QStringLiteral("Task 1"));
        EXPECT_FALSE(outcome.captionChanged);
    }
}

// The duplicate check ignores the edited task itself, so a task may take its own alias as its
// name, its own name as its alias, or a recased form of its own name. An all-blank alias is stored
// as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskNameAccepted,
    ::testing::Values(AcceptedCase{TaskNameField::Name, "Run2", "Run2"},
                      AcceptedCase{TaskNameField::Name, "  Pump on  ", "Pump on"},
                      AcceptedCase{TaskNameField::Name, "T1", "T1"},           // its own alias
                      AcceptedCase{TaskNameField::Alias, "Task 1", "Task 1"},  // its own name
                      AcceptedCase{TaskNameField::Alias, " sender ", "sender"},
                      AcceptedCase{TaskNameField::Alias, "   ", ""},
                      AcceptedCase{TaskNameField::Name, "TASK 1", "TASK 1"},  // its own, recased
                      AcceptedCase{TaskNameField::Alias, "t1 (x)", "t1 (x)"}));

// Renaming rewrites "[Task 1]" in both the execute action and the message. Changing the alias then
// rewrites "[T1]". The empty "[]" and the reference to Task 2 never change.
TEST_F(TaskNames, RenameRewritesReferencesToTheTrimmedName)
{
    EXPECT_TRUE(commit(TaskNameField::Name, QStringLiteral(" Main ")).committed());
    EXPECT_EQ(executed(), QStringLiteral("[Main]"));
    EXPECT_EQ(message(), QStringLiteral("[Main] [T1] [] [Task 2]"));

    EXPECT_TRUE(commit(TaskNameField::Alias, QStringLiteral("Aux ")).committed());
    EXPECT_EQ(message(), QStringLiteral("[Main] [Aux] [] [Task 2]"));
}

// A cleared alias leaves "[T1]" in place, and a first alias rewrites nothing, because there is no
// old alias to search for.
TEST_F(TaskNames, ClearingOrGivingAFirstAliasRewritesNothing)
{
    EXPECT_TRUE(commit(TaskNameField::Alias, QString()).committed());
    EXPECT_EQ(message(), kMessage);
    EXPECT_TRUE(commit(TaskNameField::Alias, QStringLiteral("Aux")).committed());
    EXPECT_EQ(message(), kMessage);
    EXPECT_EQ(taskOf(task1).TaskAlias, QStringLiteral("Aux"));
}

// Blank text is Unchanged, not Refused: the stored name stays, and the field is restored to show
// it.
TEST_F(TaskNames, EmptiedNameKeepsTheStoredOne)
{
    const NameCommitOutcome outcome = commit(TaskNameField::Name, QStringLiteral("  "));
    EXPECT_EQ(outcome.status, Status::Unchanged);
    EXPECT_TRUE(outcome.restoreField);
    EXPECT_EQ(taskOf(task1).TaskName, QStringLiteral("Task 1"));
    EXPECT_EQ(message(), kMessage);
}

// The second commit trims to the stored name, so it reports Unchanged with no message and rewrites
// nothing again.
TEST_F(TaskNames, SecondCommitOfTheSameTextIsSilent)
{
    ASSERT_TRUE(commit(TaskNameField::Name, QStringLiteral("Main ")).committed());
    const NameCommitOutcome again = commit(TaskNameField::Name, QStringLiteral("Main "));
    EXPECT_EQ(again.status, Status::Unchanged);
    EXPECT_TRUE(again.message.isEmpty());
    EXPECT_EQ(executed(), QStringLiteral("[Main]"));
}

// The check trims the text and compares the whole of it in any letter case. Words that only
// contain a reserved word ("run now", "webservers") and the empty string are not reserved.
TEST(TaskReservedWords, WholeTrimmedTextInAnyCase)
{
    for (const char* word :
         {"get", "SEND", "Set", "run", "UpdateFW", "webserver", "Transliterate", " sync_clock "})
        EXPECT_TRUE(isReservedTaskWord(QString::fromUtf8(word))) << word;
    for (const char* word : {"Run2", "run now", "sync clock", "", "webservers"})
        EXPECT_FALSE(isReservedTaskWord(QString::fromUtf8(word))) << word;
}

// ---- Days and the schedule ----------------------------------------------------------------

struct DayCase {
    // Bit 0 is Monday and bit 6 is Sunday; bit 7 is not shown. For example, 0x95 has bits 0, 2, 4
    // and 7 set, which shows Monday, Wednesday and Friday.
    std::uint8_t stored;
    DayChecks shown;
    const char* summary;
};

class DayMirror : public ::testing::TestWithParam<DayCase> {};

// If the checks are unchanged, dayByteToStore returns the stored byte, high bit included;
// dayByteOf rebuilds only the seven day bits.
TEST_P(DayMirror, ByteShowsChecksAndChecksGiveTheByteBack)
{
    const DayCase& c = GetParam();
    EXPECT_EQ(dayChecksOf(c.stored), c.shown);
    EXPECT_EQ(daySummary(c.shown), QString::fromUtf8(c.summary));
    // Rebuilt from the checks, only the seven day bits remain.
    EXPECT_EQ(dayByteOf(c.shown), c.stored & 0x7F);
    // Unchanged checks keep the stored byte exactly.
    EXPECT_EQ(dayByteToStore(c.stored, c.shown), c.stored);
}

// One-letter marks, so that each row of seven day checks reads as a strip.
constexpr bool X = true;
constexpr bool o = false;

INSTANTIATE_TEST_SUITE_P(
    Cases, DayMirror,
    ::testing::Values(DayCase{255, {X, X, X, X, X, X, X}, "mon; tue; wed; thu; fri; sat; sun"},
                      DayCase{127, {X, X, X, X, X, X, X}, "mon; tue; wed; thu; fri; sat; sun"},
                      DayCase{0, {o, o, o, o, o, o, o}, "The day of the week is not selected"},
                      DayCase{0x80, {o, o, o, o, o, o, o}, "The day of the week is not selected"},
                      DayCase{0x01, {X, o, o, o, o, o, o}, "mon"},
                      DayCase{0x60, {o, o, o, o, o, X, X}, "sat; sun"},
                      DayCase{0x95, {X, o, X, o, X, o, o}, "mon; wed; fri"}));

// Clearing Monday in 255 leaves bits 1 to 6, which is 0x7E, and the high bit is dropped because
// the checks changed.
TEST(DayMirror, EditedChecksRebuildTheByte)
{
    DayChecks days = dayChecksOf(255);
    days[0] = false;
    EXPECT_EQ(dayByteToStore(255, days), 0x7E);
    days[0] = true;
    // Checked again after an edit: the same seven days, without the high bit.
    EXPECT_EQ(dayByteToStore(0x7E, days), 127);
}

// Combo positions map to record values and back. An unknown or tsNone value gives -1, so the combo
// shows no selection, and a position outside the list gives nullopt, so nothing is stored. The
// loop checks that each repeat position round-trips.
TEST(ScheduleChoices, PositionsAndStoredValues)
{
    EXPECT_EQ(startItemTexts(), (QStringList{"at specified time", "every ..."}));
    EXPECT_EQ(repeatItemTexts(), (QStringList{"secod(s)", "minute(s)", "hour(s)"}));
    EXPECT_EQ(startItemIndex(TTaskStart::tsStartAt), 0);
    EXPECT_EQ(startItemIndex(TTaskStart::tsStartEvery), 1);
    EXPECT_EQ(startItemIndex(TTaskStart::tsNone), -1);
    EXPECT_EQ(startItemIndex(static_cast<TTaskStart>(9)), -1);
    EXPECT_EQ(startTypeAt(0), TTaskStart::tsStartAt);
    EXPECT_EQ(startTypeAt(1), TTaskStart::tsStartEvery);
    EXPECT_EQ(startTypeAt(-1), std::nullopt);
    EXPECT_EQ(startTypeAt(2), std::nullopt);
    EXPECT_EQ(pageOfStartItem(0), SchedulePage::AtTime);
    EXPECT_EQ(pageOfStartItem(1), SchedulePage::Every);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(repeatItemIndex(*repeatKindAt(i)), i);
    EXPECT_EQ(repeatKindAt(2), TTaskRepeat::trEveryHour);
    EXPECT_EQ(repeatItemIndex(TTaskRepeat::trNone), -1);
    EXPECT_EQ(repeatItemIndex(static_cast<TTaskRepeat>(4)), -1);
    EXPECT_EQ(repeatKindAt(-1), std::nullopt);
    EXPECT_EQ(repeatKindAt(3), std::nullopt);
}

class Schedule : public ::testing::Test {
protected:
    // Each test gets a fresh default task from newTask.
    std::unique_ptr<TTask> task = newTask(QStringLiteral("Task 1"));
};

// A new task shows the "every ..." start, all seven days, hours as the period and a count of 1.
// Its byte is 255 but the checks rebuild to 127, so storing the unchanged controls reports no
// change and keeps 255.
TEST_F(Schedule, NewTaskShowsEveryDayAndStoringItUnchangedChangesNothing)
{
    const ScheduleControls shown = scheduleControlsOf(*task);
    EXPECT_EQ(shown.startItem, 1);
    EXPECT_EQ(shown.days, dayChecksOf(127));
    EXPECT_EQ(shown.periodItem, 2);
    EXPECT_EQ(shown.every, 1);
    EXPECT_FALSE(shown.fromSpecifiedTime);
    EXPECT_FALSE(storeScheduleControls(*task, shown));
    EXPECT_EQ(task->EveryDayOfWeek, 255);
}

// Only hours, minutes and seconds are stored, so the 999 ms are lost. Clearing Sunday gives 0x3F,
// a count of 0 is raised to 1, period item 0 stores trEverySecond, and fromSpecifiedTime stores
// spExactTime.
TEST_F(Schedule, EditsStoreAndTheOtherPageMirrorsThem)
{
    ScheduleControls edit = scheduleControlsOf(*task);
    edit.time = QTime(7, 30, 15, 999);
    EXPECT_TRUE(storeScheduleControls(*task, edit));
    EXPECT_EQ(task->StartTimeHH, 7);
    EXPECT_EQ(task->StartTimeMM, 30);
    EXPECT_EQ(task->StartTimeSS, 15);
    EXPECT_EQ(task->EveryDayOfWeek, 255);  // only the time was edited

    edit.startItem = 0;
    edit.days[6] = false;
    edit.every = 0;  // below the count's minimum
    edit.periodItem = 0;
    edit.fromSpecifiedTime = true;
    EXPECT_TRUE(storeScheduleControls(*task, edit));
    EXPECT_EQ(task->StartType, TTaskStart::tsStartAt);
    EXPECT_EQ(task->EveryDayOfWeek, 0x3F);
    EXPECT_EQ(task->RepeatInterval, 1);
    EXPECT_EQ(task->TaskRepeatKind, TTaskRepeat::trEverySecond);
    EXPECT_EQ(task->StartPoint, TStartPoint::spExactTime);

    // Both pages show the record again: the same days and the same time of day.
    const ScheduleControls mirror = scheduleControlsOf(*task);
    EXPECT_EQ(mirror.days, edit.days);
    // The shown time has no milliseconds, because the record keeps whole seconds only.
    EXPECT_EQ(mirror.time, QTime(7, 30, 15));
    EXPECT_EQ(pageOfStartItem(mirror.startItem), SchedulePage::AtTime);
}

// Values from a file that are out of range show as no selection (-1), a count of 1, a specified
// start point and a time clamped to 23:59. Storing after an edit elsewhere keeps the raw values.
// Once the time itself is edited, all three time fields are written.
TEST_F(Schedule, ValuesReadFromAFileStayUntilTheirControlIsEdited)
{
    task->StartType = TTaskStart::tsNone;
    task->TaskRepeatKind = static_cast<TTaskRepeat>(7);
    task->RepeatInterval = 0;
    task->StartPoint = static_cast<TStartPoint>(5);
    task->StartTimeHH = 30;
    task->StartTimeMM = 75;
    task->StartTimeSS = 12;

    ScheduleControls shown = scheduleControlsOf(*task);
    EXPECT_EQ(shown.startItem, -1);
    EXPECT_EQ(shown.periodItem, -1);
    EXPECT_EQ(shown.every, 1);
    EXPECT_TRUE(shown.fromSpecifiedTime);
    EXPECT_EQ(shown.time, QTime(23, 59, 12));

    shown.days[2] = false;  // an edit elsewhere stores the whole schedule
    EXPECT_TRUE(storeScheduleControls(*task, shown));
    EXPECT_EQ(task->StartType, TTaskStart::tsNone);
    EXPECT_EQ(static_cast<int>(task->TaskRepeatKind), 7);
    EXPECT_EQ(task->RepeatInterval, 0);
    EXPECT_EQ(static_cast<int>(task->StartPoint), 5);
    EXPECT_EQ(task->StartTimeHH, 30);
    EXPECT_EQ(task->StartTimeMM, 75);

    shown.time = QTime(23, 59, 13);
    EXPECT_TRUE(storeScheduleControls(*task, shown));
    EXPECT_EQ(task->StartTimeHH, 23);
    EXPECT_EQ(task->StartTimeMM, 59);
    EXPECT_EQ(task->StartTimeSS, 13);
}

// The enabling cascades: the task panel follows active, the schedule also needs onSchedule, and
// the time field needs all three flags.
TEST(TaskEnabling, ActiveThenOnScheduleThenSpecifiedTime)
{
    struct Case {
        bool active, onSchedule, fromSpecifiedTime;
        bool panel, schedule, timeField;
    };
    for (const Case& c :
         {Case{true, true, true, true, true, true}, Case{true, true, false, true, true, false},
          Case{true, false, true, true, false, false}, Case{false, true, true, false, false, false},
          Case{false, false, false, false, false, false}}) {
        const TaskEnabling e = taskEnabling(c.active, c.onSchedule, c.fromSpecifiedTime);
        EXPECT_EQ(e.taskPanel, c.panel);
        EXPECT_EQ(e.schedule, c.schedule);
        EXPECT_EQ(e.specifiedTimeField, c.timeField);
    }
}

// Setting both flags to true reports no change. Clearing both reports a change, clears IsActive
// and clears only bit 0 of the options, so 0x81 becomes 0x80 and the high bit is kept.
TEST_F(Schedule, FlagsKeepTheOtherOptionBits)
{
    task->TaskOptions = TTaskOptions::fromByte(0x81);
    EXPECT_FALSE(storeTaskFlags(*task, true, true));
    EXPECT_TRUE(storeTaskFlags(*task, false, false));
    EXPECT_FALSE(task->IsActive);
    EXPECT_EQ(task->TaskOptions.toByte(), 0x80);
}

// ---- Action panels of a task ----------------------------------------------------------------

TEST(TaskActions, FormOfTheStackFollowsTheOwner)
{
    NameTestTree t;
    TreeNode* taskNode = t.addTask(QStringLiteral("Task 1"));
    TreeNode* value = t.addValue(t.addDevice(QStringLiteral("Pump")), QStringLiteral("Level"));

    // A task's stack has an initiator, hides the leading-edge check and is enabled only while the
    // task is active. A value's stack has no initiator, shows the check and is enabled here.
    ActionStackForm form = actionStackFormFor(*taskNode);
    EXPECT_TRUE(form.hasInitiator);
    EXPECT_FALSE(form.showsLeadingEdge);
    EXPECT_FALSE(form.enabled);  // the task is not active
    taskOf(taskNode).IsActive = true;
    EXPECT_TRUE(actionStackFormFor(*taskNode).enabled);

    form = actionStackFormFor(*value);
    EXPECT_FALSE(form.hasInitiator);
    EXPECT_TRUE(form.showsLeadingEdge);
    EXPECT_TRUE(form.enabled);
}

// A new task action sends a message to a group, with no condition and no leading edge. On a task's
// form, neither choosing a type nor storing the check ever sets the leading edge. On a default
// form (a tag's panel), the type sets or clears it, and storeLeadingEdge follows the user.
TEST(TaskActions, LeadingEdgeNeverSetOnATaskAction)
{
    NameTestTree t;
    TreeNode* taskNode = t.addTask(QStringLiteral("Task 1"));
    TSchedEventAction* action = appendTaskAction(*taskNode);
    ASSERT_NE(action, nullptr);
    const auto leadingEdge = [&action] {
        return action->ExtraConditionOptions.contains(TExtraConditionOption::ecoOnlyLeadingEdge);
    };
    EXPECT_FALSE(leadingEdge());
    EXPECT_FALSE(action->UseCondition);
    EXPECT_EQ(action->ActionType, TTaskType::tsSendMessageToGroup);

    const ActionStackForm taskForm = actionStackFormFor(*taskNode);
    chooseActionTypeIn(*action, taskForm, TTaskType::tsExecCommand);
    EXPECT_EQ(action->ActionType, TTaskType::tsExecCommand);
    EXPECT_FALSE(leadingEdge());
    storeLeadingEdge(*action, taskForm, true);
    EXPECT_FALSE(leadingEdge());

    // The shown check of a tag's panel follows the type and the user.
    const ActionStackForm tagForm;
    chooseActionTypeIn(*action, tagForm, TTaskType::tsExecCommand);
    EXPECT_TRUE(leadingEdge());
    chooseActionTypeIn(*action, tagForm, TTaskType::tsSetVariable);
    EXPECT_FALSE(leadingEdge());
    storeLeadingEdge(*action, tagForm, true);
    EXPECT_TRUE(leadingEdge());
}

// Once kMaxActionsPerOwner actions exist, a further append returns null, fills the refusal text
// and leaves the list size unchanged.
TEST(TaskActions, TheFullActionListRefusesAnotherAction)
{
    NameTestTree t;
    TreeNode* taskNode = t.addTask(QStringLiteral("Task 1"));
    for (int i = 0; i < kMaxActionsPerOwner; ++i) ASSERT_NE(appendTaskAction(*taskNode), nullptr);
    QString refusal;
    EXPECT_EQ(appendTaskAction(*taskNode, &refusal), nullptr);
    EXPECT_EQ(refusal, QStringLiteral("No more than 255 actions can be added."));
    EXPECT_EQ(taskOf(taskNode).Actions.size(), kMaxActionsPerOwner);
}

// For positions 0 to 2, the combo position and the stored receivers value are the same number, in
// both directions.
TEST(TaskActions, ReceiversChoiceIsTheStoredValue)
{
    for (int i = 0; i < 3; ++i) {
        const auto receivers = receiversAt(i);
        ASSERT_TRUE(receivers.has_value());
        EXPECT_EQ(static_cast<int>(*receivers), i);
        EXPECT_EQ(receiversItemIndex(*receivers), i);
    }
    // An unknown stored value selects nothing, and nothing selected stores nothing.
    EXPECT_EQ(receiversItemIndex(static_cast<TMessageReceivers>(3)), -1);
    EXPECT_EQ(receiversItemIndex(static_cast<TMessageReceivers>(255)), -1);
    EXPECT_EQ(receiversAt(-1), std::nullopt);
    EXPECT_EQ(receiversAt(3), std::nullopt);
}

}  // namespace
