// The main window's unsaved changes: the modified mark in the caption, committing pending
// edits, the "save changes?" question and a new configuration.

#include "Messages.h"
#include "PanelDock.h"
#include "StatusField.h"
#include "TfrmMain.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/PendingInput.h"

namespace telmara {

void TfrmMain::configurationChanged(TreeNode* node)
{
    if (!modified_)
        setModified(true);
    scheduleProblemCheck();
    recordChange(node);
}

void TfrmMain::setModified(bool modified)
{
    modified_ = modified;
    // Undoing back to this state later clears the mark again.
    if (!modified && history_ && !restoringHistory_)
        history_->markSaved();
    // The designed caption stays exact while nothing is unsaved; the application's display
    // name (the title of message boxes) never carries the mark.
    const QString caption = mainWindowCaption();
    setWindowTitle(modified ? QStringLiteral("*") + caption : caption);
}

bool TfrmMain::commitPendingEdits()
{
    // What is typed into the shown panel (a name, a number, a time, a grid cell) is not
    // stored until its field is left; a tool button, a shortcut or a menu entry takes no
    // focus, so every command that uses the configuration commits it here first.
    EditorPanel* shown = dock_->currentPanel();
    if (!shown)
        return true;
    try {
        commitPendingInput(*shown);
    } catch (const UserError& e) {
        showError(this, e.message());
        return false;
    }
    return true;
}

bool TfrmMain::maybeSaveChanges()
{
    if (!commitPendingEdits())
        return false;
    if (!modified_)
        return true;
    const QString question =
        tr("The configuration has been modified.\nDo you want to save your changes?");
    switch (askSaveChanges(this, question)) {
    case SaveChangesAnswer::Save:
        // A cancelled save dialog or a failed save keeps everything as it is, and so does a
        // save that had to leave items out (the mark stays): they exist nowhere else.
        return saveWithDialog() && !modified_;
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

void TfrmMain::newConfiguration()
{
    if (modemTaskRunning() || !maybeSaveChanges())
        return;
    installConfiguration(std::make_unique<Configuration>(defaults_));
    currentFile_.clear();
    fileStatus_->setText({});
    UpdateAllFormsWithNewGroups();
}

}  // namespace telmara
