#pragma once
// Built-in defaults that are program settings rather than constants: the GUI reads them
// from the user's settings, tests and the command-line tool use the shipped values.

#include <QString>

namespace telmara {

struct ProgramDefaults {
    QString devicePassword = QStringLiteral("qahtin");
    QString ntpServer = QStringLiteral("pool.ntp.org");
};

// The PIN the modem firmware takes for an unset SIM PIN.
inline const char* const kDefaultPinCode = "0000";

}  // namespace telmara
