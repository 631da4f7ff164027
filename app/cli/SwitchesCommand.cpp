// The start-up switches run headless: the same steps as the window's, with errors ending
// the run instead of being shown and passed over.

#include <QDir>
#include <memory>

#include "CliContext.h"
#include "model/Configuration.h"
#include "settings/CommandLine.h"
#include "settings/FileCommands.h"

namespace telmara {

namespace {

class CliCommandLineHost : public CommandLineHost {
public:
    explicit CliCommandLineHost(CliContext& ctx)
        : ctx_(ctx), config_(std::make_unique<Configuration>(ctx.defaults))
    {
    }

    void openFile(const QString& path, bool /*quiet*/) override
    {
        config_ = openFromFile(path, ctx_.loadOptions());
        ctx_.out << "Opened " << QDir::toNativeSeparators(path) << "\n";
        acted_ = true;
    }
    void saveFile(const QString& path) override
    {
        const std::uint16_t version = saveToFile(*config_, path, ctx_.saveOptions());
        ctx_.out << "Wrote " << QDir::toNativeSeparators(path) << " (" << formName(fileFormOf(path))
                 << ", version " << version << ")\n";
        acted_ = true;
    }
    void close() override { acted_ = true; }

    bool acted() const { return acted_; }

private:
    CliContext& ctx_;
    std::unique_ptr<Configuration> config_;  // owned; a new configuration until a file opens
    bool acted_ = false;
};

}  // namespace

int runSwitches(CliContext& ctx, const QStringList& args)
{
    CliCommandLineHost host(ctx);
    ProcessCommandLine(args, host);
    if (host.acted()) return kExitOk;
    ctx.err << "telmara-cli: nothing to do with \"" << args.join(QStringLiteral("\" \""))
            << "\" (no such command, switch or file); see telmara-cli --help\n";
    return kExitUsage;
}

}  // namespace telmara
