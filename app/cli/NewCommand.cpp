// `telmara-cli new`: what a new configuration holds.

#include "CliContext.h"
#include "model/Configuration.h"
#include "model/ModelNames.h"
#include "model/SettingsRecords.h"

namespace telmara {

namespace {

// Counts `node` itself plus every node below it at any depth that is of `type`, recursing through
// the children; a childless node of another type yields 0.
int countNodes(const TreeNode& node, TNodeType type)
{
    int n = node.is(type) ? 1 : 0;
    for (const auto& c : node.children()) n += countNodes(*c, type);
    return n;
}

}  // namespace

// Prints what a configuration built from the program defaults holds, without opening a file: its
// model, its time zone, the quoted captions of the top-level nodes, and whole-tree counts of three
// node types.
int runNew(CliContext& ctx)
{
    Configuration config(ctx.defaults);
    QTextStream& out = ctx.out;
    out << "New configuration\n";
    out << "model: " << modelName(config.modemModel()) << "\n";
    out << "time zone: " << config.systemSettings()->TimeZoneSelectedStandard << "\n";
    out << "roots:";
    for (const auto& root : config.root().children()) out << " \"" << root->caption() << "\"";
    out << "\nchannels: " << countNodes(config.root(), TNodeType::ntCommChannel)
        << "\nsystem values: " << countNodes(config.root(), TNodeType::ntSystemValue)
        << "\nsystem commands: " << countNodes(config.root(), TNodeType::ntSystemCommand) << "\n";
    return kExitOk;
}

}  // namespace telmara
