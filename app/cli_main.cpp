// telmara-cli: the headless tool. It shares the configuration model and the file layer with
// the GUI program.

#include <QCoreApplication>
#include <QProcessEnvironment>

#include "cli/CliApp.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("telmara-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TELMARA_VERSION));
    return telmara::runCli(QCoreApplication::arguments().mid(1),
                           QProcessEnvironment::systemEnvironment());
}
