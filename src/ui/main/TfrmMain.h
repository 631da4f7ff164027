#pragma once
// The program's only top-level window: the configuration tree on the left, the editor panel
// of the selected node on the right, the commands above and the status below. It owns the
// configuration it shows and swaps in a new one only when a file was read completely.

#include <QEvent>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "MainCommands.h"
#include "link/LinkTiming.h"
#include "link/tasks/ModemTools.h"
#include "settings/CommandLine.h"
#include "settings/TempFile.h"
#include "PanelChoice.h"
#include "model/Enums.h"
#include "model/ProgramDefaults.h"
#include "model/TimeZoneList.h"
#include "ui/editors/EditorHost.h"
#include "ui/undo/UndoHistory.h"

class QAction;
class QMenu;
class QTimer;
class QTreeView;
class QSplitter;
class QUrl;

namespace telmara {

class Configuration;
class ConfigTreeModel;
class EditorPanel;
class MainToolStrips;
struct ModemTask;
class Communicator;
class PanelDock;
class ProblemsPanel;
class StatusField;
class TfrmSnmpImport;
class TreeFilterBox;
class TreeNode;

class TfrmMain : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    explicit TfrmMain(ProgramDefaults defaults, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // EditorHost
    Configuration& configuration() override { return *config_; }
    bool isLoading() const override { return fIsLoading; }
    bool isAbGroupUpdating() const override { return fAbGroupUpdating; }
    void UpdateAllFormsWithNewGroups() override;
    void configurationChanged(TreeNode* node) override;
    void nodeCaptionChanged(TreeNode* node) override;
    void changeTreeStructure(TreeNode& root, const std::function<void()>& change) override;
    bool changeModemModel(TModemModel model) override;
    bool modemAvailable() const override { return ModemAvailable && !modemTaskRunning(); }
    QWidget* dialogParent() override { return this; }

    // Selection.
    TreeNode* selectedNode() const;
    void selectNode(TreeNode* node);
    // The selection-change handler; every command that changes the tree calls it with the
    // node that is now selected.
    void mainTreeChange(TreeNode* node);

    // Commands, as the buttons and menu items run them.
    void runCommand(CommandId id);
    // Replaces the configuration with a new default one, after the unsaved-changes question.
    void newConfiguration();
    // Whether the configuration changed since it was built, opened, read or saved. The
    // caption carries a leading "*" meanwhile.
    bool isModified() const { return modified_; }
    // Files. Each shows its errors and returns whether it succeeded.
    bool OpenFromFile(const QString& path, bool quiet);
    bool SaveToFile(const QString& path);
    bool importDevices(const QString& path);
    // The start-up switches. Their errors also go to standard error, and go there alone when
    // no one can answer a message box: with "close", or on a platform without a screen.
    CommandLineOutcome processCommandLine(const QStringList& arguments);

    // Undo and redo of committed changes: each loads the configuration as it was before
    // (after) the change and shows the selection and expanded branches of then. Opening,
    // reading from the modem and a new configuration start a new history.
    void undo();
    void redo();
    const UndoHistory& history() const { return *history_; }
    // Puts `history` in place of the window's own (tests give a clock and a memory limit) and
    // starts it at the configuration shown now.
    void setUndoHistory(std::unique_ptr<UndoHistory> history);
    // Takes the document of the step still open (the keystrokes of one field), so that the
    // next change starts a step of its own. Selecting another node, tree commands, undo, redo
    // and saving do this themselves, and so does the merge timer once the step's merge window
    // has passed.
    void closeUndoStep();
    QTimer* undoMergeTimer() const { return mergeTimer_; }
    // Posted by undo and redo to free the configuration they replaced, with the lowest
    // priority: the restored tree is repainted first, and the user does not wait for it.
    static constexpr QEvent::Type kFreeReplacedEvent = QEvent::Type(QEvent::User + 1);
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // Recent files: the open button's drop-down lists the files last opened or saved here.
    void noteRecentFile(const QString& path);
    // Opens a listed file after the unsaved-changes question; a file that is gone is taken
    // off the list with a message.
    void openRecentFile(const QString& path);
    QMenu* recentFilesMenu() const { return recentMenu_; }
    void fillRecentFilesMenu();

    // Parts tests and the program's entry look at.
    MainToolStrips& strips() const { return *strips_; }
    PanelDock& dock() const { return *dock_; }
    QTreeView& treeView() const { return *tree_; }
    ConfigTreeModel& treeModel() const { return *treeModel_; }
    TreeFilterBox& treeFilter() const { return *treeFilter_; }
    ProblemsPanel& problemsPanel() const { return *problemsPanel_; }
    // Whether a configuration check waits for its timer (changes are checked once typing
    // pauses, not per keystroke).
    bool problemCheckPending() const;
    QString statusText(int field) const;
    void setModemStatusText(const QString& text);
    const QString& currentFile() const { return currentFile_; }

    // Panels made by `factory` stand in for the program's own for the kinds it makes (null
    // for the others); tests use it for panels the program does not have. Panels already
    // made are discarded.
    using PanelFactory = std::function<EditorPanel*(PanelKind, QWidget* parent)>;
    void setPanelFactory(PanelFactory factory);

    // The folder of the program: manuals, time zones, and where file dialogs start.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // How documents and web pages are handed to the desktop; tests record the calls.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }

    // The modem link. The program starts the port watch once the window is up; tests set up
    // their own modem (a simulator's ports, scaled timing) first.
    void setModemSetup(ModemToolsSetup setup, LinkTiming timing = {});
    void startModemWatch(int periodMs = 1000);
    // One check of the serial-port set; a change starts a connect task.
    void timerComportsChangedTimer();
    void btnReadFromModemClick();
    void btnWriteToModemClick();
    void btnUpdateFwClick();
    // Searches the mobile networks; `chosen` receives the code the user selected.
    void startNetworkSearch(const QByteArray& pin, const QString& selectedOperator,
                            std::function<void(const QString&)> chosen) override;
    bool modemTaskRunning() const;
    // Whether the local proxy holds the modem's web port.
    void setWebPortCheck(std::function<bool()> hasCPort) { hasCPort_ = std::move(hasCPort); }
    QTimer* portTimer() const { return timerComportsChanged; }

    // State of the connected modem, set by the modem link.
    TModemModel fModel = TModemModel::TNone;
    QString ffwVersion;
    bool ModemAvailable = false;
    QStringList fPortNames;
    TimeZoneList fTimeZonesList;

protected:
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void buildLayout();
    void buildProblemsPanel();
    void installConfiguration(std::unique_ptr<Configuration> config);
    void updateCommandStates(const TreeNode* node);
    void showPanelFor(TreeNode* node, PanelKind kind);
    EditorPanel* createPanel(PanelKind kind, QWidget* parent);
    void forgetNodesWithin(const TreeNode& subtree);
    void showTreeContextMenu(const QPoint& pos);

    // Tree commands.
    void addNode(CommandId id);
    void deleteSelected();
    void cloneSelected();
    bool canDrop(TreeNode* source, TreeNode* target) const;
    bool drop(TreeNode* source, TreeNode* target);
    // F3: selects the next node the tree filter finds, after the selected one.
    void findNext();

    // The context menu's tag tools: duplicating a Modbus device, its tags as a CSV table.
    void buildTagToolItems();
    void showTagToolItems(bool duplicateDevice, bool tagCsv);
    void duplicateSelected();
    void exportTagCsvWithDialog();
    void importTagCsvWithDialog();

    // The problems panel: a check after a quiet moment, and its node shown on request.
    void scheduleProblemCheck();
    void runProblemCheck();
    void showProblemNode(const TreeNode* node);

    // Unsaved changes. Pending name edits of the shown panel are committed first; false when
    // that commit was refused.
    bool commitPendingEdits();
    // Asks "save changes?" when there are unsaved changes; true when the caller may go on
    // (saved, discarded, or nothing to save).
    bool maybeSaveChanges();
    void setModified(bool modified);

    // Undo history.
    void setupUndoCommands();
    void startHistory();
    void recordChange(TreeNode* node);
    std::optional<QByteArray> snapshotDocument();
    void adoptHistory(std::unique_ptr<UndoHistory> history);
    void mergeWindowTimeout();
    TreeViewState captureView() const;
    void restoreView(const TreeViewState& view);
    void restoreState(const UndoHistory::Restore& state);
    void updateUndoActions();
    void setupRecentFiles();

    // File commands with their dialogs.
    void openWithDialog();
    // True when the configuration was saved.
    bool saveWithDialog();
    // Saves over the file in use without a question; asks for a name when there is none.
    bool saveToCurrentFile();
    void importWithDialog();
    void openManual();
    void openDeviceStatus();
    void copyModemStatus();
    // The MIB import tool window, made on first use and kept.
    void showMibImport();

    // Modem tasks.
    void startModemTask(TaskRequest request, std::optional<TempFile> file,
                        std::function<void(Communicator&)> onResult);
    void finishModemTask(ModemTask& task, Communicator& communicator);
    void onConnectResult(Communicator& communicator);
    void onReadResult(Communicator& communicator);
    void onWriteResult(Communicator& communicator);
    // The modem commands are offered while a modem is identified and no task runs.
    void updateModemCommands();

    ProgramDefaults defaults_;
    std::unique_ptr<Configuration> config_;
    bool fIsLoading = false;
    bool fAbGroupUpdating = false;
    bool destroying_ = false;
    bool modified_ = false;
    // Where the file commands report errors; the start-up switches change it while they run.
    enum class ErrorReporting { Boxes, BoxesAndStandardError, StandardErrorOnly };
    ErrorReporting errorReporting_ = ErrorReporting::Boxes;
    void reportFileError(const QString& text);
    QString currentFile_;
    QString programFolder_;
    std::function<bool(const QUrl&)> openUrl_;
    PanelFactory panelFactory_;

    QTreeView* tree_ = nullptr;                // owned by the splitter
    ConfigTreeModel* treeModel_ = nullptr;     // owned by this window
    TreeFilterBox* treeFilter_ = nullptr;      // owned by the splitter
    ProblemsPanel* problemsPanel_ = nullptr;   // owned by this window
    QTimer* problemCheckTimer_ = nullptr;      // owned by this window
    PanelDock* dock_ = nullptr;                // owned by the splitter
    MainToolStrips* strips_ = nullptr;         // owned by this window
    StatusField* fileStatus_ = nullptr;        // owned by the status bar
    StatusField* modemStatus_ = nullptr;       // owned by the status bar

    ModemToolsSetup modemSetup_;
    LinkTiming linkTiming_;
    std::function<bool()> hasCPort_;
    QTimer* timerComportsChanged = nullptr;  // owned by this window

    std::unique_ptr<UndoHistory> history_;
    bool restoringHistory_ = false;
    // The configuration undo or redo replaced, until its free event comes.
    std::unique_ptr<Configuration> replaced_;
    // The view when the running tree command started: what undoing it shows again.
    std::optional<TreeViewState> commandView_;
    // Holds that view while the outermost command runs.
    class CommandViewScope {
    public:
        explicit CommandViewScope(TfrmMain& window)
            : view_(window.commandView_), owner_(!window.commandView_)
        {
            if (owner_) {
                // A step still open ends before the command changes anything.
                window.closeUndoStep();
                view_ = window.captureView();
            }
        }
        ~CommandViewScope()
        {
            if (owner_)
                view_.reset();
        }
        CommandViewScope(const CommandViewScope&) = delete;
        CommandViewScope& operator=(const CommandViewScope&) = delete;

    private:
        std::optional<TreeViewState>& view_;
        bool owner_;
    };
    int structureChangesAtRecord_ = 0;
    // The selected node as it was named when it was selected or last changed: a rename
    // stored since then is undone to this name.
    CaptionPath selectionBefore_;
    QTimer* mergeTimer_ = nullptr;   // owned by this window; ends an open step
    QAction* undoAction_ = nullptr;  // owned by this window
    QAction* redoAction_ = nullptr;  // owned by this window
    QMenu* recentMenu_ = nullptr;    // owned by this window
    std::vector<std::unique_ptr<ModemTask>> modemTasks_;
    TfrmSnmpImport* snmpImport_ = nullptr;  // owned by this window
    QAction* miDuplicateDevice_ = nullptr;  // owned by the context menu
    QAction* miExportTagCsv_ = nullptr;     // owned by the context menu
    QAction* miImportTagCsv_ = nullptr;     // owned by the context menu
};

// "Telmara (KA50/GH-R/PX1/PX2)  version 1.2.3.4" for the program's version.
QString mainWindowCaption();

}  // namespace telmara
