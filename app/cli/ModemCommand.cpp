// `telmara-cli modem info | read OUT | write IN | networks`: the program's modem tasks run
// headless, for scripted provisioning of many modems.

#include <QDir>

#include <pthread.h>
#include <csignal>
#include <ctime>

#include "CliContext.h"
#include "TerminalLinkHost.h"
#include "link/LinkClock.h"
#include "link/discovery/CombinedPortEnumerator.h"
#include "link/tasks/ModemTools.h"
#include "model/Configuration.h"
#include "model/ModelNames.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "settings/TempFile.h"
#include "webbridge/WebBridge.h"
#include "webbridge/WebPortWatch.h"

namespace telmara {

namespace {

const char* const kUsage =
    "Usage: telmara-cli modem info\n"
    "       telmara-cli modem read OUT [--password P]\n"
    "       telmara-cli modem write IN [--password P]\n"
    "       telmara-cli modem networks [--pin N] [--network CODE]\n"
    "       telmara-cli modem web [--http-port N]\n"
    "Options: --ports-file F (listed ports, default $TELMARA_PORTS_FILE)\n"
    "         --http-port N (the local web server's port, default 8181; 0 takes a free one)\n";

struct ModemArgs {
    QString action;
    QString file;
    std::optional<QString> password;
    QByteArray pin;
    QString network;
    QString portsFile = CombinedPortEnumerator::portsFilePath({});
    std::optional<quint16> httpPort;
};

std::optional<ModemArgs> parseModemArgs(const QStringList& args)
{
    ModemArgs parsed;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--password") && hasValue)
            parsed.password = args[++i];
        else if (arg == QLatin1String("--pin") && hasValue)
            parsed.pin = args[++i].toLatin1();
        else if (arg == QLatin1String("--network") && hasValue)
            parsed.network = args[++i];
        else if (arg == QLatin1String("--ports-file") && hasValue)
            parsed.portsFile = args[++i];
        else if (arg == QLatin1String("--http-port") && hasValue) {
            bool ok = false;
            parsed.httpPort = args[++i].toUShort(&ok);
            if (!ok) return std::nullopt;
        } else if (arg.startsWith(QLatin1String("--")))
            return std::nullopt;
        else
            positional << arg;
    }
    parsed.action = positional.value(0);
    const bool needsFile =
        parsed.action == QLatin1String("read") || parsed.action == QLatin1String("write");
    const bool bare = parsed.action == QLatin1String("info") ||
                      parsed.action == QLatin1String("networks") ||
                      parsed.action == QLatin1String("web");
    if (needsFile && positional.size() == 2)
        parsed.file = positional[1];
    else if (!bare || positional.size() != 1)
        return std::nullopt;
    if (parsed.httpPort && parsed.action != QLatin1String("web")) return std::nullopt;
    return parsed;
}

// Runs one task in this thread and tells how it went. With a bridge, the connect step hands
// the modem's web port to it, and reads and writes take the web interface where the firmware
// offers one.
class ModemRun {
public:
    ModemRun(CliContext& ctx, const ModemArgs& args, WebBridge* bridge = nullptr)
        : ctx_(ctx),
          host_(ctx.err, args.password),
          session_(host_, clock_),
          tools_(makeModemTools(session_, setupFor(ctx, args, bridge)))
    {
    }

    ModemSession& session() { return session_; }
    bool succeeded() const { return session_.jobResult == JobResult::Ok; }
    NetworkSearchResult run(TaskRequest request) { return runTask(session_, request, tools_); }

    // The exit code; a failure that showed no message of its own gets one.
    int exitCode(const QString& silentFailure)
    {
        if (session_.jobResult == JobResult::Ok) return kExitOk;
        if (session_.jobResult == JobResult::NotSet && !session_.fExceptionMode) {
            // The web interface may also end a transfer without a word: its page offered none.
            ctx_.err << (host_.promptCancelled()
                             ? "telmara-cli: cancelled; nothing was transferred\n"
                             : "telmara-cli: the modem's web interface offered no transfer; "
                               "nothing was transferred\n");
            return kExitError;
        }
        if (!session_.fExceptionMode) ctx_.err << "telmara-cli: " << silentFailure << "\n";
        return kExitError;
    }

private:
    static ModemToolsSetup setupFor(const CliContext& ctx, const ModemArgs& args, WebBridge* bridge)
    {
        ModemToolsSetup setup = systemModemSetup(args.portsFile, {}, ctx.defaults);
        if (bridge) {
            setup.webPortSink = &bridge->tunnel();
            setup.web = &bridge->transfer();
        }
        return setup;
    }

    CliContext& ctx_;
    TerminalLinkHost host_;
    SteadyLinkClock clock_;
    ModemSession session_;
    TaskTools tools_;
};

const QString kNoModem = QStringLiteral("no supported modem was found");

int modemInfo(CliContext& ctx, const ModemArgs& args)
{
    ModemRun run(ctx, args);
    run.run({});
    const int code = run.exitCode(kNoModem);
    if (code != kExitOk) return code;
    ctx.out << "model: " << modelName(run.session().model()) << "\n"
            << "firmware: " << run.session().fwVersion() << "\n"
            << "imei: " << run.session().Imei() << "\n";
    return kExitOk;
}

int modemRead(CliContext& ctx, const ModemArgs& args)
{
    // An output that can never be written is refused before the modem is read.
    saveTargetOf(args.file);
    const TempFile received = GetTempFile();
    WebBridge bridge(ctx.defaults);  // its local server is not started: only the tasks use it
    ModemRun run(ctx, args, &bridge);
    TaskRequest request;
    request.task = TTsk::tskReadSettings;
    request.settingsFileName = received.path();
    run.run(request);
    const int code = run.exitCode(kNoModem);
    if (code != kExitOk) return code;
    Configuration config(ctx.defaults);
    LoadSettingsFile(config, received.path(), false, ctx.loadOptions());
    saveToFile(config, args.file, ctx.saveOptions());
    ctx.out << "read the modem's configuration into " << QDir::toNativeSeparators(args.file)
            << "\n";
    return kExitOk;
}

int modemWrite(CliContext& ctx, const ModemArgs& args)
{
    const auto config = openFromFile(args.file, ctx.loadOptions());
    const TempFile outgoing = GetTempFile();
    TaskRequest request;
    request.task = TTsk::tskWriteSettings;
    request.settingsFileName = outgoing.path();
    request.writingSettingsVersion =
        SaveSettingsFile(*config, outgoing.path(), false, false, ctx.saveOptions());
    request.writingModel = config->modemModel();
    WebBridge bridge(ctx.defaults);
    ModemRun run(ctx, args, &bridge);
    run.session().resultList = QStringList();
    run.run(request);
    const int code = run.exitCode(kNoModem);
    if (code != kExitOk) return code;
    const QString log = run.session().resultList->join(QLatin1Char('\n')).trimmed();
    if (!log.isEmpty()) ctx.out << "Modem start log with settings:\n" << log << "\n";
    ctx.out << "wrote " << QDir::toNativeSeparators(args.file) << " to the modem\n";
    return kExitOk;
}

int modemNetworks(CliContext& ctx, const ModemArgs& args)
{
    ModemRun run(ctx, args);
    TaskRequest request;
    request.task = TTsk::tskGetOperators;
    request.pin = args.pin;
    request.selectedOperator = args.network;
    const NetworkSearchResult result = run.run(request);
    const int code = run.exitCode(QStringLiteral("Could not get list of networks."));
    if (code != kExitOk) return code;
    for (qsizetype i = 0; i < result.networks.size(); ++i) {
        ctx.out << (i == result.currentOperatorIndex ? "* " : "  ") << result.networks[i].text
                << "\n";
    }
    return kExitOk;
}

// How often the ports are looked at while the web pages are served, as the window does.
constexpr timespec kPortWatchPeriod{1, 0};

// Serves the modem's web pages on the local proxy until Ctrl-C or a termination signal. The
// modem's restart takes its web port away; the port watch hands the new one over when the
// modem is back, as the window's does.
int modemWeb(CliContext& ctx, const ModemArgs& args)
{
    // Every thread the bridge starts inherits the blocked signals, so only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    WebBridge bridge(ctx.defaults, args.httpPort.value_or(HttpProxyServer::kDefaultPort));
    if (!bridge.start()) {
        ctx.err << "telmara-cli: the local web server cannot start: " << bridge.errorString()
                << "\n";
        return kExitError;
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(bridge.port());
    const ModemToolsSetup ports = systemModemSetup(args.portsFile, {}, ctx.defaults);
    bool found = false;
    bool starting = true;
    int startCode = kExitOk;
    const auto connect = [&] {
        ModemRun run(ctx, args, &bridge);
        run.run({});
        // The port of a modem that is gone can serve nothing, even if a device comes back
        // under its name: only the next connect step's port is trusted.
        if (!run.succeeded()) bridge.tunnel().withdraw();
        found = run.succeeded() && bridge.hasCPort();
        // Once serving, a modem that goes away is expected: it restarts or is replugged.
        if (starting) startCode = run.exitCode(kNoModem);
    };
    WebPortWatch watch(
        [&ports] {
            QStringList names;
            for (const ListedPort& port : ports.makeEnumerator()->serialPorts()) names << port.name;
            return names;
        },
        connect);

    // Without any port the first look runs nothing; the connect step then tells what is wrong.
    if (!watch.check()) connect();
    starting = false;
    if (startCode != kExitOk) return startCode;
    if (!found) {
        ctx.err << "telmara-cli: the modem offers no web pages (its firmware has none, or its "
                   "application did not answer)\n";
        return kExitError;
    }
    ctx.out << "The modem's web pages are at " << address << " (Ctrl-C ends)" << Qt::endl;
    for (;;) {
        timespec period = kPortWatchPeriod;
        if (sigtimedwait(&stopSignals, nullptr, &period) >= 0) return kExitOk;
        if (!watch.check()) continue;
        if (found)
            ctx.out << "The modem is back; its web pages are at " << address << Qt::endl;
        else
            ctx.out << "The modem is gone; its web pages return when it is back" << Qt::endl;
    }
}

}  // namespace

int runModem(CliContext& ctx, const QStringList& args)
{
    const std::optional<ModemArgs> parsed = parseModemArgs(args);
    if (!parsed) {
        ctx.err << kUsage;
        return kExitUsage;
    }
    if (parsed->action == QLatin1String("info")) return modemInfo(ctx, *parsed);
    if (parsed->action == QLatin1String("read")) return modemRead(ctx, *parsed);
    if (parsed->action == QLatin1String("write")) return modemWrite(ctx, *parsed);
    if (parsed->action == QLatin1String("web")) return modemWeb(ctx, *parsed);
    return modemNetworks(ctx, *parsed);
}

}  // namespace telmara
