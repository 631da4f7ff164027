#pragma once
// Rules of the scheduler-task editor below its widgets: the checks and commit of a task's
// name and alias, the conversions between the task record and the schedule controls (start
// choice, the two day boxes and the two time fields that mirror each other, repeat count and
// period, count-from choice), and the form the task gives its action panels.

#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>

#include "Actions.h"
#include "Enums.h"
#include "TagNameCommit.h"

namespace telmara {

class Configuration;
class TreeNode;
struct TTask;

// ---- Name and alias ----------------------------------------------------------------------

// True when the trimmed `text` is one of the words the modem's commands use ("get", "send",
// "run", ...), in any letter case.
bool isReservedTaskWord(const QString& text);

enum class TaskNameField { Name, Alias };

// Commits the typed name or alias of the task of `taskNode`. The text is trimmed first; the
// trimmed text is checked (reserved words, square brackets, then the names and aliases of
// the other tasks, ignoring letter case), references are renamed from the stored text to it
// (never from or to an empty text), it is stored, and for the name it becomes the node's
// caption. An emptied name is not stored
// (the field gets the stored name back); an emptied alias is stored.
NameCommitOutcome commitTaskName(Configuration& config, TreeNode& taskNode, TaskNameField field,
                                 const QString& typed);

// ---- Schedule ------------------------------------------------------------------------------

// The seven day checks, Monday first, as both day boxes show them.
using DayChecks = std::array<bool, 7>;

// The checks that a stored day byte shows: bit 0 Monday ... bit 6 Sunday; higher bits show
// nothing (a new task's 255 shows every day).
DayChecks dayChecksOf(std::uint8_t dayByte);
// The day byte rebuilt from the checks of a day box (bits 7 and up clear).
std::uint8_t dayByteOf(const DayChecks& checks);
// The byte to store for the checks of the day box the user sees: the stored byte itself while
// it shows those very checks (255 stays 255 when only the time changes), else the rebuilt one.
std::uint8_t dayByteToStore(std::uint8_t stored, const DayChecks& checks);

// "Monday" ... "Sunday", and their short forms "mon" ... "sun".
QStringList dayTexts();
QStringList shortDayTexts();
// What the closed day box reads: the short forms of the checked days joined by "; ", or "The
// day of the week is not selected".
QString daySummary(const DayChecks& checks);

// The start choice: "at specified time" (1), "every ..." (2); the position selects the page.
QStringList startItemTexts();
int startItemIndex(TTaskStart start);  // -1 for a start type that is not offered
std::optional<TTaskStart> startTypeAt(int index);

// The period choice: "secod(s)" (1), "minute(s)" (2), "hour(s)" (3).
QStringList repeatItemTexts();
int repeatItemIndex(TTaskRepeat repeat);  // -1 for a period that is not offered
std::optional<TTaskRepeat> repeatKindAt(int index);

// The two pages of the schedule; the visible one follows the start choice.
enum class SchedulePage { AtTime, Every };
SchedulePage pageOfStartItem(int startItem);

// The time of day both time fields show for a stored start time; parts out of their range
// (from a file) show as the highest value the field takes.
QTime startTimeOf(const TTask& task);

// What the schedule controls hold. Shown on both pages for a task; when the user changes any
// control, the visible page's day box and time field are its source, and the other page
// then shows the record again (the mirror).
struct ScheduleControls {
    int startItem = -1;  // position in the start choice; -1 for none
    DayChecks days{};    // the day box
    QTime time{0, 0};    // the time field (milliseconds are not stored)
    std::int64_t every = 1;
    int periodItem = -1;             // position in the period choice; -1 for none
    bool fromSpecifiedTime = false;  // " count from " is "specified time"
};

// The controls for a task's record.
ScheduleControls scheduleControlsOf(const TTask& task);

// Writes the controls into the task. A field whose control still shows the stored value is
// kept exactly (a day byte 255, a count of 0 or an unknown period read from a file stay as
// they are); a choice with nothing selected writes nothing. Returns true when the record
// changed.
bool storeScheduleControls(TTask& task, const ScheduleControls& controls);

// Which parts of the task panel are enabled: everything but the names only while the task is
// active (an inactive task can still be renamed); the start choice and both schedule pages
// only while it also runs on schedule; the time after "specified time" only while that
// choice is selected.
struct TaskEnabling {
    bool taskPanel = false;
    bool schedule = false;
    bool specifiedTimeField = false;
};
TaskEnabling taskEnabling(bool active, bool onSchedule, bool fromSpecifiedTime);

// "Task is active" and "Execute on schedule" into the record; other option bits are kept.
// Returns true when the record changed.
bool storeTaskFlags(TTask& task, bool active, bool onSchedule);

// ---- Action panels of a task ---------------------------------------------------------------

// How an owner's action panels are built.
struct ActionStackForm {
    bool hasInitiator = false;     // the receivers choice is enabled (a message can start it)
    bool showsLeadingEdge = true;  // "Leading edge only" is shown
    bool enabled = true;           // the panels are enabled
};
// Tasks: initiator choice enabled, "Leading edge only" hidden, panels enabled only while the
// task is active. Every other owner: the receivers choice greyed, the check shown, enabled.
ActionStackForm actionStackFormFor(const TreeNode& owner);

// The receivers choice: the item position is the stored value. An unknown stored value
// selects nothing (-1), and no selection stores nothing.
int receiversItemIndex(TMessageReceivers receivers);
std::optional<TMessageReceivers> receiversAt(int index);

// "Leading edge only" as a panel of that form stores it: a hidden check is always clear.
void storeLeadingEdge(TSchedEventAction& action, const ActionStackForm& form, bool checked);

// Appends a new action to a task (the task defaults, "Leading edge only" clear); null, adding
// nothing, when the task holds the most actions a document can hold (`refusal` gets why).
TSchedEventAction* appendTaskAction(TreeNode& taskNode, QString* refusal = nullptr);

// The user picked `type` in an action panel of that form: the action takes the type and the
// leading-edge rule of the type, which a hidden check does not keep.
void chooseActionTypeIn(TSchedEventAction& action, const ActionStackForm& form, TTaskType type);

}  // namespace telmara
