/*
 * Runs the external MIB reader program on a MibReadRequest and turns its standard output into a
 * MibReadResult. Both paths build the command line with argumentsFor, discard standard error and
 * bound the run by timeLimitMs_. read blocks and throws MibReaderError; start returns a QProcess
 * owned by `owner` and reports through `done`, with a result or a translated message.
 */
#include "MibReaderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "MibTreeFormat.h"

namespace telmara {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MibReader", text);
}

QString missingProgram(const QString& program)
{
    return tr("The MIB reader program %1 is missing.").arg(QDir::toNativeSeparators(program));
}

QString notStarted()
{
    return tr("The MIB reader program could not be started.");
}

QString tookTooLong()
{
    return tr("Reading the MIB files took too long and was stopped.");
}

// The result a finished reader process answered; throws MibReaderError for anything else.
MibReadResult answerOf(const QProcess& process, const QByteArray& output)
{
    // A crash or a nonzero exit code is a failure whatever the output holds; only a normal exit
    // with code 0 has its output parsed.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw MibReaderError(tr("The MIB parser stopped unexpectedly."));
    try {
        return readMibReadResult(output);
    } catch (const MibFormatError& e) {
        throw MibReaderError(tr("The MIB parser gave an answer that cannot be read (%1).")
                                 .arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace

QString MibReaderProcess::programIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("telmara-mib-reader"));
}

QStringList MibReaderProcess::systemFolders()
{
    // Only the candidates that exist as folders are kept, in this order, so a module in the user's
    // folder wins over one of the same name in the shared folders.
    const QStringList candidates = {
        QDir::home().filePath(QStringLiteral(".snmp/mibs")),
        QStringLiteral("/usr/share/snmp/mibs"),
        QStringLiteral("/usr/share/mibs/ietf"),
        QStringLiteral("/usr/share/mibs/iana"),
    };
    QStringList folders;
    for (const QString& folder : candidates)
        if (QFileInfo(folder).isDir()) folders << folder;
    return folders;
}

QStringList MibReaderProcess::argumentsFor(const MibReadRequest& request) const
{
    QStringList arguments;
    // For folders {"/a"}, loadAll and files {"x.mib"} this gives: --folder /a --all -- x.mib, with
    // "--" ending the options before the file names.
    for (const QString& folder : request.folders) arguments << QStringLiteral("--folder") << folder;
    if (request.loadAll) arguments << QStringLiteral("--all");
    arguments << QStringLiteral("--");
    arguments += request.files;
    return arguments;
}

MibReadResult MibReaderProcess::read(const MibReadRequest& request) const
{
    // Checked first so a missing program gets its own message instead of the generic one for a
    // failed start.
    if (!QFileInfo(program_).isExecutable()) throw MibReaderError(missingProgram(program_));
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard output is read, so standard error goes to the null device rather than to a
    // pipe nobody reads.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program_, argumentsFor(request), QIODevice::ReadOnly);
    if (!process.waitForStarted()) throw MibReaderError(notStarted());
    if (!process.waitForFinished(timeLimitMs_)) {
        // The killed process is waited for before throwing, so it has ended by the time the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        throw MibReaderError(tookTooLong());
    }
    return answerOf(process, process.readAllStandardOutput());
}

QProcess* MibReaderProcess::start(const MibReadRequest& request, QObject* owner, Done done) const
{
    auto* process = new QProcess(owner);
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // Called once: the process is gone afterwards, whatever `done` does.
    auto finish = [process, limit, done = std::move(done)](MibReadResult result,
                                                           const QString& error) {
        limit->stop();
        process->disconnect();
        process->deleteLater();
        done(std::move(result), error);
    };
    if (!QFileInfo(program_).isExecutable()) {
        // Even this failure reaches `done` through a zero-delay timer, so `done` never runs before
        // start has returned; the unstarted process is handed back as usual.
        QTimer::singleShot(0, process,
                           [finish, error = missingProgram(program_)] { finish({}, error); });
        return process;
    }
    QObject::connect(limit, &QTimer::timeout, process, [process, finish] {
        // Disconnected before the kill so the finished signal the kill causes does not call finish
        // a second time.
        process->disconnect();
        process->kill();
        process->waitForFinished();
        finish({}, tookTooLong());
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [finish](QProcess::ProcessError error) {
                         // Other errors, such as a crash, are followed by finished, where answerOf
                         // reports them.
                         if (error == QProcess::FailedToStart) finish({}, notStarted());
                     });
    QObject::connect(process, &QProcess::finished, process, [process, finish] {
        try {
            finish(answerOf(*process, process->readAllStandardOutput()), {});
        } catch (const MibReaderError& e) {
            finish({}, e.message());
        }
    });
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program_, argumentsFor(request), QIODevice::ReadOnly);
    limit->start(timeLimitMs_);
    return process;
}

}  // namespace telmara
