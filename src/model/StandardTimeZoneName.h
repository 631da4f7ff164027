#pragma once
// Time-zone names in the naming the modem's time-zone list uses: the Windows zone ids, with
// "Coordinated Universal Time" for UTC. The list generator and the default of a new
// configuration both name zones here, so a new configuration finds its zone in the list.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTimeZone>
#include <vector>

#include "TimeZoneList.h"

namespace telmara {

// The standard name for a Windows zone id.
QString standardNameForWindowsId(QByteArrayView windowsId);

struct WindowsTimeZone {
    QByteArray windowsId;
    QByteArray ianaId;  // the zone the rule is taken from
    QString standardName;
    TimeZoneRule rule;  // as it runs in the year asked for
};

// Every Windows zone that the system's tz database can stand for, sorted by standard
// offset, then standard name. Besides the canonical zones the zone files are scanned too:
// Qt maps some zones only by their older aliases (Asia/Calcutta, Etc/UTC).
std::vector<WindowsTimeZone> windowsTimeZones(int year);

// The standard name of `zone`. A zone Qt cannot map (a renamed one such as Europe/Kyiv)
// takes the first zone of the catalogue with its rule, preferring one used in its
// territory; failing that its own long standard name.
QString standardTimeZoneName(const QTimeZone& zone, int year);

// The standard name of the computer's time zone.
QString currentStandardTimeZoneName();

}  // namespace telmara
