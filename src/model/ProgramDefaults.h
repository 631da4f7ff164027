#pragma once
// Built-in defaults that are program settings rather than constants: the GUI reads them
// from the user's settings, tests and the command-line tool use the shipped values.

#include <QString>
#include <cstdint>

namespace telmara {

struct ProgramDefaults {
    QString devicePassword = QStringLiteral("qahtin");
    QString ntpServer = QStringLiteral("pool.ntp.org");
    // Protects the container's entry. Containers saved earlier and those the modem's web
    // interface hands out use the shipped value, so changing it makes them unreadable.
    QString containerPassword = QStringLiteral("{5E7C2A91-B4F8-4D36-A1E9-C73F28B60D45}");
    // The web data server the modem sends to, named in the editors' captions.
    QString webDataServerName = QStringLiteral("Telmara Web");
    // The private enterprise number in the OID prefix the SNMP agent's channel shows.
    std::uint32_t snmpEnterpriseNumber = 99999;
};

// The PIN the modem firmware takes for an unset SIM PIN.
inline const char* const kDefaultPinCode = "0000";

}  // namespace telmara
