#pragma once
// The listed-ports source: a small text file naming the modem's ports, written by the modem
// simulator (and by anyone who wants to point the program at ports by hand). One port per
// line, fields separated by a tab:
//
//   serial<TAB>Cinterion EHx USB Com Port3<TAB>/dev/pts/7
//   modem<TAB>Cinterion EHx USB Modem<TAB>/dev/pts/9
//
// "serial" lines are serial-port devices, "modem" lines modem-class devices; the second
// field is the device's name, the third its system name. Empty lines and lines starting
// with "#" are ignored. The program finds the file through TELMARA_PORTS_FILE or a program
// setting.

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace telmara {

enum class ListedPortKind { Serial, Modem };

struct ListedPort {
    ListedPortKind kind = ListedPortKind::Serial;
    QString name;
    QString systemName;

    bool operator==(const ListedPort&) const = default;
};

// Lines that do not follow the format are skipped; never throws.
QList<ListedPort> parsePortsFile(QByteArrayView text);
QByteArray formatPortsFile(const QList<ListedPort>& ports);
// A missing or unreadable file lists no ports.
QList<ListedPort> readPortsFile(const QString& path);

}  // namespace telmara
