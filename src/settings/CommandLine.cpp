#include "CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace telmara {

namespace {

bool isNamed(const CommandLineSwitch& s, const char* name)
{
    return s.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A name the user wrote at start-up means a file in the folder the program was started in:
// resolved now, the file stays the same one whatever folder the program's dialogs or
// working directory show later.
QString startFolderPath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

std::optional<CommandLineSwitch> parseCommandLineSwitch(const QString& parameter)
{
    if (parameter.size() < 2 || (parameter.front() != u'-' && parameter.front() != u'/'))
        return std::nullopt;
    qsizetype separator = 1;
    while (separator < parameter.size() && parameter.at(separator) != u':' &&
           parameter.at(separator) != u'=')
        ++separator;
    CommandLineSwitch result{parameter.mid(1, separator - 1), {}};
    if (result.name.isEmpty()) return std::nullopt;
    if (separator < parameter.size()) {
        result.value = parameter.mid(separator + 1);
        if (result.value.isEmpty()) return std::nullopt;
    }
    return result;
}

bool commandLineCloses(const QStringList& parameters)
{
    for (const QString& parameter : parameters) {
        const auto parsed = parseCommandLineSwitch(parameter);
        if (parsed && isNamed(*parsed, "close")) return true;
    }
    return false;
}

CommandLineOutcome ProcessCommandLine(const QStringList& parameters, CommandLineHost& host)
{
    CommandLineOutcome outcome;
    QString failedOpen;  // the last "openfile" when it failed
    for (const QString& parameter : parameters) {
        const auto parsed = parseCommandLineSwitch(parameter);
        if (parsed && isNamed(*parsed, "close")) {
            host.close();
            outcome.close = true;
            return outcome;
        }
        if (parsed && !parsed->value.isEmpty() && isNamed(*parsed, "openfile")) {
            const bool opened = host.openFile(startFolderPath(parsed->value), true);
            failedOpen = opened ? QString() : parsed->value;
            outcome.failed = outcome.failed || !opened;
        } else if (parsed && !parsed->value.isEmpty() && isNamed(*parsed, "savefile")) {
            if (!failedOpen.isEmpty()) {
                host.reportSkipped(
                    QCoreApplication::translate(
                        "CommandLine", "\"%1\" was not written because \"%2\" could not be opened.")
                        .arg(QDir::toNativeSeparators(parsed->value),
                             QDir::toNativeSeparators(failedOpen)));
                outcome.failed = true;
            } else if (!host.saveFile(startFolderPath(parsed->value))) {
                outcome.failed = true;
            }
        } else if (parameters.size() == 1 && QFileInfo(parameter).isFile()) {
            // A lone file name, as when a document is opened from the file manager. On
            // systems where paths start with "/" it also parses as an unknown switch.
            outcome.failed = !host.openFile(startFolderPath(parameter), true);
        }
    }
    return outcome;
}

}  // namespace telmara
