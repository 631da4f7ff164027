#include "CommandLine.h"

#include <QFileInfo>

namespace telmara {

namespace {

bool isNamed(const CommandLineSwitch& s, const char* name)
{
    return s.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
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

bool ProcessCommandLine(const QStringList& parameters, CommandLineHost& host)
{
    for (const QString& parameter : parameters) {
        const auto parsed = parseCommandLineSwitch(parameter);
        if (parsed && isNamed(*parsed, "close")) {
            host.close();
            return true;
        }
        if (parsed && !parsed->value.isEmpty() && isNamed(*parsed, "openfile")) {
            host.openFile(parsed->value, true);
        } else if (parsed && !parsed->value.isEmpty() && isNamed(*parsed, "savefile")) {
            host.saveFile(parsed->value);
        } else if (parameters.size() == 1 && QFileInfo(parameter).isFile()) {
            // A lone file name, as when a document is opened from the file manager. On
            // systems where paths start with "/" it also parses as an unknown switch.
            host.openFile(parameter, true);
        }
    }
    return false;
}

}  // namespace telmara
