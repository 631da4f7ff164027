// The main window's tree commands: add, delete, clone, drag and drop, the next filter match.

#include <QTreeView>

#include "ConfigTreeModel.h"
#include "MainToolStrips.h"
#include "Messages.h"
#include "PanelDock.h"
#include "TreeFilterBox.h"
#include "TfrmMain.h"
#include "model/Configuration.h"
#include "model/TreeAdd.h"
#include "model/TreeClone.h"
#include "model/TreeDelete.h"
#include "model/TreeFilter.h"
#include "model/TreeMove.h"
#include "model/TreeNode.h"
#include "ui/FlagGuard.h"
#include "ui/editors/EditorPanel.h"

namespace telmara {

void TfrmMain::addNode(CommandId id)
{
    // The tree commands work on what is stored: what was typed is committed first.
    if (!commitPendingEdits())
        return;
    TreeNode* from = selectedNode();
    if (id == CommandId::AddCommChannel)
        selectNode(nullptr);
    TreeNode* added = nullptr;
    {
        auto change = treeModel_->beginStructureChange();
        Configuration& config = *config_;
        switch (id) {
        case CommandId::AddCommChannel:
            added = addChannel(config);
            break;
        case CommandId::DevAdd:
            added = addDevice(config, from);
            break;
        case CommandId::ValGrAdd:
            added = addValuesGroup(config, from);
            break;
        case CommandId::ValAdd:
            added = addValue(config, from);
            break;
        case CommandId::AddSchedulerTask:
            added = addTask(config);
            break;
        case CommandId::CmdAdd:
            added = addCommand(config, from);
            break;
        case CommandId::VarGroupAdd:
            added = addVariablesGroup(config, from);
            break;
        case CommandId::VarAdd:
            added = addVariable(config, from);
            break;
        default:
            break;
        }
    }
    if (!added) {
        if (id == CommandId::AddCommChannel)
            selectNode(from);
        return;
    }
    selectNode(added);
    configurationChanged(added);
}

void TfrmMain::deleteSelected()
{
    // The tree commands work on what is stored: what was typed is committed first.
    if (!commitPendingEdits())
        return;
    TreeNode* node = selectedNode();
    if (!node)
        return;
    const QString question = deleteQuestion(*node);
    if (question.isEmpty() || !askYesNo(this, question))
        return;
    QStringList places;
    TryToDeleteNode(*config_, *node, places);
    if (!places.isEmpty()) {
        showError(this, deleteRefusedMessage(*node, places));
        return;
    }
    forgetNodesWithin(*node);
    TreeNode* parent = node->parent();  // outlives the removal
    TreeNode* next = nullptr;
    {
        FlagGuard loading(fIsLoading);
        auto change = treeModel_->beginStructureChange();
        next = removeNode(*config_, *node);
    }
    selectNode(next);
    mainTreeChange(next);
    if (next)
        configurationChanged(parent);
}

void TfrmMain::cloneSelected()
{
    // The tree commands work on what is stored: what was typed is committed first.
    if (!commitPendingEdits())
        return;
    TreeNode* node = selectedNode();
    if (!node)
        return;
    TreeNode* copy = nullptr;
    {
        FlagGuard loading(fIsLoading);
        auto change = treeModel_->beginStructureChange();
        copy = cloneNode(*config_, *node);
    }
    if (!copy)
        return;
    selectNode(copy);
    mainTreeChange(copy);
    configurationChanged(copy);
}

bool TfrmMain::canDrop(TreeNode* source, TreeNode* target) const
{
    // The node being dragged is always the selected one.
    return source && source == selectedNode() && mainTreeDragOver(source, target);
}

bool TfrmMain::drop(TreeNode* source, TreeNode* target)
{
    if (!source || !target || source == target || source != selectedNode())
        return false;
    if (!mainTreeDragOver(source, target))
        return false;
    // Undoing the move shows the tree as it was when the drag began.
    const CommandViewScope commandView(*this);
    TreeNode* moved = nullptr;
    QStringList refusals;
    {
        auto change = treeModel_->beginStructureChange();
        moved = mainTreeDragDrop(*config_, *source, *target,
                                 [&refusals](const QString& message) { refusals << message; });
    }
    // Shown once the tree is whole again: a message box inside the change would let the view
    // paint an empty tree and the port watch select nodes underneath it.
    for (const QString& message : refusals)
        showError(this, message);
    if (!moved)
        return false;
    tree_->expand(treeModel_->indexFromNode(target));
    selectNode(moved);
    mainTreeChange(moved);
    configurationChanged(moved);
    return true;
}

void TfrmMain::findNext()
{
    const NodeFilter filter = treeFilter_->filter();
    if (filter.isEmpty()) {
        treeFilter_->focusBox();
        return;
    }
    if (TreeNode* node = nextMatch(config_->root(), selectedNode(), filter))
        selectNode(node);
}

}  // namespace telmara
