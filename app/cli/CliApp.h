#pragma once
// telmara-cli's entry: picks the command and turns errors into messages and exit statuses.

#include <QProcessEnvironment>
#include <QStringList>

namespace telmara {

// `arguments` without the program name.
int runCli(const QStringList& arguments, const QProcessEnvironment& environment);

}  // namespace telmara
