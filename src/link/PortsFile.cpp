/*
 * Parses, writes and reads the tab-separated listed-ports text. parsePortsFile splits the text at
 * newlines and keeps a line only when it has exactly three tab fields, a known kind and two
 * non-empty names. formatPortsFile writes the same layout, so a list that came from parsePortsFile
 * formats into lines that parse back to it.
 */
#include "PortsFile.h"

#include <QFile>

namespace telmara {

namespace {

// The file is small; anything larger is not a ports file.
constexpr qint64 kMaxPortsFileSize = 64 * 1024;

}  // namespace

QList<ListedPort> parsePortsFile(QByteArrayView text)
{
    QList<ListedPort> ports;
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    for (QByteArray line : lines) {
        // Trimming also drops a trailing "\r", so files with CRLF line ends parse too.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // A name that contains a tab gives four fields, so the whole line is dropped rather than
        // cut.
        if (fields.size() != 3)
            continue;
        ListedPort port;
        const QByteArray kind = fields[0].trimmed();
        if (kind == "serial")
            port.kind = ListedPortKind::Serial;
        else if (kind == "modem")
            port.kind = ListedPortKind::Modem;
        else
            continue;
        port.name = QString::fromUtf8(fields[1].trimmed());
        port.systemName = QString::fromUtf8(fields[2].trimmed());
        if (port.name.isEmpty() || port.systemName.isEmpty())
            continue;
        ports.append(port);
    }
    return ports;
}

QByteArray formatPortsFile(const QList<ListedPort>& ports)
{
    QByteArray text;
    for (const ListedPort& port : ports) {
        text += port.kind == ListedPortKind::Modem ? "modem\t" : "serial\t";
        text += port.name.toUtf8() + '\t' + port.systemName.toUtf8() + '\n';
    }
    return text;
}

QList<ListedPort> readPortsFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Only the first 64 KiB are parsed; a line cut at that point is kept only if it still has
    // three non-empty fields.
    return parsePortsFile(file.read(kMaxPortsFileSize));
}

}  // namespace telmara
