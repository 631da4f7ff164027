/*
 * Turns command-line text into simulator settings: a comma-separated list of named network codes,
 * and fault names looked up in one fixed table that also supplies the list of all names. It also
 * scales nominal delays by the time scale.
 */
#include "SimConfig.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

namespace telmara {

namespace {

// One table serves both directions, name to fault and the list of names, so a fault added here is
// both accepted and listed.
constexpr std::array<std::pair<SimFault, const char*>, 6> kFaultNames{{
    {SimFault::Silence, "silence"},
    {SimFault::ShortObex, "short-obex"},
    {SimFault::RefuseChunk, "refuse-chunk"},
    {SimFault::LostDelete, "lost-delete"},
    {SimFault::NoReturn, "no-return"},
    {SimFault::UnplugMid, "unplug-mid"},
}};

}  // namespace

int SimConfig::scaledMs(int nominalMs) const
{
    // For example, 10000 ms at a scale of 0.5 gives 5000; a negative scale clamps to 0.
    const long scaled = std::lround(nominalMs * timeScale);
    return static_cast<int>(std::clamp(scaled, 0L, static_cast<long>(INT_MAX)));
}

std::optional<QList<SimNetwork>> parseSimNetworks(QStringView text)
{
    static const QRegularExpression kCode(QStringLiteral("^[0-9]{5,6}$"));
    QList<SimNetwork> networks;
    for (QStringView entry : text.split(u',', Qt::SkipEmptyParts)) {
        // The last '=' splits name from code, so a name may itself contain '=': "A=B=25001" gives
        // the name "A=B".
        const qsizetype equals = entry.lastIndexOf(u'=');
        if (equals < 0) return std::nullopt;
        SimNetwork network{entry.left(equals).trimmed().toString(),
                           entry.mid(equals + 1).trimmed().toString()};
        // A name with a double quote or comma could not be listed the way the module lists it.
        if (network.name.isEmpty() || network.name.contains(u'"') || network.name.contains(u',') ||
            !kCode.match(network.code).hasMatch())
            return std::nullopt;
        networks.append(network);
    }
    return networks;
}

std::optional<SimFault> simFaultFromName(QStringView name)
{
    for (const auto& [fault, faultName] : kFaultNames)
        if (name == QLatin1String(faultName)) return fault;
    return std::nullopt;
}

QStringList simFaultNames()
{
    QStringList names;
    for (const auto& entry : kFaultNames) names.append(QString::fromLatin1(entry.second));
    return names;
}

}  // namespace telmara
