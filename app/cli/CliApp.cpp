/*
 * Takes telmara-cli's arguments after the program name, removes the container-password option from
 * them, and routes the rest to one command runner by the first word. runCli builds the shared
 * CliContext, with any password override placed in its defaults, before dispatching. A UserError
 * or other exception thrown anywhere below becomes one stderr line and exit status 1.
 */
#include "CliApp.h"

#include <QTextStream>
#include <exception>

#include "CliContext.h"
#include "CliOptions.h"
#include "CliUsage.h"
#include "model/ModelError.h"

namespace telmara {

namespace {

// Help is checked before routing, so "check --help" never loads a file. An empty list or "new"
// runs runNew. Any other first word that is not a command, --version, --help or -h (such as
// "-openfile:X" or a bare file name) goes to runSwitches, with the whole list including that word.
int dispatch(CliContext& ctx, const QStringList& args)
{
    // value(0) gives an empty string for an empty list, so isCliCommand fails and the isEmpty test
    // below sends it to runNew.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    // "csv --help" and "modem read -h" show the command's usage, as tools do.
    if (isCliCommand(command) && asksForHelp(rest)) {
        ctx.out << commandUsage(command);
        return kExitOk;
    }
    if (args.isEmpty() || command == QLatin1String("new")) return runNew(ctx);
    if (command == QLatin1String("convert")) return runConvert(ctx, rest);
    if (command == QLatin1String("info")) return runInfo(ctx, rest);
    if (command == QLatin1String("check")) return runCheck(ctx, rest);
    if (command == QLatin1String("sample")) return runSample(ctx, rest);
    if (command == QLatin1String("diff")) return runDiff(ctx, rest);
    if (command == QLatin1String("csv")) return runCsv(ctx, rest);
    if (command == QLatin1String("modem")) return runModem(ctx, rest);
    if (command == QLatin1String("--version")) {
        ctx.out << "telmara-cli " << TELMARA_VERSION << "\n";
        return kExitOk;
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        ctx.out << fullUsage();
        return kExitOk;
    }
    return runSwitches(ctx, args);
}

}  // namespace

int runCli(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const CliOptions options = parseCliOptions(arguments, environment);
    if (!options.error.isEmpty()) {
        err << "telmara-cli: " << options.error << "\n" << fullUsage();
        return kExitUsage;
    }
    // The override goes into the defaults, so both loadOptions and readers given
    // ctx.defaults.containerPassword use it.
    CliContext ctx{ProgramDefaults{}, out, err};
    if (options.containerPassword) ctx.defaults.containerPassword = *options.containerPassword;
    try {
        return dispatch(ctx, options.arguments);
    } catch (const UserError& e) {
        err << "telmara-cli: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "telmara-cli: internal error: " << e.what() << "\n";
    }
    return kExitError;
}

}  // namespace telmara
