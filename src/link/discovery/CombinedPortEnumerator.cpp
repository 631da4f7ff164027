/*
 * Lists the system enumerator's ports first, then the matching ports from the listed-ports file,
 * separately for each kind. The file is read again on every call. A listed name that carries no
 * parenthesised system name is rebuilt with UsbPortNaming::deviceName, so discovery can extract
 * the device from it.
 */
#include "CombinedPortEnumerator.h"

#include "UsbPortNaming.h"

namespace telmara {

namespace {

bool hasSystemNameInParentheses(const QString& name)
{
    const qsizetype open = name.indexOf(u'(');
    // The ")" must come after the "(": "a (b" and ")a(" both count as having no system name.
    return open >= 0 && name.indexOf(u')', open + 1) > open;
}

}  // namespace

CombinedPortEnumerator::CombinedPortEnumerator(std::unique_ptr<PortEnumerator> system,
                                               QString portsFilePath)
    : system_(std::move(system)), portsFilePath_(std::move(portsFilePath))
{
}

QString CombinedPortEnumerator::portsFilePath(const QString& settingValue)
{
    const QString fromEnvironment = qEnvironmentVariable("TELMARA_PORTS_FILE");
    // A set but empty variable falls back to the setting, the same as an unset one.
    return fromEnvironment.isEmpty() ? settingValue : fromEnvironment;
}

QList<ListedPort> CombinedPortEnumerator::listed(ListedPortKind kind) const
{
    QList<ListedPort> ports;
    for (ListedPort port : readPortsFile(portsFilePath_)) {
        if (port.kind != kind) continue;
        // Discovery opens a serial device by the name in parentheses, as the system shows
        // it; a listed name usually carries only the port's role.
        if (!hasSystemNameInParentheses(port.name))
            port.name = UsbPortNaming::deviceName(port.name, port.systemName);
        ports.append(port);
    }
    return ports;
}

QList<ListedPort> CombinedPortEnumerator::serialPorts()
{
    // With no system enumerator only the file's ports are returned.
    QList<ListedPort> ports = system_ ? system_->serialPorts() : QList<ListedPort>{};
    ports += listed(ListedPortKind::Serial);
    return ports;
}

QList<ListedPort> CombinedPortEnumerator::modemPorts()
{
    QList<ListedPort> ports = system_ ? system_->modemPorts() : QList<ListedPort>{};
    ports += listed(ListedPortKind::Modem);
    return ports;
}

}  // namespace telmara
