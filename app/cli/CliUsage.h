#pragma once
// The usage texts of telmara-cli: the whole list, and each command's own part for
// "COMMAND --help".

#include <QString>
#include <QStringList>

namespace telmara {

// Every command, the start-up switches, the password note and the exit statuses.
QString fullUsage();

// Whether `name` is one of the commands (not a switch or a file name).
bool isCliCommand(const QString& name);

// The usage of one command with the exit statuses that concern it; empty for other names.
QString commandUsage(const QString& name);

// True when the arguments after a command ask for its usage ("--help" or "-h").
bool asksForHelp(const QStringList& commandArguments);

}  // namespace telmara
