// The main window's file commands with their dialogs, the manual, the device status page
// and the start-up switches.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextStream>
#include <QTreeView>
#include <QUrl>

#include "ConfigTreeModel.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "PanelDock.h"
#include "StatusField.h"
#include "TfrmMain.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/ModelNames.h"
#include "model/TreeNode.h"
#include "settings/CommandLine.h"
#include "settings/FileCommands.h"
#include "ui/FlagGuard.h"
#include "ui/dialogs/TfrmSelectProduct.h"

namespace telmara {
namespace {

const QStringList& fileFilters()
{
    static const QStringList filters{
        QStringLiteral("Modem settings all formats (*.kcf *.xml)"),
        QStringLiteral("Settings in binary format (*.kcf)"),
        QStringLiteral("Settings in human readable format (*.xml)"),
    };
    return filters;
}

// The wait cursor for a scope, restored on every path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The name with its last extension replaced by (or extended with) `extension`.
QString withExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + extension;
}

class WindowCommandLineHost : public CommandLineHost {
public:
    // `report` tells the user about a switch passed over, as the window reports its errors.
    WindowCommandLineHost(TfrmMain& window, std::function<void(const QString&)> report)
        : window_(window), report_(std::move(report))
    {
    }
    bool openFile(const QString& path, bool quiet) override
    {
        return window_.OpenFromFile(path, quiet);
    }
    bool saveFile(const QString& path) override { return window_.SaveToFile(path); }
    void close() override {}
    void reportSkipped(const QString& message) override { report_(message); }

private:
    TfrmMain& window_;
    std::function<void(const QString&)> report_;
};

bool noOneCanAnswer()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

bool TfrmMain::OpenFromFile(const QString& path, bool quiet)
{
    std::unique_ptr<Configuration> loaded;
    {
        WaitCursor wait;
        FlagGuard loading(fIsLoading);
        LoadOptions options;
        options.defaults = defaults_;
        try {
            // Read into a new configuration: a file that fails to load leaves the user's
            // configuration as it was.
            loaded = openFromFile(path, options);
        } catch (const UserError& e) {
            reportFileError(e.message());
            return false;
        }
        installConfiguration(std::move(loaded));
        // Only a file that loaded becomes the file in use: a later save must not offer the
        // name of one that failed. It is kept absolute, so that saving writes this very file
        // wherever the program's working folder or the dialogs' folder is by then.
        currentFile_ = QFileInfo(path).absoluteFilePath();
        fileStatus_->setText(QDir::toNativeSeparators(currentFile_));
    }
    mainTreeChange(selectedNode());
    UpdateAllFormsWithNewGroups();

    const TModemModel stored = config_->modemModel();
    if (!quiet && fModel != TModemModel::TNone && stored != TModemModel::TNone &&
        stored != fModel) {
        selectNode(config_->fSystemSettings);
        showInformation(this,
                        QStringLiteral("The model of the connected modem differs from the modem "
                                       "model chosen in the configuration now."),
                        QApplication::applicationDisplayName());
    }
    return true;
}

bool TfrmMain::SaveToFile(const QString& path)
{
    if (!commitPendingEdits())
        return false;
    WaitCursor wait;
    SaveOptions options;
    options.timeZones = &fTimeZonesList;
    QStringList skipped;
    options.reportItemError = [&skipped](const QString& message) { skipped << message; };
    try {
        saveToFile(*config_, path, options);
    } catch (const UserError& e) {
        reportFileError(e.message());
        return false;
    }
    fileStatus_->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    // Items the file could not take are not saved anywhere: the mark stays until they are.
    if (skipped.isEmpty())
        setModified(false);
    else
        reportFileError(skipped.join(QLatin1Char('\n')));
    return true;
}

bool TfrmMain::importDevices(const QString& path)
{
    TreeNode* channel = selectedNode();
    if (!channel || !channel->is(TNodeType::ntCommChannel))
        return false;
    closeUndoStep();
    std::optional<QString> error;
    const int devicesBefore = channel->childCount();
    {
        WaitCursor wait;
        FlagGuard loading(fIsLoading);
        forgetNodesWithin(*channel);
        auto change = treeModel_->beginStructureChange();
        LoadOptions options;
        options.defaults = defaults_;
        try {
            importDevicesFromFile(*config_, channel, path, options);
        } catch (const UserError& e) {
            error = e.message();
        }
    }
    tree_->expand(treeModel_->indexFromNode(channel));
    mainTreeChange(selectedNode());
    UpdateAllFormsWithNewGroups();
    // A file that failed part way may still have added devices before its error.
    if (!error || channel->childCount() != devicesBefore)
        configurationChanged(channel);
    // Shown once the tree is whole and loading has ended: a message box inside the change
    // would let the view paint an empty tree and the port watch act on it.
    if (error)
        showError(this, *error);
    return !error;
}

void TfrmMain::openWithDialog()
{
    if (!maybeSaveChanges())
        return;
    QFileDialog dialog(this, QStringLiteral("Open file"), programFolder_);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fileFilters());
    if (!currentFile_.isEmpty())
        dialog.setDirectory(QFileInfo(currentFile_).absolutePath());
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (OpenFromFile(path, false))
        noteRecentFile(path);
}

bool TfrmMain::saveWithDialog()
{
    // Committed before the dialog, so a refused name is seen before a file is chosen.
    if (!commitPendingEdits())
        return false;
    QFileDialog dialog(this, QStringLiteral("Save to file"), programFolder_);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(fileFilters());
    if (!currentFile_.isEmpty())
        dialog.selectFile(currentFile_);
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString path = dialog.selectedFiles().constFirst();
    const int filter = static_cast<int>(fileFilters().indexOf(dialog.selectedNameFilter()));
    if (filter == 2)
        path = withExtension(path, QStringLiteral(".xml"));
    else if (filter == 1)
        path = withExtension(path, QStringLiteral(".kcf"));
    if (!SaveToFile(path))
        return false;
    currentFile_ = QFileInfo(path).absoluteFilePath();
    noteRecentFile(path);
    return true;
}

bool TfrmMain::saveToCurrentFile()
{
    const CommandViewScope commandView(*this);
    if (currentFile_.isEmpty())
        return saveWithDialog();
    if (!SaveToFile(currentFile_))
        return false;
    noteRecentFile(currentFile_);
    return true;
}

void TfrmMain::importWithDialog()
{
    const TreeNode* node = selectedNode();
    if (!node || !node->is(TNodeType::ntCommChannel))
        return;
    if (!commitPendingEdits())
        return;
    QFileDialog dialog(this, QStringLiteral("Import devices from file"), programFolder_);
    dialog.setObjectName(QStringLiteral("ImportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fileFilters());
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    importDevices(dialog.selectedFiles().constFirst());
}

void TfrmMain::openManual()
{
    TModemModel model = config_->modemModel();
    const bool hasManual = model == TModemModel::TModem_PX1_ZEL ||
                           model == TModemModel::TGH_R_ZEL ||
                           model == TModemModel::TModem_PX2_ZEL;
    if (!hasManual) {
        model = TfrmSelectProduct::selectModel(
            this, {TModemModel::TModem_PX1_ZEL, TModemModel::TGH_R_ZEL,
                   TModemModel::TModem_PX2_ZEL});
        if (model == TModemModel::TNone)
            return;
    }
    const QString manual = QDir(programFolder_).filePath(modelManualFileName(model));
    if (!QFileInfo::exists(manual)) {
        showError(this, QStringLiteral("The manual \"%1\" was not found.")
                            .arg(QDir::toNativeSeparators(manual)));
        return;
    }
    if (!openUrl_(QUrl::fromLocalFile(manual)))
        showError(this, QStringLiteral("To open the .pdf file with the manual, Acrobat Reader "
                                       "must be installed."));
}

void TfrmMain::openDeviceStatus()
{
    openUrl_(QUrl(QStringLiteral("http://127.0.0.1:8181")));
}

void TfrmMain::reportFileError(const QString& text)
{
    if (errorReporting_ != ErrorReporting::Boxes)
        QTextStream(stderr) << "telmara: " << text << Qt::endl;
    if (errorReporting_ != ErrorReporting::StandardErrorOnly)
        showError(this, text);
}

CommandLineOutcome TfrmMain::processCommandLine(const QStringList& arguments)
{
    // A box nobody can see would hold the switches, and a script waiting for them, forever.
    struct Restore {
        ErrorReporting& reporting;
        ErrorReporting previous;
        ~Restore() { reporting = previous; }
    } restore{errorReporting_, errorReporting_};
    errorReporting_ = commandLineCloses(arguments) || noOneCanAnswer()
                          ? ErrorReporting::StandardErrorOnly
                          : ErrorReporting::BoxesAndStandardError;
    WindowCommandLineHost host(*this, [this](const QString& text) { reportFileError(text); });
    return ProcessCommandLine(arguments, host);
}

}  // namespace telmara
