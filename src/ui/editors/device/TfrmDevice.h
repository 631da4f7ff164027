#pragma once
// Editor of a Modbus device: its name, Modbus address, request size limits, time-out and
// retries, the group allowed to query it, and how communication losses are reported.

#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace telmara {

class Int64SpinBox;
class NameCommitter;
class RecipientGroupCombo;
struct IntRange;
struct TDeviceRec;

class TfrmDevice : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmDevice(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    QSpinBox* makeSpin(const char* name, const IntRange& range);
    void buildLayout();
    void connectStores();
    void showGroups();
    // Stores one field from its control; `write` returns whether the record changed.
    template <typename Write>
    void store(Write write);
    void storeModbusId(qint64 id);

    TDeviceRec* fData = nullptr;  // not owned; the shown node's record

    QLineEdit* edtName;  // child widgets are owned by the panel
    Int64SpinBox* edtMBID;
    QSpinBox* edtPkgBitLen;
    QSpinBox* edtPkgRegLen;
    QSpinBox* edtMaxCoilsFun15;
    QSpinBox* edtMaxRegsFun16;
    QSpinBox* edtComTimeOut;
    QSpinBox* edtRetryNum;
    RecipientGroupCombo* edtAskGroup;
    RecipientGroupCombo* edtAlarmCommunicationGroup;
    QRadioButton* rbReactNow;
    QRadioButton* rbReactAfter;
    QSpinBox* edtReactAfter;
    QCheckBox* edtGenAlarmCommunicationStop;
    QCheckBox* edtGenAlarmCommunicationStart;
    QCheckBox* edtReserved;
    NameCommitter* nameCommitter_;
};

}  // namespace telmara
