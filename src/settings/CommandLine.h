#pragma once
// The start-up switches "openfile", "savefile" and "close", shared by the window and the
// command-line tool: the parser drives a host that carries out each step.

#include <QString>
#include <QStringList>
#include <optional>

namespace telmara {

// What the program does for each switch. Each step reports its own errors (the window in a
// message box and on standard error, the command-line tool on standard error) and returns
// whether it succeeded; the switches after it still run.
class CommandLineHost {
public:
    virtual ~CommandLineHost() = default;
    // `quiet` is always true here: a file opened from the command line never warns about
    // the connected modem's model.
    virtual bool openFile(const QString& path, bool quiet) = 0;
    virtual bool saveFile(const QString& path) = 0;
    virtual void close() = 0;
    // A step the switches passed over, with the reason; reported like an error.
    virtual void reportSkipped(const QString& message) = 0;
};

struct CommandLineSwitch {
    QString name;   // as written; compare ignoring case
    QString value;  // empty when the switch has none
};

struct CommandLineOutcome {
    bool close = false;   // "close" was reached: the program ends now
    bool failed = false;  // a step failed or was passed over
};

// "-name" or "/name", optionally followed by ":" or "=" and a value of at least one
// character; nothing for any other parameter.
std::optional<CommandLineSwitch> parseCommandLineSwitch(const QString& parameter);

// Whether the parameters hold "close": the program ends after them, so no one will be there
// to answer a message.
bool commandLineCloses(const QStringList& parameters);

// Carries out `parameters` (without the program name) in order and stops after "close".
// File names reach the host absolute, resolved against the current working directory.
// A "savefile" after a failed "openfile" is passed over: the configuration in memory is not
// the one the switches meant to save, and writing it would replace the output with another.
CommandLineOutcome ProcessCommandLine(const QStringList& parameters, CommandLineHost& host);

}  // namespace telmara
