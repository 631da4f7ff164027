/*
 * Tests the scheduler task editor panel. The fixture adds two tasks to the host configuration and
 * drives the panel's child widgets by object name, emitting the signals Qt sends only on user
 * input. The tests check how the task record and the host's change lists respond: the schedule
 * round trip through a saved and reopened configuration, and that showing a task stores nothing.
 * They also cover greying inactive tasks, refused names and renames that rewrite execute-task
 * references. Some tests use real mouse and key input through helpers, and a last test walks a
 * whole sample configuration in the main window and compares the saved documents.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "PersonTyping.h"
#include "SampleWalk.h"
#include "model/QtPrinters.h"
#include "model/SampleConfiguration.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/actions/TfrmSchedEventAction.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/tasks/DayChoiceBox.h"
#include "ui/editors/tasks/TfrmSchedulerTask.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

class SchedulerTaskPanel : public test::ModbusTagFixture {
protected:
    SchedulerTaskPanel()
    {
        // Both tasks are new, so each starts with every day of the week set (255); the rename
        // tests rely on task2 existing as "Task 2".
        task1 = addTask(host.config);
        task2 = addTask(host.config);
        panel.resize(800, 700);
        panel.show();
    }

    // Record of a task node; static because it reads only the node.
    static TTask& rec(TreeNode* node) { return *node->dataAs<TTask>(); }
    template <typename T>
    T* w(const char* name)
    {
        // Missing widgets are reported by name, and the null pointer is still returned.
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void choose(const char* comboName, int index)
    {
        auto* combo = w<QComboBox>(comboName);
        combo->setCurrentIndex(index);
        // Needed because setCurrentIndex does not emit activated, the signal the panel takes as
        // the user's choice.
        Q_EMIT combo->activated(index);
    }
    // The user types into a name field and leaves it.
    void typeName(const char* field, const QString& text)
    {
        auto* edit = w<QLineEdit>(field);
        edit->setText(text);
        // Marks the text as typed by the user; name commits ignore fields that are not modified.
        edit->setModified(true);
        // Leaving the field is what makes the panel check and store the name.
        Q_EMIT edit->editingFinished();
    }

    TreeNode* task1;
    TreeNode* task2;
    TfrmSchedulerTask panel{host};
};

TEST_F(SchedulerTaskPanel, EditedScheduleSurvivesSavingAndReopening)
{
    panel.UpdateDisplayData(task1);
    // A new task has all bits of the day mask set.
    ASSERT_EQ(rec(task1).EveryDayOfWeek, 255);
    choose("cbStart", 0);
    EXPECT_EQ(rec(task1).StartType, TTaskStart::tsStartAt);
    // Only the time changed so far: the new task's 255 is kept as it is.
    w<QTimeEdit>("edtTime")->setTime(QTime(7, 30, 15));
    EXPECT_EQ(rec(task1).EveryDayOfWeek, 255);
    // Both time fields show the same stored start time.
    EXPECT_EQ(w<QTimeEdit>("edtEveryTime")->time(), QTime(7, 30, 15));

    // Day 6 is Sunday. Once a day is clicked, the mask is rebuilt from the seven day choices.
    w<DayChoiceBox>("daysAtTime")->dayAction(6)->trigger();  // Sunday off
    // 0x3F, not 0xBF: because the mask is rebuilt, the eighth bit of 255 is dropped along with
    // Sunday.
    EXPECT_EQ(rec(task1).EveryDayOfWeek, 0x3F);
    EXPECT_FALSE(w<DayChoiceBox>("daysEvery")->days()[6]);
    EXPECT_EQ(w<DayChoiceBox>("daysEvery")->text(), "mon; tue; wed; thu; fri; sat");

    auto* every = w<Int64SpinBox>("edtEvery");
    every->setValue(4);
    // A step commits the value, so 4 becomes the stored 5 checked after reopening.
    every->stepBy(1);
    // Index 1 of the period list is stored as trEveryMinute.
    choose("cbPeriod", 1);
    w<QRadioButton>("rbSpecifiedTime")->click();
    auto* groups = w<RecipientGroupCombo>("cbReceiveFrom");
    ASSERT_GT(groups->count(), 0);
    // Picks the last group and emits activated itself, because only activated counts as a choice.
    groups->setCurrentIndex(groups->count() - 1);
    Q_EMIT groups->activated(groups->count() - 1);
    const int chosenGroup = groups->groupId(-1);
    // Unchecking "on schedule" clears toExecuteScheduled, and the start type combo is then greyed.
    w<QCheckBox>("chkOnSchedule")->click();
    EXPECT_FALSE(w<QComboBox>("cbStart")->isEnabled());

    const auto config = reopened();
    // The reopened tree has new nodes, so the task is found again by its caption.
    const TreeNode* node = test::findNode(config->root(), [](const TreeNode& n) {
        return n.is(TNodeType::ntTask) && n.caption() == "Task 1";
    });
    ASSERT_NE(node, nullptr);
    const TTask& t = *node->dataAs<TTask>();
    EXPECT_EQ(t.StartType, TTaskStart::tsStartAt);
    EXPECT_EQ(t.EveryDayOfWeek, 0x3F);
    EXPECT_EQ(std::tuple(t.StartTimeHH, t.StartTimeMM, t.StartTimeSS), std::tuple(7, 30, 15));
    EXPECT_EQ(t.RepeatInterval, 5);
    EXPECT_EQ(t.TaskRepeatKind, TTaskRepeat::trEveryMinute);
    EXPECT_EQ(t.StartPoint, TStartPoint::spExactTime);
    EXPECT_EQ(t.ReceiveFromGroup, chosenGroup);
    EXPECT_FALSE(t.TaskOptions.contains(TTaskOption::toExecuteScheduled));
    EXPECT_TRUE(t.IsActive);
}

TEST_F(SchedulerTaskPanel, ShowingStoresNothingAndOddStoredValuesSurviveOtherEdits)
{
    // Odd stored values: an interval of 0 and no repeat kind.
    rec(task1).RepeatInterval = 0;
    rec(task1).TaskRepeatKind = TTaskRepeat::trNone;
    const QByteArray before = savedBytes();
    panel.UpdateDisplayData(task1);
    panel.UpdateDisplayData(task2);
    panel.UpdateDisplayData(task1);
    // Committing a name field the user never touched must store nothing.
    panel.FinishEnteringName();
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes(), before);

    // A group id no group has (saving would repair it) is not the user's choice either.
    rec(task1).ReceiveFromGroup = 9999;
    panel.UpdateDisplayData(task1);
    // An id that no group has shows no entry at all rather than a fallback group.
    EXPECT_EQ(w<RecipientGroupCombo>("cbReceiveFrom")->currentIndex(), -1);
    w<QTimeEdit>("edtEveryTime")->setTime(QTime(1, 2, 3));
    // A single edit stores one change, and the odd interval, kind, group id and full day mask all
    // stay as loaded.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({task1}));
    EXPECT_EQ(rec(task1).RepeatInterval, 0);
    EXPECT_EQ(rec(task1).TaskRepeatKind, TTaskRepeat::trNone);
    EXPECT_EQ(rec(task1).ReceiveFromGroup, 9999);
    EXPECT_EQ(rec(task1).EveryDayOfWeek, 255);
    // Editing the "every" time also updates the start-at time field, since both show one stored
    // time.
    EXPECT_EQ(w<QTimeEdit>("edtTime")->time(), QTime(1, 2, 3));
}

TEST_F(SchedulerTaskPanel, InactiveTaskGreysItsPanelAndActions)
{
    panel.UpdateDisplayData(task1);
    auto* add = w<QPushButton>("btnAddEvent");
    // Adds one event action, shown as the first panel in the action stack.
    add->click();
    ASSERT_EQ(w<ActionStack>("actions")->panelCount(), 1);
    TfrmSchedEventAction* action = w<ActionStack>("actions")->panel(0);
    EXPECT_TRUE(action->findChild<QCheckBox*>("chkLeadingEdge")->isHidden());
    EXPECT_TRUE(action->findChild<QComboBox*>("cbReceivers")->isEnabled());
    // For a new action the condition group starts disabled.
    EXPECT_FALSE(action->findChild<QWidget*>("conditionBox")->isEnabled());

    w<QCheckBox>("chkActive")->click();
    EXPECT_FALSE(rec(task1).IsActive);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(add->isEnabled());
    // The name stays editable on an inactive task; the next test renames one.
    EXPECT_TRUE(w<QLineEdit>("edtName")->isEnabled());  // still renamed
    EXPECT_FALSE(w<QComboBox>("cbStart")->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("chkActive")->isEnabled());

    // Shown again inactive, then activated: the condition group stays off as its panel says.
    panel.UpdateDisplayData(task1);
    // After reloading an inactive task its action panels are created disabled.
    EXPECT_FALSE(w<ActionStack>("actions")->panel(0)->isEnabled());
    w<QCheckBox>("chkActive")->click();
    // The panel pointer is fetched again after the reload instead of reusing the earlier one.
    action = w<ActionStack>("actions")->panel(0);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(action->findChild<QWidget*>("conditionBox")->isEnabled());
    // Three stored changes: adding the action, deactivating and activating.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({task1, task1, task1}));
}

TEST_F(SchedulerTaskPanel, AnInactiveTaskCanBeRenamed)
{
    rec(task1).IsActive = false;
    panel.UpdateDisplayData(task1);
    test::clickAndType(w<QLineEdit>("edtName"), QStringLiteral("Night"));
    test::clickAndType(w<QLineEdit>("edtAlias"), QStringLiteral("nt"));
    // Commits the fields as the save shortcut does, since no focus change happens here.
    panel.FinishEnteringName();  // as the save shortcut does
    EXPECT_EQ(rec(task1).TaskName, "Night");
    EXPECT_EQ(rec(task1).TaskAlias, "nt");
    EXPECT_FALSE(rec(task1).IsActive);
}

// A time typed in one go after a click on its hours keeps them, in either time field; the
// ":" typed after two digits does not skip a section.
TEST_F(SchedulerTaskPanel, ATimeTypedInOneGoIsStoredAsTyped)
{
    panel.UpdateDisplayData(task1);
    choose("cbStart", 0);
    auto* time = w<QTimeEdit>("edtTime");
    // A click 5 pixels from the left edge lands in the hours section.
    test::clickInto(time, QPoint(5, time->height() / 2));
    QTest::keyClicks(time, QStringLiteral("07:30:15"));
    // Clicking another field moves the focus away, which makes the panel store the time.
    test::clickInto(w<QLineEdit>("edtAlias"));  // the person moves on
    const TTask& t = rec(task1);
    EXPECT_EQ(std::tuple(t.StartTimeHH, t.StartTimeMM, t.StartTimeSS), std::tuple(7, 30, 15));

    // Index 1 switches to the "every" page, where the time field takes effect only after choosing
    // a specified time.
    choose("cbStart", 1);
    test::clickInto(w<QRadioButton>("rbSpecifiedTime"));
    auto* everyTime = w<QTimeEdit>("edtEveryTime");
    test::clickInto(everyTime, QPoint(5, everyTime->height() / 2));
    QTest::keyClicks(everyTime, QStringLiteral("9:05:30"));
    test::clickInto(w<QLineEdit>("edtAlias"));
    // Reads through the same reference t, because both fields write the one stored start time.
    EXPECT_EQ(std::tuple(t.StartTimeHH, t.StartTimeMM, t.StartTimeSS), std::tuple(9, 5, 30));
    EXPECT_EQ(time->time(), QTime(9, 5, 30));
}

// The day list stays open while the person clicks one day after another.
TEST_F(SchedulerTaskPanel, TheDayListStaysOpenWhileDaysAreClicked)
{
    panel.UpdateDisplayData(task1);  // every day, on the "every ..." page
    auto* days = w<DayChoiceBox>("daysEvery");
    // The window must be active for the click to open the day menu.
    test::activate(days);
    QMenu* menu = days->menu();
    QList<bool> openAfterClicks;
    // The list runs its own event loop once open; the clicks come from inside it.
    QTimer::singleShot(0, menu, [&] {
        for (int day : {0, 2}) {
            // Stops if a click closed the menu; the recorded list would then be shorter than
            // expected.
            if (!menu->isVisible()) break;
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(days->dayAction(day)).center());
            openAfterClicks << menu->isVisible();
        }
        // Closing the menu ends its loop so that mouseClick below returns.
        menu->close();
    });
    QTest::mouseClick(days, Qt::LeftButton);
    EXPECT_EQ(openAfterClicks, QList<bool>({true, true}));
    // Days 0 and 2 (Monday, Wednesday) are cleared from the seven day bits: 0x7F & ~0x01 & ~0x04
    // is 0x7A.
    EXPECT_EQ(rec(task1).EveryDayOfWeek, 0x7F & ~0x01 & ~0x04);
    EXPECT_EQ(days->text(), "tue; thu; fri; sat; sun");
}

TEST_F(SchedulerTaskPanel, RefusedNamesComeBackWithTheMessage)
{
    // task2 gets an alias, so typing it for task1 must be refused as a duplicate.
    rec(task2).TaskAlias = QStringLiteral("Backup");
    panel.UpdateDisplayData(task1);
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    for (const Case& c :
         {Case{"edtName", " Run", "Task name \"Run\" is reserved by the system and cannot be used"},
          Case{"edtAlias", "SYNC_CLOCK",
               "Task name \"SYNC_CLOCK\" is reserved by the system and cannot be used"},
          Case{"edtAlias", "Task 2", "Task with name or alias \"Task 2\" already exists"},
          Case{"edtName", "Backup ", "Task with name or alias \"Backup\" already exists"}}) {
        // A fresh driver per case, so each case sees exactly one message box.
        test::ModalDriver modals;
        modals.answerMessageBox(QMessageBox::Ok);
        typeName(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(modals.texts(), QStringList({QString::fromUtf8(c.message)})) << c.typed;
        // After each refusal both fields show the stored values again: name "Task 1" and an empty
        // alias.
        EXPECT_EQ(w<QLineEdit>("edtName")->text(), "Task 1");
        EXPECT_EQ(w<QLineEdit>("edtAlias")->text(), "");
    }
    EXPECT_TRUE(host.changes.empty());

    // A task's own name is accepted as its alias; only other tasks' names and aliases clash.
    typeName("edtAlias", QStringLiteral("Task 1"));  // its own name is fine as an alias
    typeName("edtName", QStringLiteral("Run2"));
    EXPECT_EQ(rec(task1).TaskAlias, "Task 1");
    EXPECT_EQ(rec(task1).TaskName, "Run2");
    EXPECT_EQ(task1->caption(), "Run2");
    // Only the name changes the tree caption; the alias and name each count as one stored change.
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>({task1}));
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({task1, task1}));
}

TEST_F(SchedulerTaskPanel, RenameKeepsExecuteTaskReferencesRight)
{
    // Task 2 executes Task 1; Task 1 executes itself (its own panel shows the new name).
    for (TreeNode* owner : {task1, task2}) {
        TSchedEventAction execute;
        execute.ActionType = TTaskType::tsExecuteTask;
        // An execute-task reference names the task in square brackets.
        execute.CommandName = QStringLiteral("[Task 1]");
        rec(owner).Actions.append(execute);
    }
    panel.UpdateDisplayData(task1);
    typeName("edtName", QStringLiteral("  Pump night "));
    // The field shows the trimmed name that is stored.
    EXPECT_EQ(w<QLineEdit>("edtName")->text(), "Pump night");
    EXPECT_EQ(rec(task2).Actions[0].CommandName, "[Pump night]");
    EXPECT_EQ(rec(task1).Actions[0].CommandName, "[Pump night]");
    EXPECT_EQ(
        w<ActionStack>("actions")->panel(0)->findChild<TagPickerEdit*>("edtCommandName")->text(),
        "[Pump night]");

    // Clearing the name refuses nothing and renames nothing: the stored name comes back.
    typeName("edtName", QStringLiteral("  "));
    EXPECT_EQ(w<QLineEdit>("edtName")->text(), "Pump night");
    EXPECT_EQ(rec(task2).Actions[0].CommandName, "[Pump night]");

    const auto config = reopened();
    const TreeNode* other = test::findNode(config->root(), [](const TreeNode& n) {
        return n.is(TNodeType::ntTask) && n.caption() == "Task 2";
    });
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->dataAs<TTask>()->Actions[0].CommandName, "[Pump night]");
}

// Walking through every node of a sample in the window, tasks shown by this editor, changes
// nothing: the saved document stays the same.
TEST(SchedulerTaskPanelInWindow, SelectingNodesOneAfterAnotherChangesNothing)
{
    const auto isTask = [](const TreeNode& n) { return n.is(TNodeType::ntTask); };
    // Every node is selected and only tasks are counted, so at least one task must have been shown
    // by this editor.
    const test::SampleWalk walk = test::walkSampleInWindow(
        SampleSize{2, 4, 2, 2}, [](const TreeNode&) { return true; }, isTask);
    ASSERT_TRUE(walk.opened);
    EXPECT_GT(walk.shown, 0);
    ASSERT_TRUE(walk.saved);
    // The two documents are compared with their save time removed by the walk helper.
    EXPECT_EQ(walk.after, walk.before);
    EXPECT_TRUE(walk.unexpectedModals.isEmpty()) << walk.unexpectedModals.join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
