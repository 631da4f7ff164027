// `telmara-cli check FILE`: loads a file and reports what would go wrong on the modem or on
// the next save.

#include <QDir>

#include "CliContext.h"
#include "model/Configuration.h"
#include "settings/ConfigurationCheck.h"
#include "settings/FileCommands.h"

namespace telmara {

int runCheck(CliContext& ctx, const QStringList& args)
{
    if (args.size() != 1) {
        ctx.err << "Usage: telmara-cli check FILE\n";
        return kExitUsage;
    }
    const auto config = openFromFile(args.at(0), ctx.loadOptions());
    const std::vector<ConfigurationProblem> problems = checkConfiguration(*config);
    for (const ConfigurationProblem& problem : problems)
        ctx.out << problemReportLine(problem) << "\n";
    if (problems.empty()) {
        ctx.out << QDir::toNativeSeparators(args.at(0)) << ": no problems found\n";
        return kExitOk;
    }
    ctx.out << QDir::toNativeSeparators(args.at(0)) << ": " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    return kExitProblems;
}

}  // namespace telmara
