#pragma once
// Editor of a group of variables: its name and its saving option.

#include "ui/editors/EditorPanel.h"

class QLineEdit;

namespace telmara {

class NameCommitter;
class StoreOptionButtons;
struct TVariableGroup;

class TfrmVariablesGroup : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmVariablesGroup(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;

private:
    void storeOption();

    TVariableGroup* fData = nullptr;  // not owned; the shown node's record
    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    StoreOptionButtons* options_;
    NameCommitter* nameCommitter_;
};

}  // namespace telmara
