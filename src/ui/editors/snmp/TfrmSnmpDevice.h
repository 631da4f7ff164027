#pragma once
// Editor of an SNMP device: its name, the SNMPv3 context and engine id, and the group
// allowed to query it.

#include "ui/editors/EditorPanel.h"

class QLineEdit;

namespace telmara {

class NameCommitter;
class RecipientGroupCombo;
struct TSnmpDevice;

class TfrmSnmpDevice : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSnmpDevice(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    // Stores one field; `write` returns whether the record changed.
    template <typename Write>
    void store(Write write);
    void showGroup();

    TSnmpDevice* fData = nullptr;  // not owned; the shown node's record

    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    QLineEdit* edtSnmpContextName;
    QLineEdit* edtSnmpEngineId;
    RecipientGroupCombo* edtAskGroup;
    NameCommitter* nameCommitter_;
};

}  // namespace telmara
