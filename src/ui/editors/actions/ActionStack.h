#pragma once
// The actions of one tag, pin or task as a vertical stack of action panels, with the
// button that adds an action and each panel's button that deletes its action. Every
// change is reported to the host for the owner node; showing never stores.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "model/Actions.h"

class QPushButton;
class QVBoxLayout;

namespace telmara {

class EditorHost;
class TfrmSchedEventAction;
class TreeNode;

class ActionStack : public QWidget {
    Q_OBJECT
public:
    ActionStack(EditorHost& host, QWidget* parent);

    // Shows the actions of `owner` (null clears the stack). `hasInitiator` is true for
    // tasks: their message receivers can be chosen and "Leading edge only" is hidden.
    void showActions(TreeNode* owner, SchedEventActions* actions, bool hasInitiator);
    // Re-reads every panel from its action (after a rename rewrote references).
    void refresh();
    // Refills the group choice of every panel from the recipient groups.
    void FillAbonentGroupsList();
    // The wording of the add button differs between editors.
    void setAddButtonText(const QString& text);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    TfrmSchedEventAction* panel(int index) const;
    QPushButton* addButton() const { return addButton_; }

private:
    void addAction();
    void deleteAction(TSchedEventAction* action);
    void rebuildPanels();
    void releasePanels();
    TfrmSchedEventAction* appendPanel(TSchedEventAction& action);

    EditorHost& host_;                      // not owned; outlives the stack
    TreeNode* owner_ = nullptr;             // not owned
    SchedEventActions* actions_ = nullptr;  // not owned; the owner's record holds it
    bool hasInitiator_ = false;
    QVBoxLayout* panelsLayout_;  // owned by the widget
    QPushButton* addButton_;     // owned by the widget
    std::vector<QPointer<TfrmSchedEventAction>> panels_;  // shown, in the order of the actions
    std::vector<QPointer<TfrmSchedEventAction>> spare_;   // hidden, kept for reuse
};

}  // namespace telmara
