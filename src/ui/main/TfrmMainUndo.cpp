// The main window's undo and redo: a snapshot of the binary settings document for every step
// of committed changes, taken when the step closes, restored by loading it as opening a file
// does.

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <limits>
#include <utility>

#include "ConfigTreeModel.h"
#include "MainToolStrips.h"
#include "Messages.h"
#include "PanelDock.h"
#include "TfrmMain.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/FlagGuard.h"
#include "ui/editors/EditorPanel.h"
#include "ui/undo/CaptionPaths.h"

namespace telmara {

void TfrmMain::setupUndoCommands()
{
    mergeTimer_ = new QTimer(this);
    mergeTimer_->setObjectName(QStringLiteral("undoMergeTimer"));
    mergeTimer_->setSingleShot(true);
    connect(mergeTimer_, &QTimer::timeout, this, &TfrmMain::mergeWindowTimeout);

    undoAction_ = new QAction(tr("&Undo"), this);
    undoAction_->setObjectName(QStringLiteral("actUndo"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = new QAction(tr("&Redo"), this);
    redoAction_->setObjectName(QStringLiteral("actRedo"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undoAction_, &QAction::triggered, this, &TfrmMain::undo);
    connect(redoAction_, &QAction::triggered, this, &TfrmMain::redo);

    auto* edit = new QMenu(tr("&Edit"), this);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    QMenuBar* bar = menuBar();
    const QList<QAction*> menus = bar->actions();
    bar->insertMenu(menus.isEmpty() ? nullptr : menus.constFirst(), edit);

    QMenu* context = strips_->contextMenu();
    const QList<QAction*> items = context->actions();
    QAction* first = items.isEmpty() ? nullptr : items.constFirst();
    context->insertAction(first, undoAction_);
    context->insertAction(first, redoAction_);
    context->insertSeparator(first);
    updateUndoActions();
}

void TfrmMain::setUndoHistory(std::unique_ptr<UndoHistory> history)
{
    adoptHistory(std::move(history));
    startHistory();
}

void TfrmMain::adoptHistory(std::unique_ptr<UndoHistory> history)
{
    history_ = std::move(history);
    history_->setSnapshot([this] { return snapshotDocument(); });
}

void TfrmMain::closeUndoStep()
{
    if (mergeTimer_) mergeTimer_->stop();
    if (!history_->hasOpenStep()) return;
    history_->closeStep();
    updateUndoActions();
}

void TfrmMain::mergeWindowTimeout()
{
    // The clock may say the window has not passed yet (a keystroke moved it on): wait again.
    if (history_->closeIfMergeWindowEnded())
        updateUndoActions();
    else
        mergeTimer_->start(static_cast<int>(history_->msUntilMergeWindowEnds().value_or(0)));
}

std::optional<QByteArray> TfrmMain::snapshotDocument()
{
    try {
        return saveSettingsDocument(*config_, false, false).bytes;
    } catch (const UserError&) {
        // A configuration the writer refuses cannot be kept as a step; saving tells why.
        return std::nullopt;
    }
}

void TfrmMain::startHistory()
{
    mergeTimer_->stop();
    structureChangesAtRecord_ = treeModel_->structureChanges();
    selectionBefore_ = captionPathOf(selectedNode());
    if (std::optional<QByteArray> document = snapshotDocument())
        history_->reset(std::move(*document), captureView());
    else
        history_->clear();
    updateUndoActions();
}

void TfrmMain::recordChange(TreeNode* node)
{
    if (restoringHistory_) return;
    // The stores of one node keep their step open while the tree keeps its shape and no
    // command runs: its document is taken once, when the step closes.
    const int structure = treeModel_->structureChanges();
    const bool keepOpen = node && !commandView_ && structure == structureChangesAtRecord_;
    structureChangesAtRecord_ = structure;
    TreeViewState after = captureView();
    TreeViewState before = commandView_ ? *commandView_ : after;
    if (!commandView_) before.selected = selectionBefore_;
    selectionBefore_ = after.selected;
    history_->record(std::move(before), std::move(after), keepOpen);
    if (const std::optional<qint64> left = history_->msUntilMergeWindowEnds())
        mergeTimer_->start(static_cast<int>(*left));
    else
        mergeTimer_->stop();
    updateUndoActions();
}

void TfrmMain::undo()
{
    if (modemTaskRunning()) return;
    // What is still being typed (a name, a number) is a change of its own: it is stored and
    // then undone, also when it is the first change since the file was opened.
    if (!commitPendingEdits() || !history_->canUndo()) return;
    // A step still open (the field typed into) is closed and then undone.
    closeUndoStep();
    if (std::optional<UndoHistory::Restore> state = history_->undo()) restoreState(*state);
}

void TfrmMain::redo()
{
    if (modemTaskRunning()) return;
    if (!commitPendingEdits() || !history_->canRedo()) return;
    // The commit may have stored a change, which drops the steps to redo.
    closeUndoStep();
    if (std::optional<UndoHistory::Restore> state = history_->redo()) restoreState(*state);
}

void TfrmMain::restoreState(const UndoHistory::Restore& state)
{
    FlagGuard restoring(restoringHistory_);
    std::unique_ptr<Configuration> loaded;
    LoadOptions options;
    options.defaults = defaults_;
    try {
        loaded = loadConfiguration(state.document, false, options);
    } catch (const UserError& e) {
        // Our own document always loads; should it not, the configuration stays as it is
        // and the history starts again from it.
        showError(this, e.message());
        startHistory();
        return;
    }
    {
        // As opening swaps in a loaded configuration, but the panels keep their widgets and
        // only let go of their nodes, and the tree view keeps its model: a step back is
        // shown about as fast as the document loads. Freeing the replaced configuration
        // waits until the restored tree has been painted; until then the shown panel keeps
        // its node and goes straight to the restored one (letting go first would disable
        // and repaint every field of it).
        FlagGuard loading(fIsLoading);
        const EditorPanel* shown = dock_->currentPanel();
        const TreeNode& replacedRoot = config_->root();
        dock_->forEachPanel([&](PanelKind, EditorPanel& panel) {
            if (&panel != shown && panel.shownNode() && panel.shownNode()->isWithin(&replacedRoot))
                panel.UpdateDisplayData(nullptr);
        });
        const bool freePosted = replaced_ != nullptr;
        replaced_ = std::exchange(config_, std::move(loaded));
        if (!freePosted)
            QCoreApplication::postEvent(this, new QEvent(kFreeReplacedEvent),
                                        std::numeric_limits<int>::min());
        treeModel_->setRoot(config_->root());
        restoreView(state.view);
    }
    structureChangesAtRecord_ = treeModel_->structureChanges();
    mainTreeChange(selectedNode());
    // The shown panel, when the restored selection took another one (or none).
    forgetNodesWithin(replaced_->root());
    UpdateAllFormsWithNewGroups();
    setModified(!history_->atSavedState());
    updateUndoActions();
}

void TfrmMain::customEvent(QEvent* event)
{
    if (event->type() == kFreeReplacedEvent) replaced_.reset();
    QMainWindow::customEvent(event);
}

TreeViewState TfrmMain::captureView() const
{
    TreeViewState view;
    view.selected = captionPathOf(selectedNode());
    // Only expanded branches are walked: a collapsed device's values cost nothing.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0, rows = treeModel_->rowCount(parent); row < rows; ++row) {
            const QModelIndex index = treeModel_->index(row, 0, parent);
            if (!tree_->isExpanded(index)) continue;
            view.expanded.append(captionPathOf(treeModel_->nodeFromIndex(index)));
            walk(index);
        }
    };
    walk({});
    return view;
}

void TfrmMain::restoreView(const TreeViewState& view)
{
    TreeNode& root = config_->root();
    for (const CaptionPath& path : view.expanded)
        if (TreeNode* node = nodeAtCaptionPath(root, path))
            tree_->expand(treeModel_->indexFromNode(node));
    // A node the restored state lacks (an undone addition) gives way to its nearest ancestor.
    TreeNode* selected = nodeAtCaptionPath(root, view.selected, true);
    selectNode(selected ? selected : root.firstChild());
}

void TfrmMain::updateUndoActions()
{
    if (!undoAction_) return;
    undoAction_->setEnabled(history_->canUndo());
    redoAction_->setEnabled(history_->canRedo());
}

}  // namespace telmara
