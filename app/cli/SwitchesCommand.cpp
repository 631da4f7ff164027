// The start-up switches run headless: the same steps as the window's, with errors on standard
// error and in the exit status instead of in message boxes.

#include <QDir>
#include <memory>

#include "CliContext.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "settings/CommandLine.h"
#include "settings/FileCommands.h"

namespace telmara {

namespace {

// Carries out the command-line switches on one in-memory configuration: an open replaces it and a
// save writes the current one, so a save after an open writes what was loaded. acted_ records
// whether any switch reached open, save or close.
class CliCommandLineHost : public CommandLineHost {
public:
    explicit CliCommandLineHost(CliContext& ctx)
        : ctx_(ctx), config_(std::make_unique<Configuration>(ctx.defaults))
    {
    }

    bool openFile(const QString& path, bool /*quiet*/) override
    {
        // Set before the attempt, so an open that fails still counts as a switch carried out.
        acted_ = true;
        try {
            // The assignment happens only after openFromFile returns, so on a UserError config_
            // keeps the configuration it had.
            config_ = openFromFile(path, ctx_.loadOptions());
        } catch (const UserError& e) {
            report(e.message());
            return false;
        }
        ctx_.out << "Opened " << QDir::toNativeSeparators(path) << "\n";
        return true;
    }
    bool saveFile(const QString& path) override
    {
        acted_ = true;
        try {
            // The version saveToFile reports is printed together with the file form derived from
            // the path.
            const std::uint16_t version = saveToFile(*config_, path, ctx_.saveOptions());
            ctx_.out << "Wrote " << QDir::toNativeSeparators(path) << " ("
                     << formName(fileFormOf(path)) << ", version " << version << ")\n";
        } catch (const UserError& e) {
            report(e.message());
            return false;
        }
        return true;
    }
    void reportSkipped(const QString& message) override { report(message); }
    // Nothing is shown headless that could be closed; the call only marks the run as having acted.
    void close() override { acted_ = true; }

    bool acted() const { return acted_; }

private:
    void report(const QString& message) { ctx_.err << "telmara-cli: " << message << Qt::endl; }

    CliContext& ctx_;
    std::unique_ptr<Configuration> config_;  // owned; a new configuration until a file opens
    bool acted_ = false;
};

}  // namespace

// Exit status: kExitError when processing reports a failure, kExitOk when a switch acted,
// otherwise kExitUsage; for args {"a", "b"} the message reads nothing to do with "a" "b".
int runSwitches(CliContext& ctx, const QStringList& args)
{
    CliCommandLineHost host(ctx);
    const CommandLineOutcome outcome = ProcessCommandLine(args, host);
    if (outcome.failed) return kExitError;
    if (host.acted()) return kExitOk;
    ctx.err << "telmara-cli: nothing to do with \"" << args.join(QStringLiteral("\" \""))
            << "\" (no such command, switch or file); see telmara-cli --help\n";
    return kExitUsage;
}

}  // namespace telmara
