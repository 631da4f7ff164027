#pragma once
// Panel of one built-in value of the modem: whether it is saved to the database, when its
// event actions run, and the actions themselves stacked below. Its name and comment are
// fixed and only shown.

#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace telmara {

class ActionStack;
struct TSystemValueRec;

class TfrmSystemValue : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemValue(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    // Action panels offer the groups too: re-read them so none shows a deleted group.
    void FillAbonentGroupsList() override;

private:
    void storeOptions();

    TSystemValueRec* fData = nullptr;  // not owned; the shown node's record

    QScrollArea* scrlSystemValue;  // child widgets are owned by the panel
    QWidget* pnlSystemValue;
    QLabel* lblNameInSystem;
    QLabel* lblComment;
    QCheckBox* edtDoNotSaveValue;
    QComboBox* cmbWhen;
    ActionStack* actions_;
    QPushButton* btnAddEvent;
};

}  // namespace telmara
