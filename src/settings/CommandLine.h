#pragma once
// The start-up switches "openfile", "savefile" and "close", shared by the window and the
// command-line tool: the parser drives a host that carries out each step.

#include <QString>
#include <QStringList>
#include <optional>

namespace telmara {

// What the program does for each switch. Errors are the host's to report: the window shows
// them and goes on with the next switch; the command-line tool lets them end the run.
class CommandLineHost {
public:
    virtual ~CommandLineHost() = default;
    // `quiet` is always true here: a file opened from the command line never warns about
    // the connected modem's model.
    virtual void openFile(const QString& path, bool quiet) = 0;
    virtual void saveFile(const QString& path) = 0;
    virtual void close() = 0;
};

struct CommandLineSwitch {
    QString name;   // as written; compare ignoring case
    QString value;  // empty when the switch has none
};

// "-name" or "/name", optionally followed by ":" or "=" and a value of at least one
// character; nothing for any other parameter.
std::optional<CommandLineSwitch> parseCommandLineSwitch(const QString& parameter);

// Carries out `parameters` (without the program name) in order and stops after "close".
// Returns true when "close" was reached.
bool ProcessCommandLine(const QStringList& parameters, CommandLineHost& host);

}  // namespace telmara
