// The main window's problems panel: the configuration check runs once changes pause, and a
// double-clicked problem selects its node in the tree.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeView>

#include "ConfigTreeModel.h"
#include "ProblemsPanel.h"
#include "TfrmMain.h"
#include "TreeFilterBox.h"
#include "model/Configuration.h"
#include "model/TreeNode.h"
#include "settings/ConfigurationCheck.h"

namespace telmara {

namespace {

// Long enough to cover a burst of stores while typing; short enough to feel immediate.
constexpr int kProblemCheckDelayMs = 400;
constexpr int kProblemsPanelHeight = 150;

}  // namespace

void TfrmMain::buildProblemsPanel()
{
    problemsPanel_ = new ProblemsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, problemsPanel_);
    problemsPanel_->hide();
    QAction* toggle = problemsPanel_->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionShowProblems"));
    menuBar()->addMenu(tr("&View"))->addAction(toggle);
    connect(problemsPanel_, &ProblemsPanel::nodeRequested, this, &TfrmMain::showProblemNode);
    // The first time it opens the panel takes a strip of the window, not half of it.
    connect(problemsPanel_, &QDockWidget::visibilityChanged, this,
            [this, sized = false](bool visible) mutable {
                if (!visible || sized) return;
                sized = true;
                resizeDocks({problemsPanel_}, {kProblemsPanelHeight}, Qt::Vertical);
            });

    problemCheckTimer_ = new QTimer(this);
    problemCheckTimer_->setSingleShot(true);
    problemCheckTimer_->setInterval(kProblemCheckDelayMs);
    connect(problemCheckTimer_, &QTimer::timeout, this, &TfrmMain::runProblemCheck);
}

bool TfrmMain::problemCheckPending() const
{
    return problemCheckTimer_->isActive();
}

void TfrmMain::scheduleProblemCheck()
{
    // Each change starts the wait again: a check runs when the changes pause.
    problemCheckTimer_->start();
}

void TfrmMain::runProblemCheck()
{
    problemCheckTimer_->stop();
    problemsPanel_->showProblems(checkConfiguration(*config_));
}

void TfrmMain::showProblemNode(const TreeNode* wanted)
{
    // The row's node may have gone since the check: only a live node is selected.
    TreeNode& root = config_->root();
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root)) {
        if (n != wanted) continue;
        // A node the filter hides is shown by clearing the filter first.
        const QModelIndex index = treeModel_->indexFromNode(n);
        for (QModelIndex i = index; i.isValid(); i = i.parent()) {
            if (tree_->isRowHidden(i.row(), i.parent())) {
                treeFilter_->lineEdit().clear();
                break;
            }
        }
        selectNode(n);
        tree_->setFocus(Qt::OtherFocusReason);
        return;
    }
}

}  // namespace telmara
