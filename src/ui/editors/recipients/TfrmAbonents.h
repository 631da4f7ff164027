#pragma once
// The "Subscribers" list. The configuration's recipients are the store; the table is
// rebuilt from them after every change.

#include "ui/editors/EditorPanel.h"

class QStandardItemModel;
class QTableView;
class QPushButton;

namespace telmara {

struct Subscriber;

class TfrmAbonents : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmAbonents(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

    // Id of the subscriber in the focused row, or -1.
    int focusedSubscriberId() const;

private:
    void rebuild(int focusId);
    void updateButtons();
    void addSubscriber();
    void editSubscriber();
    void deleteSubscriber();
    // Runs the subscriber dialog; true when it was accepted, with the result in `result`.
    bool runDialog(const Subscriber& start, Subscriber& result);

    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;  // owned by this panel
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace telmara
