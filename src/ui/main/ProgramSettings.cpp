/*
 * Reads and writes the program's settings through QSettings, each call opening its own QSettings
 * on the application's default store. Getters fall back to a fixed value when a key is absent, and
 * only the setters write.
 */
#include "ProgramSettings.h"

#include <QSettings>

namespace telmara {

ProgramDefaults ProgramSettings::load()
{
    const QSettings settings;
    return load(settings);
}

ProgramDefaults ProgramSettings::load(const QSettings& settings)
{
    // A default-constructed ProgramDefaults provides the value used for each key the store lacks.
    ProgramDefaults shipped;
    ProgramDefaults d;
    d.containerPassword =
        settings.value(kContainerPassword, shipped.containerPassword).toString();
    d.devicePassword = settings.value(kDevicePassword, shipped.devicePassword).toString();
    d.ntpServer = settings.value(kNtpServer, shipped.ntpServer).toString();
    d.webDataServerName =
        settings.value(kWebDataServerName, shipped.webDataServerName).toString();
    bool ok = false;
    // toUInt fails on a missing key or a non-number, so a stored "abc" or -1 yields the shipped
    // enterprise number rather than zero or a wrapped value.
    const uint enterprise = settings.value(kSnmpEnterpriseNumber).toUInt(&ok);
    d.snmpEnterpriseNumber = ok ? enterprise : shipped.snmpEnterpriseNumber;
    return d;
}

QString ProgramSettings::portsFile()
{
    return QSettings().value(kPortsFile).toString();
}

QString ProgramSettings::usbPortNames()
{
    return QSettings().value(kUsbPortNames).toString();
}

QString ProgramSettings::firmwareHost()
{
    return QSettings().value(kFirmwareHost, QLatin1String(kDefaultFirmwareHost)).toString();
}

QStringList ProgramSettings::recentFiles()
{
    return QSettings().value(kRecentFiles).toStringList();
}

void ProgramSettings::setRecentFiles(const QStringList& files)
{
    QSettings().setValue(kRecentFiles, files);
}

int ProgramSettings::treePaneWidth()
{
    bool ok = false;
    const int width = QSettings().value(kTreePaneWidth).toInt(&ok);
    // A hand-edited or damaged value falls back to the shipped width.
    return ok && width > 0 ? width : kDefaultTreePaneWidth;
}

void ProgramSettings::setTreePaneWidth(int width)
{
    QSettings().setValue(kTreePaneWidth, width);
}

}  // namespace telmara
