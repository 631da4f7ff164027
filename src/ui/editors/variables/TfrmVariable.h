#pragma once
// Editor of one variable: names, formula, value type and start value, storage options,
// decimals, database opt-out, dead band and the variable's event actions.

#include <optional>

#include "model/VariableEditRules.h"
#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace telmara {

class ActionStack;
class CodeRadioGroup;
class ExactDoubleSpinBox;
class Int64SpinBox;
class NameCommitter;
class TagPickerEdit;
struct TVariableRec;

class TfrmVariable : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmVariable(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    // Shows the start spin of `form` (integer or real) holding `value`.
    void showStartValue(const StartSpinForm& form, const StartSpinValue& value);
    VariableEditorInput collectInput() const;
    // Writes the controls into the record; `clickedType` when a type button was clicked,
    // `editedStart` when the start spin was edited.
    void store(std::optional<std::uint8_t> clickedType = std::nullopt,
               std::optional<StartSpinValue> editedStart = std::nullopt);

    TVariableRec* fData = nullptr;  // not owned; the shown node's record
    // The controls' contents after the last display or store: a decimal-places spin that
    // still shows them was not edited, so a stored count beyond its range is kept.
    VariableEditorInput shownInput_;

    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    QLineEdit* edtAlias;
    TagPickerEdit* edtFormula;
    CodeRadioGroup* edtType;
    QCheckBox* cbInitialValue;
    Int64SpinBox* edtStartValueInt;
    ExactDoubleSpinBox* edtStartValueReal;
    QCheckBox* cbSaveToFlashLoadAfterRestart;
    QCheckBox* cbWritableExternally;
    Int64SpinBox* edtDecimalPlaces;
    QCheckBox* edtDoNotSaveValue;
    QCheckBox* edtIgnoreChanges;
    ExactDoubleSpinBox* edtChangeToIngore;
    QComboBox* cmbWhen;
    ActionStack* actions_;
    NameCommitter* nameCommitter_;
    NameCommitter* aliasCommitter_;
};

}  // namespace telmara
