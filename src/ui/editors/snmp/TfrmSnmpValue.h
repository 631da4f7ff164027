#pragma once
// Editor of one SNMP value: names, OID, read-out, type, bit, scaling, decimals, database
// opt-out, dead band and the value's event actions.

#include <QList>

#include "model/SnmpEditRules.h"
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

class TfrmSnmpValue : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSnmpValue(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    // The scale rule (enabled with "Scale value:") and the string rule (hidden for String).
    void applyControlRules();
    SnmpValueInput collectInput() const;
    // Writes the controls into the record; `resort` after an OID or bit change.
    void store(bool resort);

    TSNMPValue* fData = nullptr;  // not owned; the shown node's record
    // The controls' contents after the last display or store: a control that still shows
    // them was not edited, so a stored code or number it cannot show is kept.
    SnmpValueInput shownInput_;

    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    QLineEdit* edtAlias;
    QLineEdit* edtOid;
    QComboBox* edtRead;
    CodeRadioGroup* edtType;
    QCheckBox* edtUseBit;
    Int64SpinBox* edtBitNum;
    QCheckBox* edtUseScale;
    QComboBox* edtScaleAct;
    QLabel* lblScaleTo;
    ExactDoubleSpinBox* edtScaleTo;
    QLabel* lblScaleOffset;
    ExactDoubleSpinBox* edtScaleOffset;
    QLabel* lblDecimalPlaces;
    Int64SpinBox* edtDecimalPlaces;
    QCheckBox* edtDoNotSaveValue;
    QCheckBox* edtIgnoreChanges;
    ExactDoubleSpinBox* edtChangeToIngore;
    QComboBox* cmbWhen;
    ActionStack* actions_;
    NameCommitter* nameCommitter_;
    NameCommitter* aliasCommitter_;
    ValueProcessingControls processing_;  // views of the controls above
    QList<QWidget*> numberControls_;      // hidden for String values
};

}  // namespace telmara
