/*
 * Checks the device password before a configuration transfer. The caller's fetch writes the
 * modem's settings into a file, the stored password is read from that file, and the user is
 * prompted through the session until the typed text matches. The stored password ends up in
 * session.devicePwd and the typed one in session.EnteredPwd.
 */
#include "DevicePasswordCheck.h"

#include "LinkError.h"
#include "model/Configuration.h"
#include "settings/SettingsDocument.h"

namespace telmara {

namespace {

QString readDevicePassword(const QString& fileName, const ProgramDefaults& defaults)
{
    Configuration scratch(defaults);  // the password mode reads nothing else into it
    LoadOptions options;
    options.mode = LoadMode::ReadDevicePassword;
    options.defaults = defaults;
    return LoadSettingsFile(scratch, fileName, false, options);
}

}  // namespace

PasswordCheck CheckDevicePassword(ModemSession& session, const QString& labelText,
                                  const QString& fileName, const FetchSettingsFile& fetch,
                                  const ProgramDefaults& defaults)
{
    LinkHost& host = session.host();
    const bool received =
        fetch(fileName, [&host](qint64 done, qint64 total) { host.ReportProgress(done, total); });
    if (!received) return PasswordCheck::NothingReceived;

    session.devicePwd = readDevicePassword(fileName, defaults);
    // An empty stored password means none is set; the typed one is cleared so that no earlier
    // entry stays behind.
    if (session.devicePwd.isEmpty()) {
        session.EnteredPwd.clear();
        return PasswordCheck::Passed;
    }
    const QString enter = QStringLiteral("Enter the current device password");
    QString prompt = labelText + QStringLiteral("\r\n") + enter;
    for (bool firstPrompt = true;; firstPrompt = false) {
        if (!session.EnterPwd(prompt)) {
            // Cancelling the first prompt is a plain cancel; cancelling after a wrong entry fails
            // the task.
            if (firstPrompt) return PasswordCheck::Cancelled;
            throw LinkError(QStringLiteral(
                "To read/write the configuration, you must specify the correct device password"));
        }
        host.SetLabelMessage(labelText, false);
        if (session.EnteredPwd == session.devicePwd) return PasswordCheck::Passed;
        prompt = labelText + QStringLiteral("\r\nIncorrect password. ") + enter;
    }
}

}  // namespace telmara
