#pragma once
// Editor of one Modbus command: names, write function, type, start address, the list of
// written values (numbers or tag references), scaling, the recipient group whose requests
// are accepted and the reply after execution.

#include "model/CommandEditRules.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/CommandReplyControls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace telmara {

class CodeRadioGroup;
class ExactDoubleSpinBox;
class Int64SpinBox;
class NameCommitter;
class RecipientGroupCombo;

class TfrmCommand : public EditorPanel {
    Q_OBJECT
public:
    enum Column { colAddress, colValue };

    explicit TfrmCommand(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    // Write function rule (only "Boolean" with a bit function) and the scaling rule.
    void applyControlRules();
    // Type rule: the count's maximum follows the type; a count above it is cut. Then the
    // count rule runs. True when the list of values changed.
    bool applyTypeRule();
    // Count rule: the list follows the count shown; true when it changed.
    bool applyCountRule();
    void refreshGrid();
    // Tints a value cell whose number does not fit the type, with the type's range as its
    // tool tip; clears the mark otherwise.
    void markValueCell(QTableWidgetItem& cell, std::uint8_t valueType) const;
    void onCellChanged(QTableWidgetItem* item);
    // Writes the controls into the record; `listChanged` when the values were resized.
    void store(bool listChanged, bool resort);
    CommandEditorInput collectInput() const;

    TCommandRec* fData = nullptr;  // not owned; the shown node's record

    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    QLineEdit* edtAlias;
    CodeRadioGroup* edtFunc;
    CodeRadioGroup* edtType;
    Int64SpinBox* edtAdress;
    Int64SpinBox* edtValues;
    QCheckBox* edtReverseBytes;
    QCheckBox* edtReverseWords;
    QCheckBox* edtUseScale;
    QComboBox* edtScaleAct;
    QLabel* lblScaleTo;
    ExactDoubleSpinBox* edtScaleTo;
    QTableWidget* ValsGrid;
    RecipientGroupCombo* edtAlarmGroup;
    QComboBox* edtCommandResult;
    NameCommitter* nameCommitter_;
    NameCommitter* aliasCommitter_;
    CommandReplyControls reply_;  // views of the two reply choices above
};

}  // namespace telmara
