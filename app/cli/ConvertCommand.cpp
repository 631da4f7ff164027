// `telmara-cli convert IN OUT`: any file form to any other, chosen by the extensions.

#include <QDir>

#include "CliContext.h"
#include "model/Configuration.h"
#include "settings/FileCommands.h"

namespace telmara {

int runConvert(CliContext& ctx, const QStringList& args)
{
    if (args.size() != 2) {
        ctx.err << "Usage: telmara-cli convert IN OUT\n";
        return kExitUsage;
    }
    const auto config = openFromFile(args.at(0), ctx.loadOptions());
    const std::uint16_t version = saveToFile(*config, args.at(1), ctx.saveOptions());
    ctx.out << "Wrote " << QDir::toNativeSeparators(args.at(1)) << " ("
            << formName(fileFormOf(args.at(1))) << ", version " << version << ")\n";
    return kExitOk;
}

}  // namespace telmara
