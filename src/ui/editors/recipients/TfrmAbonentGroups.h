#pragma once
// The "Subscriber groups" list: one row per group with its members below it. The
// configuration's groups are the store; the tree is rebuilt from them after every change.

#include <QSet>

#include "ui/editors/EditorPanel.h"

class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace telmara {

struct RecipientGroup;

class TfrmAbonentGroups : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmAbonentGroups(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

    // Id of the group of the focused row (a member row counts as its group), or -1.
    int focusedGroupId() const;

private:
    void rebuild(int focusId);
    void rememberExpanded();
    void updateButtons();
    void addGroup();
    void editGroup();
    void deleteGroup();
    // Runs the group dialog; true when it was accepted, with the result in `result`.
    bool runDialog(const RecipientGroup& start, RecipientGroup& result);

    QTreeView* tree_ = nullptr;
    QStandardItemModel* model_ = nullptr;  // owned by this panel
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QSet<int> expanded_;  // groups whose members the user opened
};

}  // namespace telmara
