#pragma once
// Editor of one scheduler task: active flag, name and alias, the schedule (at a time of day
// or every so many periods, on chosen days), the recipient group whose messages start it,
// and the task's actions.

#include "model/TaskEditRules.h"
#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimeEdit;
class QWidget;

namespace telmara {

class ActionStack;
class DayChoiceBox;
class Int64SpinBox;
class NameCommitter;
class RecipientGroupCombo;
struct TTask;

class TfrmSchedulerTask : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSchedulerTask(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    // Enables the controls by the task flags and shows the page of the start choice.
    void applyEnabling();
    void showSchedule(const ScheduleControls& controls);
    // The visible page's day box and time field are the source of the days and the time.
    ScheduleControls collectSchedule() const;
    // Stores the flags and the schedule after the user changed a control.
    void onScheduleChanged();
    void onGroupChosen(int id);

    TTask* fData = nullptr;  // not owned; the shown node's record

    // Child widgets are owned by the panel.
    QCheckBox* chkActive;
    QLineEdit* edtName;
    QLineEdit* edtAlias;
    QCheckBox* chkOnSchedule;
    QWidget* scheduleBox;
    QComboBox* cbStart;
    QStackedWidget* pages;
    DayChoiceBox* daysAtTime;
    QTimeEdit* edtTime;
    DayChoiceBox* daysEvery;
    Int64SpinBox* edtEvery;
    QComboBox* cbPeriod;
    QRadioButton* rbReadStart;
    QRadioButton* rbSpecifiedTime;
    QTimeEdit* edtEveryTime;
    QWidget* receiveBox;
    RecipientGroupCombo* cbReceiveFrom;
    ActionStack* actions_;
    QPushButton* btnAddAction;
    NameCommitter* nameCommitter_;
    NameCommitter* aliasCommitter_;
};

}  // namespace telmara
