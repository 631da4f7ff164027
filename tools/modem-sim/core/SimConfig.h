#pragma once
// What the simulated module is: its identity, SIM card, networks, file store, timing and the
// faults it injects. Filled from the command line; the core reads it only.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace telmara {

struct SimNetwork {
    QString name;
    QString code;  // numeric operator code, such as "25001"

    bool operator==(const SimNetwork&) const = default;
};

enum class SimFault { Silence, ShortObex, RefuseChunk, LostDelete, NoReturn, UnplugMid };

struct SimConfig {
    QString model = QStringLiteral("KA50-ZEL");
    QString firmware = QStringLiteral("1.1.20");
    QString imei = QStringLiteral("354966050112238");
    QString pin;  // empty: the SIM card asks for no PIN
    QList<SimNetwork> networks{{QStringLiteral("Demo Mobile"), QStringLiteral("25001")},
                               {QStringLiteral("Other Mobile"), QStringLiteral("25002")}};
    QString storeDir;
    double timeScale = 1.0;
    int restartDelayMs = 10000;
    QString stateFile;  // empty: the Userware settings live only as long as the process
    // Protects the container the web interface exchanges; empty: the program's shipped one.
    QString containerPassword;
    QSet<SimFault> faults;

    bool hasFault(SimFault fault) const { return faults.contains(fault); }
    // A simulated delay after the time scale; never negative.
    int scaledMs(int nominalMs) const;
};

// "Name=25001,Other=25002"; nothing when an entry lacks its name or numeric code.
std::optional<QList<SimNetwork>> parseSimNetworks(QStringView text);
std::optional<SimFault> simFaultFromName(QStringView name);
QStringList simFaultNames();

}  // namespace telmara
