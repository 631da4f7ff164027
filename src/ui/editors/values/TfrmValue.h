#pragma once
// Editor of one Modbus value: names, read function, type, read-out, address and bit,
// swapping, scaling, the "not available" raw value, dead band, decimals, database opt-out
// and the value's event actions.

#include "model/ValueEditRules.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/ValueProcessingControls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace telmara {

class ActionStack;
class CodeRadioGroup;
class ExactDoubleSpinBox;
class Int64SpinBox;
class NameCommitter;
struct TValueRec;

class TfrmValue : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmValue(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    // The read-function, "Use bit", type, scaling and N/A rules on the controls as they are.
    void applyControlRules();
    ValueEditorInput collectInput() const;
    // Writes the controls into the record; `resort` after an address or bit change.
    void store(bool resort);
    void onUserChange() { applyControlRules(), store(false); }

    TValueRec* fData = nullptr;  // not owned; the shown node's record
    // The controls' contents after the last display or store: a control that still shows
    // them was not edited, so a stored number it can only show clamped is kept.
    ValueEditorInput shownInput_;

    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    QLineEdit* edtAlias;
    CodeRadioGroup* edtFunc;
    CodeRadioGroup* edtType;
    QLabel* lblTypeRegCount;
    QComboBox* edtRead;
    Int64SpinBox* edtAdress;
    QCheckBox* edtUseBit;
    Int64SpinBox* edtBitNum;
    QCheckBox* edtReverseBytes;
    QCheckBox* edtReverseWords;
    QCheckBox* cbUnknownValue;
    Int64SpinBox* edtUnknownValue;
    QCheckBox* edtUseScale;
    QComboBox* edtScaleAct;
    QLabel* lblScaleTo;
    ExactDoubleSpinBox* edtScaleTo;
    QLabel* lblScaleOffset;
    ExactDoubleSpinBox* edtScaleOffset;
    Int64SpinBox* edtDecimalPlaces;
    QCheckBox* edtDoNotSaveValue;
    QCheckBox* edtIgnoreChanges;
    ExactDoubleSpinBox* edtChangeToIngore;
    QComboBox* cmbWhen;
    ActionStack* actions_;
    NameCommitter* nameCommitter_;
    NameCommitter* aliasCommitter_;
    ValueProcessingControls processing_;  // views of the controls above
};

}  // namespace telmara
