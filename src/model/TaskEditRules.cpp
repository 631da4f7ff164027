/*
 * Checks and stores what the task editor's fields hold: a task's name or alias, its schedule, its
 * active and scheduled flags, and its action stack. commitTaskName trims the typed text and
 * refuses reserved words, brackets and duplicates. It then rewrites "[old]" references across the
 * tree before it stores the name. The schedule helpers map between TTask fields and control values
 * (day bits, combo indexes, a QTime), and storeScheduleControls writes only controls that differ
 * from what the task would show. All texts are translated in one context, "TfrmSchedulerTask".
 */
#include "TaskEditRules.h"

#include <QCoreApplication>
#include <algorithm>

#include "ActionRules.h"
#include "Configuration.h"
#include "TagRecords.h"
#include "TagReferences.h"
#include "TreeInsertion.h"
#include "TreeNode.h"

namespace telmara {

namespace {

using Status = NameCommitOutcome::Status;

QString translated(const char* text)
{
    return QCoreApplication::translate("TfrmSchedulerTask", text);
}

QStringList translatedList(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts) list << translated(t);
    return list;
}

// The message's %1 becomes the trimmed name. The outcome is Refused with restoreField set.
NameCommitOutcome refused(const char* message, const QString& name)
{
    NameCommitOutcome outcome;
    outcome.status = Status::Refused;
    outcome.message = translated(message).arg(name);
    outcome.restoreField = true;
    return outcome;
}

}  // namespace

// The text is trimmed and lower-cased before the exact match, so " RUN" is reserved but "runner"
// is not.
bool isReservedTaskWord(const QString& text)
{
    static const QStringList reserved = {
        QStringLiteral("get"),           QStringLiteral("send"),      QStringLiteral("set"),
        QStringLiteral("run"),           QStringLiteral("updatefw"),  QStringLiteral("webserver"),
        QStringLiteral("transliterate"), QStringLiteral("sync_clock")};
    return reserved.contains(text.trimmed().toLower());
}

NameCommitOutcome commitTaskName(Configuration& config, TreeNode& taskNode, TaskNameField field,
                                 const QString& typed)
{
    auto* task = taskNode.dataAs<TTask>();
    if (!task || !taskNode.is(TNodeType::ntTask)) return {};
    QString& stored = field == TaskNameField::Name ? task->TaskName : task->TaskAlias;
    // Every check, the rename, the store and the caption use the trimmed text: checking the
    // typed text would let " run" or "Task 2 " past the checks.
    const QString name = typed.trimmed();
    // A repeated commit returns the default outcome. restoreField is set only when the typed text
    // differs from what is stored: typed "Task 1 " with "Task 1" stored sets it.
    if (name == stored) {
        // A second commit of the same edit stays silent.
        NameCommitOutcome same;
        same.restoreField = typed != stored;
        return same;
    }
    // Only the name must be non-empty; an alias may be cleared.
    if (name.isEmpty() && field == TaskNameField::Name) {
        // A task without a name could not be referred to nor shown in the tree.
        NameCommitOutcome kept;
        kept.restoreField = true;
        return kept;
    }
    if (isReservedTaskWord(name))
        return refused("Task name \"%1\" is reserved by the system and cannot be used", name);
    // "Execute task" refers to a task as "[name]": a bracket inside would end or open the
    // reference and make it unreadable.
    if (name.contains(u'[') || name.contains(u']'))
        return refused("Task name \"%1\" must not contain square brackets", name);
    if (IsTaskNameExists(config, name, &taskNode))
        return refused("Task with name or alias \"%1\" already exists", name);

    // A rename from or to an empty text would rewrite "[]" into "[X]" or "[Task 1]" into
    // "[]": references stay as typed instead.
    if (!stored.isEmpty() && !name.isEmpty())
        ChangeTagNameEveryWhere(config.root(), stored, name, {}, {}, nullptr);
    // The store comes after the rename because ChangeTagNameEveryWhere reads `stored` by reference
    // as the old name. Storing first would make the old and new names equal.
    stored = name;
    NameCommitOutcome outcome;
    outcome.status = Status::Committed;
    // Set when trimming changed the text, so the field can show the stored form.
    outcome.restoreField = typed != name;
    // Only the name drives the tree caption; an alias change leaves it.
    if (field == TaskNameField::Name && taskNode.caption() != name) {
        taskNode.setCaption(name);
        outcome.captionChanged = true;
    }
    return outcome;
}

DayChecks dayChecksOf(std::uint8_t dayByte)
{
    DayChecks checks{};
    // Bit d of the byte is checks[d], with day 0 first in the order of dayTexts. For example, byte
    // 0x05 checks days 0 and 2.
    for (std::size_t day = 0; day < checks.size(); ++day) checks[day] = (dayByte >> day) & 1U;
    return checks;
}

std::uint8_t dayByteOf(const DayChecks& checks)
{
    std::uint8_t byte = 0;
    for (std::size_t day = 0; day < checks.size(); ++day)
        if (checks[day]) byte |= static_cast<std::uint8_t>(1U << day);
    return byte;
}

std::uint8_t dayByteToStore(std::uint8_t stored, const DayChecks& checks)
{
    // Returns the stored byte unchanged when the checks agree with it, so any bits the checks do
    // not cover survive an edit that changed nothing.
    return dayChecksOf(stored) == checks ? stored : dayByteOf(checks);
}

QStringList dayTexts()
{
    return translatedList(
        {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
}

QStringList shortDayTexts()
{
    return translatedList({"mon", "tue", "wed", "thu", "fri", "sat", "sun"});
}

QString daySummary(const DayChecks& checks)
{
    const QStringList names = shortDayTexts();
    QStringList chosen;
    for (std::size_t day = 0; day < checks.size(); ++day)
        if (checks[day]) chosen << names.at(static_cast<qsizetype>(day));
    // With no day checked, a warning text is returned instead of an empty list.
    if (chosen.isEmpty()) return translated("The day of the week is not selected");
    return chosen.join(QStringLiteral("; "));
}

QStringList startItemTexts()
{
    return translatedList({"at specified time", "every ..."});
}

// Any other start type maps to -1, meaning no item.
int startItemIndex(TTaskStart start)
{
    switch (start) {
        case TTaskStart::tsStartAt:
            return 0;
        case TTaskStart::tsStartEvery:
            return 1;
        default:
            return -1;
    }
}

std::optional<TTaskStart> startTypeAt(int index)
{
    if (index == 0) return TTaskStart::tsStartAt;
    if (index == 1) return TTaskStart::tsStartEvery;
    return std::nullopt;
}

QStringList repeatItemTexts()
{
    return translatedList({"secod(s)", "minute(s)", "hour(s)"});
}

int repeatItemIndex(TTaskRepeat repeat)
{
    const int value = static_cast<int>(repeat);
    // The item index is the repeat value minus one. For example, value 2 gives item 1,
    // "minute(s)"; 0 or anything above 3 gives -1.
    return value >= 1 && value <= 3 ? value - 1 : -1;
}

std::optional<TTaskRepeat> repeatKindAt(int index)
{
    if (index < 0 || index > 2) return std::nullopt;
    return static_cast<TTaskRepeat>(index + 1);
}

SchedulePage pageOfStartItem(int startItem)
{
    // Every index except 1, including -1, shows the at-time page.
    return startItem == 1 ? SchedulePage::Every : SchedulePage::AtTime;
}

QTime startTimeOf(const TTask& task)
{
    // Each part is clamped so out-of-range stored values still make a valid QTime; a stored hour
    // of 30 shows as 23.
    return QTime(std::min<int>(task.StartTimeHH, 23), std::min<int>(task.StartTimeMM, 59),
                 std::min<int>(task.StartTimeSS, 59));
}

ScheduleControls scheduleControlsOf(const TTask& task)
{
    ScheduleControls c;
    c.startItem = startItemIndex(task.StartType);
    c.days = dayChecksOf(task.EveryDayOfWeek);
    c.time = startTimeOf(task);
    // A stored interval below 1 is shown as 1.
    c.every = std::max<std::int64_t>(task.RepeatInterval, 1);
    c.periodItem = repeatItemIndex(task.TaskRepeatKind);
    c.fromSpecifiedTime = task.StartPoint != TStartPoint::spReadStart;
    return c;
}

bool storeScheduleControls(TTask& task, const ScheduleControls& controls)
{
    // Controls are compared with what the task would show, not with the raw fields. An untouched
    // control therefore keeps a stored value that was clamped for display: an hour of 30 stays 30.
    const ScheduleControls shown = scheduleControlsOf(task);
    bool changed = false;
    const auto store = [&changed](auto& field, auto value) {
        if (field == value) return;
        field = value;
        changed = true;
    };
    if (controls.startItem != shown.startItem)
        if (auto start = startTypeAt(controls.startItem)) store(task.StartType, *start);
    store(task.EveryDayOfWeek, dayByteToStore(task.EveryDayOfWeek, controls.days));
    // Compared to the second: the fields show no milliseconds, and none are stored.
    const QTime time = controls.time.isValid() ? controls.time : QTime(0, 0);
    // An invalid time counts as midnight. All three parts are written once any one of them
    // differs.
    if (time.hour() != shown.time.hour() || time.minute() != shown.time.minute() ||
        time.second() != shown.time.second()) {
        store(task.StartTimeHH, static_cast<std::uint16_t>(time.hour()));
        store(task.StartTimeMM, static_cast<std::uint16_t>(time.minute()));
        store(task.StartTimeSS, static_cast<std::uint16_t>(time.second()));
    }
    // The stored interval is clamped to at least 1, matching what is shown.
    if (controls.every != shown.every)
        store(task.RepeatInterval, std::max<std::int64_t>(controls.every, 1));
    if (controls.periodItem != shown.periodItem)
        if (auto period = repeatKindAt(controls.periodItem)) store(task.TaskRepeatKind, *period);
    if (controls.fromSpecifiedTime != shown.fromSpecifiedTime)
        store(task.StartPoint,
              controls.fromSpecifiedTime ? TStartPoint::spExactTime : TStartPoint::spReadStart);
    return changed;
}

TaskEnabling taskEnabling(bool active, bool onSchedule, bool fromSpecifiedTime)
{
    TaskEnabling enabling;
    enabling.taskPanel = active;
    enabling.schedule = active && onSchedule;
    // The specified-time field can only be enabled while the schedule is.
    enabling.specifiedTimeField = enabling.schedule && fromSpecifiedTime;
    return enabling;
}

bool storeTaskFlags(TTask& task, bool active, bool onSchedule)
{
    // The change is judged before the writes, which always happen.
    const bool changed = task.IsActive != active ||
                         task.TaskOptions.contains(TTaskOption::toExecuteScheduled) != onSchedule;
    task.IsActive = active;
    task.TaskOptions.set(TTaskOption::toExecuteScheduled, onSchedule);
    return changed;
}

ActionStackForm actionStackFormFor(const TreeNode& owner)
{
    ActionStackForm form;
    // Owners that are not tasks get the default form.
    if (!owner.is(TNodeType::ntTask)) return form;
    form.hasInitiator = true;
    form.showsLeadingEdge = false;
    const auto* task = owner.dataAs<TTask>();
    form.enabled = task && task->IsActive;
    return form;
}

int receiversItemIndex(TMessageReceivers receivers)
{
    const int value = static_cast<int>(receivers);
    // Values past mrInitiatorAndAbGroup have no item and map to -1.
    return value <= static_cast<int>(TMessageReceivers::mrInitiatorAndAbGroup) ? value : -1;
}

std::optional<TMessageReceivers> receiversAt(int index)
{
    if (index < 0 || index > static_cast<int>(TMessageReceivers::mrInitiatorAndAbGroup))
        return std::nullopt;
    return static_cast<TMessageReceivers>(index);
}

void storeLeadingEdge(TSchedEventAction& action, const ActionStackForm& form, bool checked)
{
    // The flag is set only when the form shows the check and it is checked.
    action.ExtraConditionOptions.set(TExtraConditionOption::ecoOnlyLeadingEdge,
                                     form.showsLeadingEdge && checked);
}

TSchedEventAction* appendTaskAction(TreeNode& taskNode, QString* refusal)
{
    auto* task = taskNode.dataAs<TTask>();
    if (!task || !taskNode.is(TNodeType::ntTask)) return nullptr;
    TSchedEventAction* action = appendNewAction(task->Actions, taskNode, refusal);
    // A new task action starts with the leading-edge flag cleared.
    if (action) storeLeadingEdge(*action, actionStackFormFor(taskNode), false);
    return action;
}

void chooseActionTypeIn(TSchedEventAction& action, const ActionStackForm& form, TTaskType type)
{
    chooseActionType(action, type);
    // A hidden check cannot be seen nor cleared by the user: it is never set.
    if (!form.showsLeadingEdge) storeLeadingEdge(action, form, false);
}

}  // namespace telmara
