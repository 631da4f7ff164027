#pragma once
// Editor of the "Variables" root: who may query and set variables by message, and the
// database saving of all variables.

#include "ui/editors/EditorPanel.h"

namespace telmara {

class RecipientGroupCombo;
class StoreOptionButtons;
struct TVariablesCommon;

class TfrmVariablesMain : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmVariablesMain(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void store();

    TVariablesCommon* fData = nullptr;  // not owned; the shown node's record
    // Child widgets are owned by the panel.
    RecipientGroupCombo* edtAskGroup;
    StoreOptionButtons* options_;
};

}  // namespace telmara
