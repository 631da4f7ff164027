/*
 * Lays out and drives the editor of a scheduler task record (TTask) shown for a tree node.
 * UpdateDisplayData copies the record into the controls under a self-update guard. User edits
 * funnel into onScheduleChanged, which stores the flags and the schedule, re-shows the schedule
 * from the record and tells the host; the recipient combo and the name and alias committers store
 * their own fields. applyEnabling runs after each display and each change to pick the schedule
 * page and enable the controls by the task flags. fData and the shown node are set together in
 * UpdateDisplayData and are null when the node is no task.
 */
#include "TfrmSchedulerTask.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <limits>

#include "DayChoiceBox.h"
#include "TimeOfDayEdit.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/BottomAddButtonLayout.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

QTimeEdit* timeEdit(const QString& name, QWidget* parent)
{
    // Keyboard tracking is off, so a typed time reaches timeChanged, and with it the stored
    // schedule, when editing ends rather than at each digit.
    auto* edit = new TimeOfDayEdit(parent);
    edit->setObjectName(name);
    edit->setKeyboardTracking(false);
    return edit;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TfrmSchedulerTask::TfrmSchedulerTask(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      chkActive(new QCheckBox(tr("Task is active"), this)),
      edtName(new QLineEdit(this)),
      edtAlias(new QLineEdit(this)),
      chkOnSchedule(new QCheckBox(tr("Execute on schedule"), this)),
      scheduleBox(new QWidget(this)),
      cbStart(new QComboBox(this)),
      pages(new QStackedWidget(this)),
      daysAtTime(new DayChoiceBox(this)),
      edtTime(timeEdit(QStringLiteral("edtTime"), this)),
      daysEvery(new DayChoiceBox(this)),
      edtEvery(new Int64SpinBox(this)),
      cbPeriod(new QComboBox(this)),
      rbReadStart(new QRadioButton(tr("start of reading"), this)),
      rbSpecifiedTime(new QRadioButton(tr("specified time"), this)),
      edtEveryTime(timeEdit(QStringLiteral("edtEveryTime"), this)),
      receiveBox(new QWidget(this)),
      cbReceiveFrom(new RecipientGroupCombo(this)),
      actions_(new ActionStack(host, this)),
      btnAddAction(new QPushButton(tr("Add action"), this))
{
    chkActive->setObjectName(QStringLiteral("chkActive"));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(255);
    edtAlias->setObjectName(QStringLiteral("edtAlias"));
    edtAlias->setMaxLength(255);
    chkOnSchedule->setObjectName(QStringLiteral("chkOnSchedule"));
    cbStart->setObjectName(QStringLiteral("cbStart"));
    daysAtTime->setObjectName(QStringLiteral("daysAtTime"));
    daysEvery->setObjectName(QStringLiteral("daysEvery"));
    edtEvery->setObjectName(QStringLiteral("edtEvery"));
    // Zero or negative period counts cannot be entered in this field.
    edtEvery->setRange(1, std::numeric_limits<qint64>::max());
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    rbReadStart->setObjectName(QStringLiteral("rbReadStart"));
    rbSpecifiedTime->setObjectName(QStringLiteral("rbSpecifiedTime"));
    cbReceiveFrom->setObjectName(QStringLiteral("cbReceiveFrom"));
    actions_->setObjectName(QStringLiteral("actions"));
    btnAddAction->setObjectName(QStringLiteral("btnAddEvent"));

    cbStart->addItems(startItemTexts());
    cbPeriod->addItems(repeatItemTexts());
    // The group keeps the two count-from radios exclusive of each other, whatever widget the
    // layout later gives them as parent.
    auto* fromGroup = new QButtonGroup(this);
    fromGroup->addButton(rbReadStart);
    fromGroup->addButton(rbSpecifiedTime);

    using Target = NameCommitter::Target;
    const auto blocked = [this] { return storingBlocked(); };
    // rule builds one commit function per field. That function ignores its QString& argument and
    // hands the typed text to commitTaskName together with the field.
    const auto rule = [](TaskNameField field) {
        return [field](Configuration& config, TreeNode& node, QString&, const QString& typed) {
            return commitTaskName(config, node, field, typed);
        };
    };
    nameCommitter_ = new NameCommitter(
        host, *edtName, rule(TaskNameField::Name),
        [this] {
            // The target is read each time the lambda runs, so it follows the task shown at that
            // moment; with no task the field pointer is null.
            return Target{shownNode(), fData ? &fData->TaskName : nullptr};
        },
        blocked);
    aliasCommitter_ = new NameCommitter(
        host, *edtAlias, rule(TaskNameField::Alias),
        [this] {
            return Target{shownNode(), fData ? &fData->TaskAlias : nullptr};
        },
        blocked);

    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmSchedulerTask::buildLayout()
{
    auto* names = new QHBoxLayout;
    names->addWidget(chkActive);
    names->addSpacing(12);
    names->addWidget(buddyLabel(tr("Name"), edtName, this));
    names->addWidget(edtName, 1);
    names->addWidget(buddyLabel(tr("Alias"), edtAlias, this));
    names->addWidget(edtAlias, 1);

    auto* atTimePage = new QWidget;  // owned by the stack
    auto* atTime = new QGridLayout(atTimePage);
    atTime->setContentsMargins(0, 0, 0, 0);
    atTime->addWidget(buddyLabel(tr("Day of the week"), daysAtTime, atTimePage), 0, 0);
    atTime->addWidget(daysAtTime, 0, 1, 1, 2);
    atTime->addWidget(buddyLabel(tr("Time"), edtTime, atTimePage), 1, 0);
    atTime->addWidget(edtTime, 1, 1);
    atTime->setColumnStretch(3, 1);
    atTime->setRowStretch(2, 1);

    auto* everyPage = new QWidget;  // owned by the stack
    auto* every = new QGridLayout(everyPage);
    every->setContentsMargins(0, 0, 0, 0);
    every->addWidget(buddyLabel(tr("Day of the week"), daysEvery, everyPage), 0, 0);
    every->addWidget(daysEvery, 0, 1, 1, 2);
    every->addWidget(buddyLabel(tr("Every"), edtEvery, everyPage), 1, 0);
    every->addWidget(edtEvery, 1, 1);
    every->addWidget(cbPeriod, 1, 2, Qt::AlignLeft);
    auto* countFrom = new QGroupBox(tr(" count from "), everyPage);
    auto* from = new QHBoxLayout(countFrom);
    from->addWidget(rbReadStart);
    from->addWidget(rbSpecifiedTime);
    from->addWidget(edtEveryTime);
    from->addStretch(1);
    every->addWidget(countFrom, 2, 0, 1, 4);
    every->setColumnStretch(3, 1);
    // applyEnabling maps the at-time start choices to index 0 and all others to index 1, so these
    // two pages must be added in this order.
    pages->addWidget(atTimePage);
    pages->addWidget(everyPage);

    auto* schedule = new QVBoxLayout(scheduleBox);
    // The 16-pixel left margin indents the schedule under the "Execute on schedule" check box.
    schedule->setContentsMargins(16, 0, 0, 0);
    auto* start = new QHBoxLayout;
    start->addWidget(cbStart);
    start->addStretch(1);
    schedule->addLayout(start);
    schedule->addWidget(pages);

    auto* receive = new QHBoxLayout(receiveBox);
    receive->setContentsMargins(0, 0, 0, 0);
    receive->addWidget(
        buddyLabel(tr("Execute when received in messages from"), cbReceiveFrom, receiveBox));
    receive->addWidget(cbReceiveFrom);
    receive->addStretch(1);

    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(names);
    layout->addWidget(chkOnSchedule);
    layout->addWidget(scheduleBox);
    layout->addWidget(receiveBox);
    layout->addWidget(new QLabel(tr("Actions:"), content));
    layout->addWidget(actions_);
    layout->addStretch(1);
    layOutWithBottomAddButton(*this, content, *actions_, btnAddAction, true);
}

void TfrmSchedulerTask::connectControls()
{
    const auto onChange = [this] { onScheduleChanged(); };
    // clicked and activated fire only on user action, not on setChecked or setCurrentIndex, so
    // showing a record through these setters stores nothing.
    for (QCheckBox* box : {chkActive, chkOnSchedule})
        connect(box, &QCheckBox::clicked, this, onChange);
    for (QRadioButton* radio : {rbReadStart, rbSpecifiedTime})
        connect(radio, &QRadioButton::clicked, this, onChange);
    for (QComboBox* combo : {cbStart, cbPeriod})
        connect(combo, &QComboBox::activated, this, onChange);
    for (DayChoiceBox* days : {daysAtTime, daysEvery})
        connect(days, &DayChoiceBox::daysChosen, this, onChange);
    for (QTimeEdit* edit : {edtTime, edtEveryTime})
        connect(edit, &QTimeEdit::timeChanged, this, onChange);
    connect(edtEvery, &Int64SpinBox::valueCommitted, this, onChange);
    connect(cbReceiveFrom, &RecipientGroupCombo::groupChosen, this,
            &TfrmSchedulerTask::onGroupChosen);

    // A committed name or alias may have rewritten "Execute task" references in the actions.
    for (NameCommitter* committer : {nameCommitter_, aliasCommitter_})
        connect(committer, &NameCommitter::committed, this, [this](TreeNode* node) {
            // A commit for a node that is no longer shown is not redisplayed.
            if (node == shownNode()) UpdateDisplayData(node);
        });
}

void TfrmSchedulerTask::applyEnabling()
{
    const int page = pageOfStartItem(cbStart->currentIndex()) == SchedulePage::AtTime ? 0 : 1;
    // The hidden page takes no room, so the shorter at-time page leaves no gap below it.
    for (int i = 0; i < pages->count(); ++i)
        pages->widget(i)->setSizePolicy(i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                        i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // The stack switches pages and recomputes its size hint after the size policies change, so the
    // layout takes the newly shown page's height.
    pages->setCurrentIndex(page);
    pages->updateGeometry();
    const TaskEnabling on = taskEnabling(chkActive->isChecked(), chkOnSchedule->isChecked(),
                                         rbSpecifiedTime->isChecked());
    // The names stay editable: an inactive task can still be renamed.
    for (QWidget* w : {static_cast<QWidget*>(chkOnSchedule), receiveBox})
        w->setEnabled(on.taskPanel);
    scheduleBox->setEnabled(on.schedule);
    edtEveryTime->setEnabled(on.specifiedTimeField);
    // Disabling the stack greys every panel; enabling it again keeps what each panel
    // disabled by its own rules (a condition group whose "Execution condition" is off).
    actions_->setEnabled(on.taskPanel);
    // Adding an action needs a record to add it to, so the button stays disabled while no task is
    // shown, whatever the flags say.
    btnAddAction->setEnabled(fData != nullptr && on.taskPanel);
}

void TfrmSchedulerTask::showSchedule(const ScheduleControls& c)
{
    // Both day boxes and both time edits receive the same days and time, so switching the start
    // choice shows the stored values on either page.
    cbStart->setCurrentIndex(c.startItem);
    daysAtTime->showDays(c.days);
    daysEvery->showDays(c.days);
    // setTime emits timeChanged, so these blockers keep the two calls below from reaching
    // onScheduleChanged.
    const QSignalBlocker timeBlocker(edtTime);
    const QSignalBlocker everyTimeBlocker(edtEveryTime);
    edtTime->setTime(c.time);
    edtEveryTime->setTime(c.time);
    edtEvery->setValue(c.every);
    cbPeriod->setCurrentIndex(c.periodItem);
    rbReadStart->setChecked(!c.fromSpecifiedTime);
    rbSpecifiedTime->setChecked(c.fromSpecifiedTime);
}

void TfrmSchedulerTask::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);

    // The action stack is detached first, so it holds no pointer into the previous record while
    // fData is replaced.
    actions_->showActions(nullptr, nullptr, false);
    fData = node && node->is(TNodeType::ntTask) ? node->dataAs<TTask>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    // For a null node or a node of another type the panel is disabled; applyEnabling still runs so
    // the page and enabling match the cleared state, and nothing else is shown.
    if (!fData) {
        applyEnabling();
        return;
    }
    const TTask& t = *fData;
    edtName->setText(t.TaskName);
    edtAlias->setText(t.TaskAlias);
    chkActive->setChecked(t.IsActive);
    chkOnSchedule->setChecked(t.TaskOptions.contains(TTaskOption::toExecuteScheduled));
    // The combo is refilled from the configuration before the group is shown, so a group added
    // since the last display can be selected.
    cbReceiveFrom->fill(host().configuration().recipients());
    cbReceiveFrom->showGroup(t.ReceiveFromGroup);
    showSchedule(scheduleControlsOf(t));
    // The actions are shown last, after fData points at this record, together with whether this
    // node's action form has an initiator.
    actions_->showActions(node, &fData->Actions, actionStackFormFor(*node).hasInitiator);
    applyEnabling();
}

ScheduleControls TfrmSchedulerTask::collectSchedule() const
{
    ScheduleControls c;
    c.startItem = cbStart->currentIndex();
    const bool atTime = pageOfStartItem(c.startItem) == SchedulePage::AtTime;
    c.days = (atTime ? daysAtTime : daysEvery)->days();
    c.time = (atTime ? edtTime : edtEveryTime)->time();
    c.every = edtEvery->value();
    c.periodItem = cbPeriod->currentIndex();
    c.fromSpecifiedTime = rbSpecifiedTime->isChecked();
    return c;
}

void TfrmSchedulerTask::onScheduleChanged()
{
    TreeNode* node = shownNode();
    // When selfUpdate_ is set, storing is blocked, or no task is shown, only the enabling is
    // refreshed and nothing is written to the record.
    if (selfUpdate_ || storingBlocked() || !fData || !node) {
        applyEnabling();
        return;
    }
    // Enabling is applied first, so a changed start choice or flag shows at once.
    applyEnabling();
    bool changed = storeTaskFlags(*fData, chkActive->isChecked(), chkOnSchedule->isChecked());
    // The store call sits on the left of ||, so short-circuiting never skips it when the flags
    // already reported a change.
    changed = storeScheduleControls(*fData, collectSchedule()) || changed;
    {
        // The other page mirrors the record: the same days and the same time on both.
        SelfUpdateGuard guard(selfUpdate_);
        // This re-show runs under the guard, so any change signal it raises returns early at the
        // selfUpdate_ check above instead of storing again.
        showSchedule(scheduleControlsOf(*fData));
        applyEnabling();
    }
    // The host hears of the node only when a flag or the schedule differs from what was stored.
    if (changed) host().configurationChanged(node);
}

void TfrmSchedulerTask::onGroupChosen(int id)
{
    TreeNode* node = shownNode();
    // Picking the group that is already stored notifies nothing.
    if (storingBlocked() || !fData || !node || fData->ReceiveFromGroup == id) return;
    fData->ReceiveFromGroup = id;
    host().configurationChanged(node);
}

void TfrmSchedulerTask::FinishEnteringName()
{
    // Both fields are committed, so text typed in either and not yet confirmed reaches the record.
    nameCommitter_->commit();
    aliasCommitter_->commit();
}

void TfrmSchedulerTask::FillAbonentGroupsList()
{
    // The combo is refilled as well as the action panels, so a deleted group disappears from both.
    cbReceiveFrom->fill(host().configuration().recipients());
    actions_->FillAbonentGroupsList();
}

}  // namespace telmara
