/*
 * Maps time zones to the standard names used by the modem's zone list. windowsTimeZones builds a
 * catalogue from Qt's zone ids plus ids found by scanning the zone-info directory. Each Windows id
 * in it is paired with a usable IANA zone and that zone's rule for a year. standardTimeZoneName
 * uses Qt's Windows mapping first, then a UTC test, then a catalogue search by rule, then the
 * zone's own display name.
 */
#include "StandardTimeZoneName.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QtGlobal>
#include <algorithm>

#include "TimeZoneRules.h"

namespace telmara {

namespace {

QString zoneInfoDirectory()
{
    // TZDIR, when set, wins. Otherwise the first existing directory of the three common locations
    // is used, and with none the file scan yields no ids.
    const QString fromEnvironment = qEnvironmentVariable("TZDIR");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    for (const char* candidate :
         {"/usr/share/zoneinfo", "/usr/lib/zoneinfo", "/usr/share/lib/zoneinfo"}) {
        if (QDir(QString::fromLatin1(candidate)).exists()) return QString::fromLatin1(candidate);
    }
    return {};
}

// Zone ids named by the zone files, aliases included.
QList<QByteArray> zoneFileIds()
{
    QList<QByteArray> ids;
    const QString root = zoneInfoDirectory();
    if (root.isEmpty()) return ids;
    const QDir rootDir(root);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString id = rootDir.relativeFilePath(it.next());
        // The posix/ and right/ subtrees hold prefixed copies of the zones, so they are skipped to
        // keep those paths out of the id list.
        if (id.startsWith(QLatin1String("posix/")) || id.startsWith(QLatin1String("right/")))
            continue;
        ids.append(id.toUtf8());
    }
    return ids;
}

}  // namespace

QString standardNameForWindowsId(QByteArrayView windowsId)
{
    if (windowsId == QByteArrayView("UTC")) return QStringLiteral("Coordinated Universal Time");
    return QString::fromLatin1(windowsId);
}

std::vector<WindowsTimeZone> windowsTimeZones(int year)
{
    // The two sources may overlap. Sorting makes "first IANA id" the alphabetically first and
    // keeps the result the same from run to run.
    QList<QByteArray> ianaIds = QTimeZone::availableTimeZoneIds() + zoneFileIds();
    std::sort(ianaIds.begin(), ianaIds.end());
    // Windows id -> first IANA id found for it, in case its default zone is unknown here.
    QMap<QByteArray, QByteArray> firstIanaId;
    for (const QByteArray& ianaId : ianaIds) {
        // Ids Qt cannot map give an empty Windows id and are skipped; the first IANA id per
        // Windows id is kept.
        const QByteArray windowsId = QTimeZone::ianaIdToWindowsId(ianaId);
        if (!windowsId.isEmpty() && !firstIanaId.contains(windowsId))
            firstIanaId.insert(windowsId, ianaId);
    }

    std::vector<WindowsTimeZone> zones;
    for (auto it = firstIanaId.cbegin(); it != firstIanaId.cend(); ++it) {
        // Qt's default zone for the Windows id is preferred, and the remembered IANA id is used
        // only when that default is not valid on this system.
        QByteArray ianaId = QTimeZone::windowsIdToDefaultIanaId(it.key());
        QTimeZone zone(ianaId);
        if (!zone.isValid()) {
            ianaId = it.value();
            zone = QTimeZone(ianaId);
        }
        // A Windows id with neither zone valid is left out of the catalogue.
        if (!zone.isValid()) continue;
        zones.push_back(
            {it.key(), ianaId, standardNameForWindowsId(it.key()), ruleForZone(zone, year)});
    }
    std::sort(zones.begin(), zones.end(), [](const WindowsTimeZone& a, const WindowsTimeZone& b) {
        if (a.rule.Bias != b.rule.Bias) return a.rule.Bias > b.rule.Bias;  // west first
        // Zones with equal Bias are ordered by name so that the catalogue order is fixed.
        return a.standardName < b.standardName;
    });
    return zones;
}

QString standardTimeZoneName(const QTimeZone& zone, int year)
{
    if (!zone.isValid()) return {};
    const QByteArray windowsId = QTimeZone::ianaIdToWindowsId(zone.id());
    // Qt's own mapping decides whenever it knows the zone.
    if (!windowsId.isEmpty()) return standardNameForWindowsId(windowsId);

    const TimeZoneRule rule = ruleForZone(zone, year);
    // UTC under its many aliases (UTC, Etc/UCT, Zulu, ...) is the one zone without territory.
    if (rule == TimeZoneRule{} && zone.territory() == QLocale::AnyTerritory)
        return standardNameForWindowsId("UTC");

    QString sameRule;
    // The catalogue is rebuilt for the given year on each call.
    for (const WindowsTimeZone& candidate : windowsTimeZones(year)) {
        if (candidate.rule != rule) continue;
        // A candidate whose Windows id has IANA zones in this zone's territory is returned at
        // once. Otherwise the first candidate with the same rule is remembered as a fallback.
        if (!QTimeZone::windowsIdToIanaIds(candidate.windowsId, zone.territory()).isEmpty())
            return candidate.standardName;
        if (sameRule.isEmpty()) sameRule = candidate.standardName;
    }
    if (!sameRule.isEmpty()) return sameRule;
    return zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
}

QString currentStandardTimeZoneName()
{
    // The current year is passed, so the rule comes from this year's transitions.
    return standardTimeZoneName(QTimeZone::systemTimeZone(), QDate::currentDate().year());
}

}  // namespace telmara
