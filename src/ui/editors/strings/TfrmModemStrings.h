#pragma once
// The "System strings" and "User strings" lists of the modem. One panel serves both nodes:
// system strings only get new values, user strings are added, changed and deleted. Every
// change goes through the strings rules of the model; the table is rebuilt from the record.

#include "model/ModemStringRules.h"
#include "ui/editors/EditorPanel.h"

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace telmara {

class TfrmModemStrings : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmModemStrings(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

    // The focused row, or -1.
    int focusedRow() const;

private:
    void rebuild(int focusRow);
    void updateButtons();
    void addString();
    void editString();
    void deleteString();

    ModemStringList list_;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;  // owned by this panel
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace telmara
