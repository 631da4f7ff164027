#include "TfrmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ConfigTreeModel.h"
#include "CommandStates.h"
#include "MainToolStrips.h"
#include "ModemTask.h"
#include "Messages.h"
#include "PanelDock.h"
#include "ProblemsPanel.h"
#include "ProgramSettings.h"
#include "ProgramVersion.h"
#include "StatusField.h"
#include "TreeFilterBox.h"
#include "TreeImages.h"
#include "WholeCaptions.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/TreeNode.h"
#include "model/TreeSort.h"
#include "ui/editors/TfrmInfo.h"
#include "ui/FlagGuard.h"
#include "ui/undo/CaptionPaths.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/PendingInput.h"

namespace telmara {
namespace {

constexpr int kInitialWidth = 1280;
constexpr int kMinimumTreeWidth = 160;

}  // namespace

QString mainWindowCaption()
{
    return QStringLiteral("Telmara (KA50/GH-R/PX1/PX2)") + QLatin1Char(' ') +
           QStringLiteral(" version ") + programVersion();
}

TfrmMain::TfrmMain(ProgramDefaults defaults, QWidget* parent)
    : QMainWindow(parent),
      defaults_(std::move(defaults)),
      config_(std::make_unique<Configuration>(defaults_)),
      programFolder_(QCoreApplication::applicationDirPath()),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(mainWindowCaption());
    QApplication::setApplicationDisplayName(mainWindowCaption());
    strips_ = new MainToolStrips(*this, [this](CommandId id) { runCommand(id); });
    buildLayout();
    adoptHistory(std::make_unique<UndoHistory>());
    setupUndoCommands();
    setupRecentFiles();
    buildTagToolItems();
    fTimeZonesList = loadTimeZonesFile(programTimeZonesFilePath());

    installConfiguration(nullptr);
}

TfrmMain::~TfrmMain()
{
    destroying_ = true;
    // Panels may hold nodes of the configuration: they go before it does.
    dock_->discardAll();
}

void TfrmMain::buildLayout()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("mainSplitter"));
    splitter->setChildrenCollapsible(false);

    // The tree with its filter box above it.
    auto* treePane = new QWidget(splitter);
    auto* treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    tree_ = new QTreeView(treePane);
    treeFilter_ = new TreeFilterBox(*tree_, treePane);
    treeLayout->addWidget(treeFilter_);
    treeLayout->addWidget(tree_, 1);
    connect(treeFilter_, &TreeFilterBox::nextMatchRequested, this, &TfrmMain::findNext);
    tree_->setObjectName(QStringLiteral("mainTree"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setDragEnabled(true);
    tree_->setAcceptDrops(true);
    tree_->setDropIndicatorShown(true);
    tree_->setDragDropMode(QAbstractItemView::DragDrop);
    tree_->setDefaultDropAction(Qt::MoveAction);
    // A drop lands on the node under the mouse, never between rows.
    tree_->setDragDropOverwriteMode(true);
    tree_->setUniformRowHeights(true);
    showCaptionsWhole(*tree_);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setMinimumWidth(kMinimumTreeWidth);
    connect(tree_, &QWidget::customContextMenuRequested, this,
            &TfrmMain::showTreeContextMenu);

    dock_ = new PanelDock(
        [this](PanelKind kind, QWidget* parent) {
            EditorPanel* panel = panelFactory_ ? panelFactory_(kind, parent) : nullptr;
            return panel ? panel : createPanel(kind, parent);
        },
        splitter);
    dock_->setObjectName(QStringLiteral("dockArea"));
    splitter->addWidget(treePane);
    splitter->addWidget(dock_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The tree pane keeps the width the user gave it last time; the editor takes the rest.
    const int treeWidth = std::max(ProgramSettings::treePaneWidth(), kMinimumTreeWidth);
    splitter->setSizes({treeWidth, std::max(kInitialWidth - treeWidth, 1)});
    // Only a drag by the user moves the splitter; nothing is written until one happens.
    connect(splitter, &QSplitter::splitterMoved, this, [splitter] {
        ProgramSettings::setTreePaneWidth(splitter->sizes().constFirst());
    });
    setCentralWidget(splitter);

    fileStatus_ = new StatusField(500, statusBar());
    modemStatus_ = new StatusField(450, statusBar());
    fileStatus_->setObjectName(QStringLiteral("statusFile"));
    modemStatus_->setObjectName(QStringLiteral("statusModem"));
    statusBar()->addWidget(fileStatus_, 5);
    statusBar()->addWidget(modemStatus_, 4);
    connect(modemStatus_, &StatusField::clicked, this, &TfrmMain::copyModemStatus);

    strips_->action(CommandId::Open)->setShortcut(QKeySequence::Open);
    // The save button asks for a name every time; the key saves over the file in use.
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &TfrmMain::saveToCurrentFile);
    // Delete acts on the tree only: in an editor field the key edits text.
    auto* del = new QShortcut(QKeySequence::Delete, tree_, nullptr, nullptr,
                              Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] {
        if (strips_->action(CommandId::Del)->isEnabled())
            runCommand(CommandId::Del);
    });
    auto* newConfig = new QShortcut(QKeySequence::New, this);
    connect(newConfig, &QShortcut::activated, this, &TfrmMain::newConfiguration);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, treeFilter_, &TreeFilterBox::focusBox);
    auto* findNextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(findNextKey, &QShortcut::activated, this, &TfrmMain::findNext);
    buildProblemsPanel();
    resize(kInitialWidth, 800);
}

void TfrmMain::installConfiguration(std::unique_ptr<Configuration> config)
{
    // Panels may show nodes of the configuration being replaced.
    dock_->discardAll();
    // Its history ends with it: a step still open has nothing left to take its document from.
    history_->clear();
    if (config)
        config_ = std::move(config);
    auto* model = new ConfigTreeModel(config_->root(), this);
    model->canDrop = [this](TreeNode* source, TreeNode* target) {
        return canDrop(source, target);
    };
    model->drop = [this](TreeNode* source, TreeNode* target) { return drop(source, target); };
    // The view makes a new selection model for the new tree model and leaves the old one
    // to its owner: without this, every open would leave one behind.
    QItemSelectionModel* oldSelection = tree_->selectionModel();
    tree_->setModel(model);
    delete oldSelection;
    treeFilter_->setModel(model);
    delete treeModel_;
    treeModel_ = model;
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                mainTreeChange(treeModel_->nodeFromIndex(current));
            });
    selectNode(config_->root().firstChild());
    if (!fIsLoading)
        mainTreeChange(selectedNode());
    // A configuration just built, opened or read has nothing unsaved, nor anything to undo.
    setModified(false);
    scheduleProblemCheck();
    startHistory();
}

TreeNode* TfrmMain::selectedNode() const
{
    return treeModel_ ? treeModel_->nodeFromIndex(tree_->currentIndex()) : nullptr;
}

void TfrmMain::selectNode(TreeNode* node)
{
    if (!node) {
        tree_->setCurrentIndex({});
        return;
    }
    const QModelIndex index = treeModel_->indexFromNode(node);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

void TfrmMain::mainTreeChange(TreeNode* node)
{
    if (destroying_ || !node || fIsLoading)
        return;
    selectionBefore_ = captionPathOf(node);
    const PanelKind kind = panelFor(node);
    // What was typed into the panel belongs to the node it still shows, not to the new one.
    // After undo or redo it still shows a node of the replaced configuration, where nothing
    // is stored any more (the input was committed before).
    if (EditorPanel* shown = dock_->currentPanel(); shown && !restoringHistory_) {
        try {
            commitPendingInput(*shown);
        } catch (const UserError& e) {
            showError(this, e.message());
        }
    }
    // What is stored from now on belongs to another node: the open step ends here.
    closeUndoStep();
    updateCommandStates(node);
    showPanelFor(node, kind);
}

void TfrmMain::updateCommandStates(const TreeNode* node)
{
    const CommandStates st = computeCommandStates(node);
    strips_->setCommandState(CommandId::DevAdd, st.devAdd);
    strips_->setCommandState(CommandId::ValAdd, st.valAdd);
    strips_->setCommandState(CommandId::ValGrAdd, st.valGrAdd);
    strips_->setCommandState(CommandId::CmdAdd, st.cmdAdd);
    strips_->setCommandState(CommandId::VarGroupAdd, st.varGroupAdd);
    strips_->setCommandState(CommandId::VarAdd, st.varAdd);
    strips_->setCommandState(CommandId::Del, st.del);
    strips_->setCommandState(CommandId::Clone, st.clone);
    strips_->setCommandState(CommandId::Import, st.import);
    strips_->setCommandState(CommandId::ImportFromMib, st.importFromMib);
}

void TfrmMain::showPanelFor(TreeNode* node, PanelKind kind)
{
    if (kind == PanelKind::Unchanged)
        return;
    const QString info = infoPanelText(kind);
    // The three information texts share one panel.
    const PanelKind slot = info.isEmpty() ? kind : PanelKind::SchedulerInfo;
    EditorPanel* panel = kind == PanelKind::None ? nullptr : dock_->ensurePanel(slot);
    if (!panel) {
        dock_->showNothing();
        return;
    }
    if (auto* infoPanel = qobject_cast<TfrmInfo*>(panel))
        infoPanel->setInfoText(info);
    panel->UpdateDisplayData(node);
    dock_->showPanel(slot);
}

void TfrmMain::forgetNodesWithin(const TreeNode& subtree)
{
    dock_->forEachPanel([&subtree](PanelKind, EditorPanel& panel) {
        if (panel.shownNode() && panel.shownNode()->isWithin(&subtree))
            panel.UpdateDisplayData(nullptr);
    });
}

void TfrmMain::changeTreeStructure(TreeNode& root, const std::function<void()>& change)
{
    closeUndoStep();
    // Panels showing a node below `root` let go before the change may free it.
    dock_->forEachPanel([&root](PanelKind, EditorPanel& panel) {
        TreeNode* shown = panel.shownNode();
        if (shown && shown != &root && shown->isWithin(&root)) panel.UpdateDisplayData(nullptr);
    });
    {
        auto guard = treeModel_->beginStructureChange();
        change();
    }
    if (TreeNode* node = selectedNode()) mainTreeChange(node);
}

void TfrmMain::setPanelFactory(PanelFactory factory)
{
    dock_->discardAll();
    panelFactory_ = std::move(factory);
}

void TfrmMain::UpdateAllFormsWithNewGroups()
{
    FlagGuard updating(fAbGroupUpdating);
    dock_->forEachPanel([](PanelKind, EditorPanel& panel) { panel.FillAbonentGroupsList(); });
}

void TfrmMain::nodeCaptionChanged(TreeNode* node)
{
    if (!node)
        return;
    {
        auto change = treeModel_->beginStructureChange();
        if (TreeNode* parent = node->parent())
            sortSiblings(*parent);
        else
            sortSiblings(config_->root());
    }
    tree_->scrollTo(treeModel_->indexFromNode(node));
    // What the commands offer may follow the caption's record too (a channel's protocol).
    if (node == selectedNode())
        updateCommandStates(node);
}

void TfrmMain::showTreeContextMenu(const QPoint& pos)
{
    const QModelIndex index = tree_->indexAt(pos);
    if (index.isValid() && index != tree_->currentIndex())
        tree_->setCurrentIndex(index);
    const TreeNode* node = selectedNode();
    if (!node)
        return;
    const ContextMenuVisibility v = contextMenuVisibility(node);
    const std::pair<CommandId, bool> items[] = {
        {CommandId::AddCommChannel, v.addChannel},
        {CommandId::DevAdd, v.devAdd},
        {CommandId::ValGrAdd, v.valGrAdd},
        {CommandId::ValAdd, v.valAdd},
        {CommandId::AddSchedulerTask, v.addTask},
        {CommandId::CmdAdd, v.cmdAdd},
        {CommandId::VarGroupAdd, v.varGroupAdd},
        {CommandId::VarAdd, v.varAdd},
        {CommandId::AddTextVar, false},
        {CommandId::Del, v.del},
        {CommandId::Clone, v.clone},
        {CommandId::Import, v.import},
        {CommandId::ImportFromMib, false},
    };
    for (const auto& [id, visible] : items)
        strips_->menuItem(id)->setVisible(visible);
    showTagToolItems(v.duplicateDevice, v.tagCsv);
    // Undo and redo are always offered.
    strips_->contextMenu()->popup(tree_->viewport()->mapToGlobal(pos));
}

QString TfrmMain::statusText(int field) const
{
    return field == 0 ? fileStatus_->text() : modemStatus_->text();
}

void TfrmMain::setModemStatusText(const QString& text)
{
    modemStatus_->setText(text);
}

void TfrmMain::copyModemStatus()
{
    if (modemStatus_->text().isEmpty())
        return;
    QApplication::clipboard()->setText(modemStatus_->text());
    showInformation(this, QStringLiteral("Copied to the buffer."), QString());
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A modem task owns the window until it ends (the window is disabled meanwhile); closing
    // under it would leave its worker talking to a window that is gone.
    if (modemTaskRunning()) {
        event->ignore();
        return;
    }
    // Unsaved changes are offered for saving first; Cancel keeps the window open.
    if (!maybeSaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TfrmMain::runCommand(CommandId id)
{
    // Undoing what the command changes shows the tree as it was when it started.
    const CommandViewScope commandView(*this);
    try {
        switch (id) {
        case CommandId::Open:
            return openWithDialog();
        case CommandId::Save:
            saveWithDialog();
            return;
        case CommandId::Import:
            return importWithDialog();
        case CommandId::ImportFromMib:
            return showMibImport();
        case CommandId::Info:
            return openDeviceStatus();
        case CommandId::Help:
            return openManual();
        case CommandId::Del:
            return deleteSelected();
        case CommandId::Clone:
            return cloneSelected();
        case CommandId::AddCommChannel:
        case CommandId::DevAdd:
        case CommandId::ValGrAdd:
        case CommandId::ValAdd:
        case CommandId::AddSchedulerTask:
        case CommandId::CmdAdd:
        case CommandId::VarGroupAdd:
        case CommandId::VarAdd:
            return addNode(id);
        case CommandId::ReadFromModem:
            return btnReadFromModemClick();
        case CommandId::WriteToModem:
            return btnWriteToModemClick();
        case CommandId::UpdateFw:
            return btnUpdateFwClick();
        default:
            // "Read last modem logs" has no work.
            return;
        }
    } catch (const UserError& e) {
        showError(this, e.message());
    }
}

}  // namespace telmara
