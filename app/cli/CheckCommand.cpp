// `telmara-cli check FILE`: loads a file and reports what would go wrong on the modem or on
// the next save.

#include <QDir>

#include "CliContext.h"
#include "ReferenceCheck.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "settings/FileCommands.h"
#include "settings/TagBlocks.h"

namespace telmara {

namespace {

std::uint32_t tagIdOf(const TreeNode& n)
{
    if (const auto* tag = n.dataAs<TDeviceTag>()) return tag->UniqueId;
    if (const auto* variable = n.dataAs<TVariableRec>()) return variable->UniqueId;
    if (const auto* value = n.dataAs<TSystemValueRec>()) return value->UniqueId;
    if (const auto* command = n.dataAs<TSystemCommandRec>()) return command->UniqueID;
    return 0;
}

QString placeOfTag(const Configuration& config, std::uint32_t id)
{
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder())
        if (tagIdOf(*n) == id) return n->path().join(QStringLiteral("->"));
    return QStringLiteral("(no tag)");
}

QStringList duplicateIdProblems(Configuration& config)
{
    QStringList problems;
    for (const ReplacedTagId& r : config.uniqueIds().replacedIds())
        problems << QStringLiteral("duplicate id: %1: id %2 was already taken, now %3")
                        .arg(placeOfTag(config, r.given))
                        .arg(r.stored)
                        .arg(r.given);
    return problems;
}

QStringList referenceProblems(const Configuration& config)
{
    QStringList problems;
    for (const BrokenReference& b : findBrokenReferences(config))
        problems << QStringLiteral("reference: %1: action %2: \"%3\" names no existing tag")
                        .arg(b.place)
                        .arg(b.actionNumber)
                        .arg(b.reference);
    return problems;
}

QStringList channelProblems(const Configuration& config)
{
    QStringList problems;
    if (!config.fCommChannels) return problems;
    for (const auto& channel : config.fCommChannels->children()) {
        if (!channel->is(TNodeType::ntCommChannel)) continue;
        const QString reason = channelSaveProblem(config, *channel);
        if (!reason.isEmpty())
            problems << QStringLiteral("channel: %1: cannot be saved: %2")
                            .arg(channel->caption(), reason);
    }
    return problems;
}

}  // namespace

int runCheck(CliContext& ctx, const QStringList& args)
{
    if (args.size() != 1) {
        ctx.err << "Usage: telmara-cli check FILE\n";
        return kExitUsage;
    }
    const auto config = openFromFile(args.at(0), ctx.loadOptions());
    const QStringList problems =
        duplicateIdProblems(*config) + referenceProblems(*config) + channelProblems(*config);
    for (const QString& problem : problems) ctx.out << problem << "\n";
    if (problems.isEmpty()) {
        ctx.out << QDir::toNativeSeparators(args.at(0)) << ": no problems found\n";
        return kExitOk;
    }
    ctx.out << QDir::toNativeSeparators(args.at(0)) << ": " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    return kExitProblems;
}

}  // namespace telmara
