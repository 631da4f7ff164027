// The main window's modem commands: the port watch and the connect task, reading and writing
// the configuration, the network search, and what the window does with each task's outcome.

#include <QApplication>
#include <QTimer>

#include "MainToolStrips.h"
#include "PanelDock.h"
#include "ui/editors/EditorPanel.h"
#include "Messages.h"
#include "StatusField.h"
#include "ModemTask.h"
#include "TfrmMain.h"
#include "model/Configuration.h"
#include "model/FeatureTable.h"
#include "model/ModelError.h"
#include "model/ModelNames.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "ui/FlagGuard.h"
#include "settings/SettingsDocument.h"
#include "ProgramSettings.h"
#include "ui/firmware/TfrmUpdateFw.h"
#include "ui/link/TfrmOperators.h"
#include "ui/link/TfrmResult.h"

namespace telmara {

namespace {

bool servletSupported(TModemModel model, const QString& fwVersion)
{
    try {
        return isFeatureSupported(model, fwVersion, QStringLiteral("Servlet"), 1);
    } catch (const UserError&) {
        return false;
    }
}

}  // namespace

void TfrmMain::setModemSetup(ModemToolsSetup setup, LinkTiming timing)
{
    modemSetup_ = std::move(setup);
    linkTiming_ = timing;
}

void TfrmMain::startModemWatch(int periodMs)
{
    if (!modemSetup_.makeEnumerator) return;
    if (!timerComportsChanged) {
        timerComportsChanged = new QTimer(this);
        connect(timerComportsChanged, &QTimer::timeout, this,
                &TfrmMain::timerComportsChangedTimer);
    }
    timerComportsChanged->start(periodMs);
}

bool TfrmMain::modemTaskRunning() const
{
    return !modemTasks_.empty();
}

void TfrmMain::timerComportsChangedTimer()
{
    // A task holds the modem's ports while it runs; a connect task started now could not
    // open them and would report the modem gone. The change is seen at the first tick after.
    if (modemTaskRunning() || !modemSetup_.makeEnumerator) return;
    const bool wasActive = timerComportsChanged && timerComportsChanged->isActive();
    if (timerComportsChanged) timerComportsChanged->stop();
    try {
        QStringList names;
        for (const ListedPort& port : modemSetup_.makeEnumerator()->serialPorts())
            names << port.name;
        if (names != fPortNames) {
            fPortNames = names;
            startModemTask({}, std::nullopt,
                           [this](Communicator& done) { onConnectResult(done); });
        }
    } catch (const UserError&) {
        // The next tick checks anew.
    }
    if (wasActive) timerComportsChanged->start();
}

void TfrmMain::startModemTask(TaskRequest request, std::optional<TempFile> file,
                              std::function<void(Communicator&)> onResult)
{
    auto task = std::make_unique<ModemTask>();
    task->file = std::move(file);
    if (task->file) request.settingsFileName = task->file->path();
    task->host = std::make_unique<ProgressDialogHost>(this);
    task->onResult = std::move(onResult);
    const ModemToolsSetup setup = modemSetup_;
    task->communicator = std::make_unique<Communicator>(
        std::move(request), *task->host,
        [setup](ModemSession& session) { return makeModemTools(session, setup); }, linkTiming_);
    ModemTask* raw = task.get();
    modemTasks_.push_back(std::move(task));
    // The progress dialog closes before the worker has let go of the ports: until the task
    // is gone, no other modem command may start.
    updateModemCommands();

    Communicator::Callbacks callbacks;
    callbacks.finishing = [this, raw](Communicator& communicator) {
        finishModemTask(*raw, communicator);
    };
    callbacks.ended = [this, raw](Communicator&) {
        // Runs inside the communicator's own signal: it is destroyed a moment later.
        QTimer::singleShot(0, this, [this, raw] {
            std::erase_if(modemTasks_, [raw](const auto& task) { return task.get() == raw; });
            updateModemCommands();
        });
    };
    raw->communicator->start(std::move(callbacks));
}

void TfrmMain::finishModemTask(ModemTask& task, Communicator& communicator)
{
    task.host->finishJob(communicator.exceptionMode());
    if (task.onResult) task.onResult(communicator);
}

void TfrmMain::updateModemCommands()
{
    const bool enabled = ModemAvailable && !modemTaskRunning();
    for (const CommandId id : {CommandId::ReadFromModem, CommandId::WriteToModem, CommandId::Logs,
                               CommandId::UpdateFw})
        strips_->setEnabled(id, enabled);
    dock_->forEachPanel([](PanelKind, EditorPanel& panel) { panel.modemAvailabilityChanged(); });
}

void TfrmMain::onConnectResult(Communicator& communicator)
{
    if (communicator.jobResult() == JobResult::Ok) {
        fModel = communicator.model();
        ffwVersion = communicator.fwVersion();
        ModemAvailable = true;
        strips_->setEnabled(CommandId::Info, servletSupported(fModel, ffwVersion) && hasCPort_ &&
                                                 hasCPort_());
        setModemStatusText(QStringLiteral("Connected to:%1, Firmware version:%2, IMEI: %3")
                               .arg(modelName(fModel), ffwVersion, communicator.Imei()));
        updateModemCommands();
        QApplication::processEvents();
        const TModemModel configured = config_->modemModel();
        if (configured != TModemModel::TNone && configured != fModel) {
            selectNode(config_->fSystemSettings);
            if (askYesNo(this, QStringLiteral("The model of the connected modem differs from the "
                                              "modem model chosen in the configuration now. "
                                              "Change modem model in configuration?")))
                changeModemModel(fModel);
        }
    } else {
        fModel = TModemModel::TNone;
        ModemAvailable = false;
        strips_->setEnabled(CommandId::Info, false);
        setModemStatusText({});
        updateModemCommands();
    }
    if (TreeNode* node = selectedNode()) mainTreeChange(node);
}

void TfrmMain::btnReadFromModemClick()
{
    if (!ModemAvailable || modemTaskRunning()) return;
    // What is read replaces the configuration: unsaved changes are offered for saving first.
    if (!maybeSaveChanges()) return;
    TaskRequest request;
    request.task = TTsk::tskReadSettings;
    startModemTask(std::move(request), GetTempFile(),
                   [this](Communicator& done) { onReadResult(done); });
}

void TfrmMain::onReadResult(Communicator& communicator)
{
    if (communicator.jobResult() != JobResult::Ok) return;
    // The received file goes into a new configuration: one that does not load leaves the
    // configuration the user had in place.
    auto received = std::make_unique<Configuration>(defaults_);
    LoadOptions options;
    options.defaults = defaults_;
    try {
        LoadSettingsFile(*received, communicator.SettingsFileName(), false, options);
    } catch (const UserError& e) {
        showError(this, e.message());
        return;
    }
    {
        FlagGuard loading(fIsLoading);
        installConfiguration(std::move(received));
        currentFile_.clear();
        fileStatus_->setText({});
    }
    UpdateAllFormsWithNewGroups();
    selectNode(config_->root().firstChild());
    mainTreeChange(selectedNode());
}

void TfrmMain::btnWriteToModemClick()
{
    if (!ModemAvailable || modemTaskRunning()) return;
    // The modem gets the name the user sees in the panel, not the one stored before it.
    if (!commitPendingEdits()) return;
    TempFile file = GetTempFile();
    TaskRequest request;
    request.task = TTsk::tskWriteSettings;
    SaveOptions options;
    options.timeZones = &fTimeZonesList;
    request.writingSettingsVersion = SaveSettingsFile(*config_, file.path(), false, false, options);
    request.writingModel = config_->modemModel();
    // The modem restarts at the end of a write: its ports vanish and come back, which is no
    // reason for a connect task.
    if (timerComportsChanged) timerComportsChanged->stop();
    startModemTask(std::move(request), std::move(file),
                   [this](Communicator& done) { onWriteResult(done); });
}

void TfrmMain::onWriteResult(Communicator& communicator)
{
    if (timerComportsChanged) timerComportsChanged->start();
    if (communicator.jobResult() != JobResult::Ok) return;
    if (!communicator.ResultList().join(QLatin1Char('\n')).trimmed().isEmpty())
        TfrmResult::showLog(this, communicator.ResultList());
}

void TfrmMain::startNetworkSearch(const QByteArray& pin, const QString& selectedOperator,
                                  std::function<void(const QString&)> chosen)
{
    // One task at a time holds the modem's ports.
    if (modemTaskRunning()) return;
    TaskRequest request;
    request.task = TTsk::tskGetOperators;
    request.pin = pin;
    request.selectedOperator = selectedOperator;
    startModemTask(std::move(request), std::nullopt,
                   [this, chosen = std::move(chosen)](Communicator& done) {
                       if (done.jobResult() != JobResult::Ok) {
                           showError(this, QStringLiteral("Could not get list of networks."),
                                     QStringLiteral("Error"));
                           return;
                       }
                       QList<OperatorEntry> entries;
                       for (const NetworkEntry& network : done.networks().networks)
                           entries.append({network.text, network.code});
                       TfrmOperators dialog(entries, done.networks().currentOperatorIndex, this);
                       if (dialog.exec() == QDialog::Accepted &&
                           !dialog.userselectedOperator.isEmpty() && chosen)
                           chosen(dialog.userselectedOperator.trimmed());
                   });
}

void TfrmMain::btnUpdateFwClick()
{
    if (!ModemAvailable || modemTaskRunning()) return;
    const TGSMSettings* gsm =
        config_->fGSMSettings ? config_->fGSMSettings->dataAs<TGSMSettings>() : nullptr;
    const TGSMSettings none;
    const TGSMSettings& gprs = gsm ? *gsm : none;
    TfrmUpdateFw dialog(this, fModel, ffwVersion, gprs.gprsAPN, gprs.gprsLogin,
                        gprs.gprsPassword, gprs.gprsDNS, ProgramSettings::firmwareHost());
    dialog.exec();
}

}  // namespace telmara
