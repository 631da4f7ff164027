// `telmara-cli diff A B`: what changed from configuration A to configuration B.

#include "CliContext.h"
#include "model/ConfigDiff.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "settings/FileCommands.h"

namespace telmara {

namespace {

std::unique_ptr<Configuration> loadAny(const CliContext& ctx, const QString& path)
{
    const bool human = fileFormOf(path) == FileForm::Xml;
    const QByteArray document = readDocumentBytes(path, ctx.defaults.containerPassword);
    return loadConfiguration(document, human, ctx.loadOptions());
}

}  // namespace

int runDiff(CliContext& ctx, const QStringList& args)
{
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) ||
        args[1].startsWith(QLatin1String("--"))) {
        ctx.err << "Usage: telmara-cli diff A B\n";
        return kExitUsage;
    }
    std::unique_ptr<Configuration> before;
    std::unique_ptr<Configuration> after;
    // 1 says "the files differ" here, as diff(1) does, so a file that cannot be read has a
    // status of its own.
    try {
        before = loadAny(ctx, args[0]);
        after = loadAny(ctx, args[1]);
    } catch (const UserError& e) {
        ctx.err << "telmara-cli: " << e.message() << "\n";
        return kExitDiffUnreadable;
    }
    const std::vector<ConfigDifference> differences = diffConfigurations(*before, *after);
    for (const ConfigDifference& d : differences) ctx.out << formatDifference(d) << "\n";
    return differences.empty() ? kExitOk : kExitDiffers;
}

}  // namespace telmara
