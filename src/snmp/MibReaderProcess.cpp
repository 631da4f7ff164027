#include "MibReaderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "MibTreeFormat.h"

namespace telmara {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MibReader", text);
}

}  // namespace

QString MibReaderProcess::programIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("telmara-mib-reader"));
}

MibReadResult MibReaderProcess::read(const MibReadRequest& request) const
{
    if (!QFileInfo(program_).isExecutable())
        throw MibReaderError(
            tr("The MIB reader program %1 is missing.").arg(QDir::toNativeSeparators(program_)));
    QStringList arguments;
    for (const QString& folder : request.folders) arguments << QStringLiteral("--folder") << folder;
    if (request.loadAll) arguments << QStringLiteral("--all");
    arguments << QStringLiteral("--");
    arguments += request.files;

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program_, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        throw MibReaderError(tr("The MIB reader program could not be started."));
    if (!process.waitForFinished(timeLimitMs_)) {
        process.kill();
        process.waitForFinished();
        throw MibReaderError(tr("Reading the MIB files took too long and was stopped."));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw MibReaderError(tr("The MIB parser stopped unexpectedly."));
    try {
        return readMibReadResult(process.readAllStandardOutput());
    } catch (const MibFormatError& e) {
        throw MibReaderError(tr("The MIB parser gave an answer that cannot be read (%1).")
                                 .arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace telmara
