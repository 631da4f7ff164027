/*
 * Runs the connect, read and write jobs against a ModemSession, reports through its LinkHost, and
 * records the outcome in session.jobResult and the phase in session.fStep. Each task catches
 * UserError and passes it to failTask, which leaves the dialog open on the error. Tasks that end
 * normally close the dialog themselves. Reads and writes use the modem's web transfer when the
 * tools carry one, its port is held and the firmware reports the "Servlet" feature. Otherwise they
 * go through the device-password check and the OBEX closures in TaskTools.
 */
#include "Tasks.h"

#include "link/LinkError.h"
#include "link/ModemReplies.h"
#include "settings/TempFile.h"

namespace telmara {

namespace {

const QString kNoSettings =
    QStringLiteral("The modem does not have the current settings. (Or a read error)");

// A connect, read or write task that failed: the modem is asked back into command mode and
// the dialog shows the error until the user closes it.
void failTask(ModemSession& session, const UserError& error)
{
    // The escape comes first, so the modem is asked back into command mode before the error is
    // shown.
    session.escapeOnFailure();
    session.fExceptionMode = true;
    session.host().showError(QStringLiteral("Error:") + error.message());
}

bool webTransferAvailable(const ModemSession& session, const TaskTools& tools)
{
    // The minimum-version text that supportsFeature fills in is not needed here.
    QString unused;
    return tools.web && tools.web->hasCPort() &&
           session.supportsFeature(QStringLiteral("Servlet"), 2, unused);
}

// The checks before anything is sent: the modem is there, is the model the file was made
// for, and runs firmware that reads the file's format.
void checkDevice(ModemSession& session, const TaskRequest& request, const TaskTools& tools)
{
    session.host().SetLabelMessage(QStringLiteral("Device check"), true);
    if (!tools.findPorts()) throw LinkError(QStringLiteral("Error obtaining modem model"));
    // TNone means the file names no model, so any connected model passes.
    if (request.writingModel != TModemModel::TNone && request.writingModel != session.model())
        throw LinkError(QStringLiteral("The modem model in the configuration being written "
                                       "differs from the connected one."));
    QString minimumVersion;
    if (!session.supportsFeature(QStringLiteral("VersionForModem"),
                                 request.writingSettingsVersion, minimumVersion))
        throw LinkError(QStringLiteral("Configuration being uploaded needs firmware version not "
                                       "lower than %1. Current version of firmware in device "
                                       "now: %2")
                            .arg(minimumVersion, session.fwVersion()));
}

void writeSettings(ModemSession& session, const TaskRequest& request, const TaskTools& tools)
{
    const QString label = QStringLiteral("Writing configuration to the modem ..");
    session.host().SetLabelMessage(label, true);
    if (webTransferAvailable(session, tools)) {
        // A successful upload waits for the modem to restart. A failed one sets jobResult to
        // NotSet and skips the restart.
        if (tools.web->upload(session, request.settingsFileName))
            WaitForRestart(session, tools.findPorts);
        else
            session.jobResult = JobResult::NotSet;
        return;
    }
    PasswordCheck check = PasswordCheck::Passed;
    {
        // The modem's current settings only tell the device password; they go at once.
        const TempFile scratch = GetTempFile();
        check = CheckDevicePassword(session, label, scratch.path(), tools.fetchSettings,
                                    tools.defaults);
    }
    if (check == PasswordCheck::Cancelled) {
        session.jobResult = JobResult::NotSet;
        return;
    }
    LinkHost& host = session.host();
    tools.putSettings(request.settingsFileName,
                      [&host](qint64 done, qint64 total) { host.ReportProgress(done, total); });
    // fStep returns to -1 for the restart that follows the transfer.
    session.fStep = -1;
    StartApplication(session, tools.findPorts);
}

}  // namespace

void runConnectTask(ModemSession& session, const TaskTools& tools)
{
    session.fStep = 0;
    // Cancel is the default, so a connect that finds no link model, or that fails, reports as
    // cancelled.
    session.jobResult = JobResult::Cancel;
    try {
        session.host().SetLabelMessage(QStringLiteral("Opening the port ..."), false);
        if (tools.findPorts() && isLinkModel(session.model())) session.jobResult = JobResult::Ok;
        session.host().closeDialog();
    } catch (const UserError& error) {
        failTask(session, error);
        // The AT port is released, so a failed connect leaves no port held.
        session.freeAtPort();
        session.jobResult = JobResult::Cancel;
        session.host().closeDialog();
    }
}

void runReadSettingsTask(ModemSession& session, const QString& fileName, const TaskTools& tools)
{
    // This task increments fStep, while the other tasks reset it.
    ++session.fStep;
    const QString label = QStringLiteral("Reading the modem configuration ...");
    try {
        session.host().SetLabelMessage(label, true);
        if (!tools.findPorts()) {
            session.jobResult = JobResult::Cancel;
            return;
        }
        if (webTransferAvailable(session, tools)) {
            // A failed web download leaves jobResult as it was before the task.
            if (tools.web->download(session, fileName)) session.jobResult = JobResult::Ok;
            session.host().closeDialog();
            return;
        }
        switch (CheckDevicePassword(session, label, fileName, tools.fetchSettings,
                                    tools.defaults)) {
            // The LinkError thrown here reaches the catch below. failTask then shows kNoSettings
            // and the dialog stays open instead of closing.
            case PasswordCheck::NothingReceived:
                session.jobResult = JobResult::Cancel;
                throw LinkError(kNoSettings);
            case PasswordCheck::Cancelled:
                session.jobResult = JobResult::NotSet;
                break;
            case PasswordCheck::Passed:
                session.jobResult = JobResult::Ok;
                break;
        }
        session.host().closeDialog();
    } catch (const UserError& error) {
        failTask(session, error);
    }
}

void runWriteSettingsTask(ModemSession& session, const TaskRequest& request,
                          const TaskTools& tools)
{
    session.fStep = -1;  // the device check
    try {
        checkDevice(session, request, tools);
        session.fStep = 0;  // the transfer
        // With no file name only the device check runs, and jobResult is left as it was.
        if (!request.settingsFileName.isEmpty()) writeSettings(session, request, tools);
    } catch (const UserError& error) {
        failTask(session, error);
    }
}

NetworkSearchResult runTask(ModemSession& session, const TaskRequest& request,
                            const TaskTools& tools)
{
    switch (request.task) {
        case TTsk::tskConnect:
            runConnectTask(session, tools);
            break;
        case TTsk::tskReadSettings:
            runReadSettingsTask(session, request.settingsFileName, tools);
            break;
        case TTsk::tskWriteSettings:
            runWriteSettingsTask(session, request, tools);
            break;
        case TTsk::tskGetOperators:
            return runGetOperatorsTask(session, request, tools);
        // These tasks have no work here and fall through to the empty result, as the first three
        // tasks do.
        case TTsk::tskUpdateFw:
        case TTsk::tskReadLogs:
            break;
    }
    return {};
}

}  // namespace telmara
