/*
 * Turns the program's argument list into either a filled SimOptions or a message with an exit
 * code. A QCommandLineParser is built with every option; parse errors, --help and stray positional
 * arguments are handled first, then each value is copied into the SimConfig and checked in turn,
 * and the first failing check returns a usage error. When --ports-file is not given, the ports
 * file comes from the TELMARA_PORTS_FILE environment variable.
 */
#include "SimOptions.h"

#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace telmara {

namespace {

// Anchoring makes the pattern cover the whole text, so "KA50 X" fails "[!-~]{1,32}" even though
// its prefix "KA50" alone would match.
bool matches(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Code 2 marks a wrong command line, while --help returns 0; main prints a nonzero message to
// stderr and a zero one to stdout.
SimOptionsExit usageError(const QString& message)
{
    return {QStringLiteral("modem-sim: %1\nTry --help.").arg(message), 2};
}

}  // namespace

// Only the first problem is reported, since every check returns as soon as it fails.
std::variant<SimOptions, SimOptionsExit> parseSimOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated telemetry modem on three pseudo-terminals (AT, debug and web port),\n"
        "published in the listed-ports file."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption portsFile(
        QStringLiteral("ports-file"),
        QStringLiteral("Listed-ports file to write (default: $TELMARA_PORTS_FILE)."),
        QStringLiteral("file"));
    const QCommandLineOption model(
        QStringLiteral("model"),
        QStringLiteral("AT+CGMM answer: KA50-ZEL, PX1-ZEL or PX2-ZEL (any other text "
                       "makes an unsupported module; default KA50-ZEL)."),
        QStringLiteral("model"), QStringLiteral("KA50-ZEL"));
    const QCommandLineOption firmware(QStringLiteral("firmware"),
                                      QStringLiteral("Application version (default 1.1.20)."),
                                      QStringLiteral("version"), QStringLiteral("1.1.20"));
    // The default is taken from a freshly built SimConfig, so leaving --imei out keeps the
    // config's own value.
    const QCommandLineOption imei(QStringLiteral("imei"), QStringLiteral("AT+GSN answer."),
                                  QStringLiteral("digits"), SimConfig().imei);
    // With no default, an unset --pin reads as an empty string, which the PIN check below lets
    // through.
    const QCommandLineOption pin(QStringLiteral("pin"),
                                 QStringLiteral("SIM PIN (default: the SIM asks for none)."),
                                 QStringLiteral("digits"));
    const QCommandLineOption networks(
        QStringLiteral("networks"),
        QStringLiteral("Networks in reach, the first one current "
                       "(default \"Demo Mobile=25001,Other Mobile=25002\")."),
        QStringLiteral("name=code,..."));
    const QCommandLineOption store(
        QStringLiteral("store"),
        QStringLiteral("Folder of the module's files, such as settings.dat (default: a "
                       "temporary folder)."),
        QStringLiteral("dir"));
    const QCommandLineOption timeScale(QStringLiteral("time-scale"),
                                       QStringLiteral("Factor for all simulated delays."),
                                       QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption restartDelay(
        QStringLiteral("restart-delay-ms"),
        QStringLiteral("Time the ports stay away on a restart (default 10000)."),
        QStringLiteral("ms"), QStringLiteral("10000"));
    const QCommandLineOption stateFile(
        QStringLiteral("state-file"),
        QStringLiteral("File keeping the Userware settings across runs."), QStringLiteral("file"));
    const QCommandLineOption containerPassword(
        QStringLiteral("container-password"),
        QStringLiteral("Password of the configuration container on the web interface "
                       "(default: the program's shipped one)."),
        QStringLiteral("text"));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("Inject a fault (repeatable): %1.").arg(simFaultNames().join(u", ")),
        QStringLiteral("name"));
    parser.addOptions({help, portsFile, model, firmware, imei, pin, networks, store, timeScale,
                       restartDelay, stateFile, containerPassword, fault});
    // parse() rather than process() keeps the process alive, so unknown options and missing values
    // come back as errorText for a usage error.
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    // Help is checked before positional arguments, so "--help extra" still prints the help.
    if (parser.isSet(help)) return SimOptionsExit{parser.helpText(), 0};
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    SimOptions options;
    SimConfig& config = options.config;
    config.model = parser.value(model);
    config.firmware = parser.value(firmware);
    config.imei = parser.value(imei);
    config.pin = parser.value(pin);
    // [!-~] is printable ASCII without the space; the double quote is refused on top of that.
    if (!matches(QStringLiteral("[!-~]{1,32}"), config.model) || config.model.contains(u'"'))
        return usageError(QStringLiteral("--model must be printable text without spaces"));
    if (!matches(QStringLiteral("[0-9A-Za-z.\\-]{1,32}"), config.firmware))
        return usageError(QStringLiteral("--firmware must look like 1.2.3"));
    if (!matches(QStringLiteral("[0-9]{1,20}"), config.imei))
        return usageError(QStringLiteral("--imei must be digits"));
    // An empty PIN is allowed and means the SIM asks for none; "123" fails and "1234" passes.
    if (!config.pin.isEmpty() && !matches(QStringLiteral("[0-9]{4,8}"), config.pin))
        return usageError(QStringLiteral("--pin must be 4 to 8 digits"));
    // Without --networks, config.networks is left as SimConfig built it.
    if (parser.isSet(networks)) {
        const std::optional<QList<SimNetwork>> list = parseSimNetworks(parser.value(networks));
        if (!list) return usageError(QStringLiteral("--networks must read Name=25001,..."));
        config.networks = *list;
    }
    bool ok = false;
    // Text such as "abc" sets ok to false; the range is inclusive, so 0 and 1000 pass and 1000.5
    // fails.
    config.timeScale = parser.value(timeScale).toDouble(&ok);
    if (!ok || config.timeScale < 0 || config.timeScale > 1000)
        return usageError(QStringLiteral("--time-scale must be a factor from 0 to 1000"));
    // The same ok flag is reused because each toInt call sets it again; "1.5" or a value beyond
    // int range fails here.
    config.restartDelayMs = parser.value(restartDelay).toInt(&ok);
    if (!ok || config.restartDelayMs < 0)
        return usageError(QStringLiteral("--restart-delay-ms must be a number of ms"));
    // --fault may be given several times, and each value is added to config.faults; one unknown
    // name rejects the whole command line.
    for (const QString& name : parser.values(fault)) {
        const std::optional<SimFault> parsed = simFaultFromName(name);
        if (!parsed) return usageError(QStringLiteral("unknown fault %1").arg(name));
        config.faults.insert(*parsed);
    }
    config.storeDir = parser.value(store);
    // An empty --store leaves storeDir empty, and the caller has to put a scratch folder there.
    options.storeIsTemporary = config.storeDir.isEmpty();
    config.stateFile = parser.value(stateFile);
    config.containerPassword = parser.value(containerPassword);
    // An explicitly set but empty --ports-file ("--ports-file=") stays empty and does not fall
    // back to the environment variable.
    options.portsFile =
        parser.isSet(portsFile)
            ? parser.value(portsFile)
            : QProcessEnvironment::systemEnvironment().value(QStringLiteral("TELMARA_PORTS_FILE"));
    return options;
}

}  // namespace telmara
