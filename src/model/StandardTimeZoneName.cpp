#include "StandardTimeZoneName.h"

#include <QTimeZone>

namespace telmara {

QString currentStandardTimeZoneName()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QByteArray windowsId = QTimeZone::ianaIdToWindowsId(zone.id());
    if (!windowsId.isEmpty()) {
        if (windowsId == "UTC") return QStringLiteral("Coordinated Universal Time");
        return QString::fromLatin1(windowsId);
    }
    return zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
}

}  // namespace telmara
