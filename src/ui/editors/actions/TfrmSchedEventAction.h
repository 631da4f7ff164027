#pragma once
// One event action shown as an embedded frame: its condition, its type and the fields of
// that type. Every edit of a control is written straight into the action it was created
// for and reported to the host once; displaying never writes.

#include <QFrame>
#include <functional>

#include "ActionPanelWidgets.h"
#include "TagPickerEdit.h"
#include "model/ActionPicker.h"
#include "model/Actions.h"

namespace telmara {

class EditorHost;
class TreeNode;

class TfrmSchedEventAction : public QFrame {
    Q_OBJECT
public:
    // `owner` is the node whose actions hold `action`; `hasInitiator` enables the choice of
    // message receivers (tasks started by an incoming message).
    TfrmSchedEventAction(EditorHost& host, TreeNode* owner, TSchedEventAction* action,
                         bool hasInitiator, QWidget* parent = nullptr);
    // Destroying a panel with its parent does not touch the action, which may already be
    // freed with its node; DeleteForm is the way to let go of a live action.

    TSchedEventAction* action() const { return fSchedEventAction; }
    // Fills every control from the action; stores nothing.
    void UpdateDisplayData();
    // Refills the group choice from the recipient groups, keeping the action's group shown.
    void FillAbonentGroupsList();
    // Forgets the action (its `form` no longer points here) and destroys the panel later.
    void DeleteForm();
    // Shows `action` of `owner` in place of the action shown so far. Stepping through tags
    // reuses panels: building one costs far more than filling it.
    void bind(TreeNode* owner, TSchedEventAction* action, bool hasInitiator);
    // Forgets the action and hides the panel, which is kept for the next `bind`.
    void release();
    // Tasks hide "Leading edge only": they have no edge to wait for.
    void setLeadingEdgeHidden(bool hidden);

    const ActionPanelWidgets& widgets() const { return w_; }

Q_SIGNALS:
    // The "X" button: the owner removes the action and rebuilds its panels.
    void deleteRequested(TSchedEventAction* action);

private:
    void connectControls();
    void applyLayout();
    void showPage(int index);
    bool storingBlocked() const;
    // Runs `change` on the action and reports it when it changed anything.
    void store(const std::function<void(TSchedEventAction&)>& change);
    void storeParseOptions();
    void userChoseType(int index);
    TTaskType shownType() const;
    TagPickerEdit::Listing listingFor(PickerField field) const;
    void usePicker(TagPickerEdit* edit, PickerField field, QString TSchedEventAction::*member);
    void showChosenSubstringNr(std::uint8_t number);

    EditorHost& host_;                     // not owned; outlives the panel
    TreeNode* owner_;                      // not owned
    TSchedEventAction* fSchedEventAction;  // not owned
    bool fHasInititator;
    bool fSelfUpdate = false;
    ActionPanelWidgets w_;
};

}  // namespace telmara
