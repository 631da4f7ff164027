#pragma once
// Panel of one built-in command of the modem: who may run it by message and when its
// result is reported. Its name and comment are fixed and only shown.

#include "ui/editors/EditorPanel.h"

class QComboBox;
class QLabel;

namespace telmara {

class RecipientGroupCombo;
struct TSystemCommandRec;

class TfrmSystemCommand : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemCommand(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void storeChoices();

    TSystemCommandRec* fData = nullptr;  // not owned; the shown node's record

    QLabel* lblNameInSystem;  // child widgets are owned by the panel
    QLabel* lblComment;
    RecipientGroupCombo* edtAlarmGroup;
    QComboBox* edtCommandResult;
};

}  // namespace telmara
