// modem-sim: a simulated telemetry modem on pseudo-terminals, the test double of the modem
// link and the demo device when no modem is plugged in.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <variant>

#include "ModemSimulator.h"
#include "SignalWatcher.h"
#include "SimOptions.h"

// Returns 0 after --help or when the event loop ends, 2 for a wrong command line, and 1 when no
// temporary store can be made or setup throws.
int main(int argc, char* argv[])
{
    using namespace telmara;
    QCoreApplication app(argc, argv);
    auto parsed = parseSimOptions(QCoreApplication::arguments());
    if (const auto* exit = std::get_if<SimOptionsExit>(&parsed)) {
        std::fputs(qUtf8Printable(exit->message + u'\n'), exit->exitCode == 0 ? stdout : stderr);
        return exit->exitCode;
    }
    SimOptions& options = std::get<SimOptions>(parsed);
    // The folder is declared outside the if, so it lives until main returns; QTemporaryDir removes
    // it when destroyed.
    QTemporaryDir scratchStore;
    if (options.storeIsTemporary) {
        if (!scratchStore.isValid()) {
            std::fputs("modem-sim: cannot create a temporary file store\n", stderr);
            return 1;
        }
        options.config.storeDir = scratchStore.path();
    }
    if (options.portsFile.isEmpty())
        std::fputs(
            "modem-sim: no --ports-file and no TELMARA_PORTS_FILE; the ports are only "
            "printed\n",
            stderr);
    try {
        // The watcher is built before the simulator. SIGINT or SIGTERM makes exec return, so this
        // scope unwinds and the simulator is destroyed before the watcher.
        SignalWatcher signalWatcher([] { QCoreApplication::quit(); });
        ModemSimulator simulator(options.config, options.portsFile);
        std::printf("modem-sim: %s firmware %s, file store %s\n",
                    qUtf8Printable(options.config.model), qUtf8Printable(options.config.firmware),
                    qUtf8Printable(options.config.storeDir));
        // The flush makes the line appear before the event loop starts, even when stdout is a pipe
        // and fully buffered.
        std::fflush(stdout);
        simulator.start();
        return QCoreApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "modem-sim: %s\n", error.what());
        return 1;
    }
}
