#pragma once
// Panel of the "System tags" root: what the branch holds, and which recipient group may
// query the system values by message.

#include "ui/editors/EditorPanel.h"

class QLabel;

namespace telmara {

class RecipientGroupCombo;
struct TSystemTags;

class TfrmSystemTags : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemTags(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void storeAskGroup();

    TSystemTags* fData = nullptr;  // not owned; the shown node's record

    QLabel* lblInfo;  // child widgets are owned by the panel
    RecipientGroupCombo* edtAskGroup;
};

}  // namespace telmara
