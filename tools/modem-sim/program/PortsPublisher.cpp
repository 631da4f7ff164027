/*
 * Writes and removes the ports file: three tab-separated lines of kind, USB port name and path,
 * written through QSaveFile so the file is replaced whole. With an empty path, both publishing and
 * withdrawing do nothing.
 */
#include "PortsPublisher.h"

#include <QFile>
#include <QSaveFile>

namespace telmara {

QByteArray PortsPublisher::portsFileText(const PublishedPorts& ports)
{
    return "serial\tCinterion EHx USB Com Port3\t" + ports.atPort.toUtf8() +
           "\nserial\tCinterion EHx USB Com Port5\t" + ports.debugPort.toUtf8() +
           "\nmodem\tCinterion EHx USB Modem\t" + ports.webPort.toUtf8() + '\n';
}

bool PortsPublisher::publish(const PublishedPorts& ports)
{
    if (path_.isEmpty()) return true;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(portsFileText(ports));
    return file.commit();
}

void PortsPublisher::withdraw()
{
    if (!path_.isEmpty()) QFile::remove(path_);
}

}  // namespace telmara
