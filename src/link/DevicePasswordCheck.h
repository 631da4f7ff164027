#pragma once
// The device password guards the modem's configuration: before a configuration is read or
// written over the AT port, the user must type the password stored in the modem's current
// "settings.dat".

#include <QString>
#include <functional>

#include "ModemSession.h"
#include "model/ProgramDefaults.h"

namespace telmara {

// Fetches the modem's "settings.dat" into `fileName`, reporting bytes done and expected.
// True when any data came.
using FetchSettingsFile = std::function<bool(
    const QString& fileName, const ProgressProc& progress)>;

enum class PasswordCheck {
    NothingReceived,  // the modem gave no settings file
    Cancelled,        // the user cancelled the first prompt
    Passed,           // no password is set, or the user typed it
};

// Fetches the settings into `fileName` and asks for the password they hold until the user
// types it. Throws LinkError when the user cancels after a wrong entry, and UserError when
// the file is not a settings document. A document without system settings holds the
// default device password of `defaults`.
PasswordCheck CheckDevicePassword(ModemSession& session, const QString& labelText,
                                  const QString& fileName, const FetchSettingsFile& fetch,
                                  const ProgramDefaults& defaults = {});

}  // namespace telmara
