#include "CliApp.h"

#include <QTextStream>
#include <exception>

#include "CliContext.h"
#include "CliOptions.h"
#include "model/ModelError.h"

namespace telmara {

namespace {

const char* const kUsage =
    "Usage: telmara-cli [--container-password PASSWORD] COMMAND\n"
    "\n"
    "Commands:\n"
    "  new               describe a new configuration (also with no command)\n"
    "  convert IN OUT    convert a file; \".xml\" names an XML document, any other name a\n"
    "                    configuration container\n"
    "  info FILE         format version, form, model and counts of a file\n"
    "  check FILE        report references to missing tags, duplicate ids repaired on\n"
    "                    load, channels that cannot be saved, Modbus values whose\n"
    "                    registers overlap or whose type does not fit the read function\n"
    "                    (exit status 3 if any)\n"
    "  sample OUT [DEVICES [VALUES]]\n"
    "                    write a realistic sample configuration (default 12 devices with\n"
    "                    24 values each) for demonstrations and load tests\n"
    "  diff A B          list what changed from A to B by node path and field, sorted:\n"
    "                    \"+ PATH\" added, \"- PATH\" removed, \"~ PATH: FIELD: OLD -> NEW\"\n"
    "                    changed; either file in any form (exit status 0 equal,\n"
    "                    1 different, 4 a file could not be read)\n"
    "  csv export FILE NODE-PATH OUT.csv\n"
    "                    write the values and commands of a Modbus device (or the values\n"
    "                    of a values group) as a table: UTF-8 with BOM, ';' between\n"
    "                    fields, one row per tag; NODE-PATH names the node by its\n"
    "                    captions, e.g. \"Communication channels->CHANNEL->DEVICE\"\n"
    "  csv import FILE NODE-PATH IN.csv [OUT]\n"
    "                    add every row of the table below the node and write the\n"
    "                    configuration to OUT (default FILE); when any row fails the\n"
    "                    editors' rules nothing is added, each failing row is listed as\n"
    "                    IN.csv:LINE: MESSAGE and the exit status is 3\n"
    "  modem info        find the modem and show its model, firmware and IMEI\n"
    "  modem read OUT [--password P]\n"
    "                    read the modem's configuration into a file\n"
    "  modem write IN [--password P]\n"
    "                    write a file's configuration to the modem and restart it\n"
    "  modem networks [--pin N] [--network CODE]\n"
    "                    list the mobile networks the modem sees\n"
    "  modem web         serve the modem's web pages on http://127.0.0.1:8181 until\n"
    "                    interrupted\n"
    "                    (modem commands: --ports-file F names the listed-ports file;\n"
    "                    default $TELMARA_PORTS_FILE)\n"
    "  -openfile:FILE -savefile:FILE -close\n"
    "                    the program's start-up switches; a lone FILE is opened\n"
    "  --version, --help\n"
    "\n"
    "The container password is a program setting; --container-password or the\n"
    "environment variable TELMARA_CONTAINER_PASSWORD replaces it for this run.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments,\n"
    "3 problems found (check) or rows refused (csv import);\n"
    "modem commands: 1 also when the task failed or the password prompt was cancelled;\n"
    "diff: 1 the files differ, 4 a file could not be read.\n";

int dispatch(CliContext& ctx, const QStringList& args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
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
        ctx.out << kUsage;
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
        err << "telmara-cli: " << options.error << "\n" << kUsage;
        return kExitUsage;
    }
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
