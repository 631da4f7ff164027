#pragma once
// Editor of one input or output pin: its alias, how the server stores its value, the
// options of its direction and its event actions. Direction, names and socket come from the
// GPIO settings and are only shown.

#include "model/InputOutputRules.h"
#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telmara {

class ActionStack;
class Int64SpinBox;
class NameCommitter;
class StoreOptionButtons;
struct TPinConfig;

class TfrmInputOutput : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmInputOutput(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    void showForm(const InputOutputForm& form);
    // The pin of the shown node, looked up each time: the pin array may grow meanwhile.
    TPinConfig* shownPin() const;
    // Writes what the user edited in one control.
    void store(const InputOutputEdit& edit);

    bool output_ = false;

    // Child widgets are owned by the panel.
    QLabel* lblSocketName;
    QLabel* lblPinNumber;
    QLabel* lblNameInSystem;
    QLabel* lblAliasPrefix;
    QLineEdit* edtAlias;
    StoreOptionButtons* rgStoreOption;
    QLabel* lblInitialState;
    QComboBox* cmbInitialState;
    QCheckBox* cbImpulseOutput;
    Int64SpinBox* edtPulseDelay;
    QLabel* lblInputDelay;
    Int64SpinBox* edtInputDelay;
    QCheckBox* cbPullUp;
    QLabel* lblDecimalPlaces;
    Int64SpinBox* edtDecimalPlaces;
    QLabel* lblActions;
    ActionStack* actions_;
    QPushButton* btnAddAction;
    NameCommitter* aliasCommitter_;
};

}  // namespace telmara
