/*
 * Collects problems in a configuration, each as a ConfigurationProblem that carries the node, a
 * readable place and a description. checkConfiguration runs its five checks in a fixed order, so
 * problems come grouped by kind: repaired duplicate ids, references to missing tags, channels that
 * fail the save check, register clashes, and command values outside their type's range.
 * problemReportLine turns a problem into one line that starts with a word for its kind. Lookups
 * walk the whole tree in tree order.
 */
#include "ConfigurationCheck.h"

#include "CommandValues.h"
#include "TagBlocks.h"
#include "model/CommRecords.h"
#include "model/CommandEditRules.h"
#include "model/CommandValueFit.h"
#include "model/Configuration.h"
#include "model/ModbusTagChoices.h"
#include "model/ReferenceCheck.h"
#include "model/RegisterClashes.h"
#include "model/TagRecords.h"

namespace telmara {

namespace {

using Kind = ConfigurationProblem::Kind;

// Only these four record kinds carry an id; any other node gives 0.
std::uint32_t tagIdOf(const TreeNode& n)
{
    if (const auto* tag = n.dataAs<TDeviceTag>()) return tag->UniqueId;
    if (const auto* variable = n.dataAs<TVariableRec>()) return variable->UniqueId;
    if (const auto* value = n.dataAs<TSystemValueRec>()) return value->UniqueId;
    if (const auto* command = n.dataAs<TSystemCommandRec>()) return command->UniqueID;
    return 0;
}

const TreeNode* tagWithId(const Configuration& config, std::uint32_t id)
{
    // A linear walk over the whole tree; the first match in tree order wins.
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder())
        if (tagIdOf(*n) == id) return n;
    return nullptr;
}

QString placeOf(const TreeNode* node)
{
    // For example, a path of Channels, Port, Pump reads "Channels->Port->Pump"; a null node reads
    // "(no tag)".
    return node ? node->path().join(QStringLiteral("->")) : QStringLiteral("(no tag)");
}

void addRepairedIds(Configuration& config, std::vector<ConfigurationProblem>& problems)
{
    for (const ReplacedTagId& r : config.uniqueIds().replacedIds()) {
        // The node is found by the id it holds now; the message shows the old id, then the new
        // one.
        const TreeNode* tag = tagWithId(config, r.given);
        problems.push_back({Kind::RepairedId, tag, placeOf(tag),
                            QStringLiteral("id %1 was already taken, now %2")
                                .arg(QString::number(r.stored), QString::number(r.given))});
    }
}

void addMissingTags(Configuration& config, std::vector<ConfigurationProblem>& problems)
{
    for (const BrokenReference& b : findBrokenReferences(config))
        problems.push_back(
            {Kind::MissingTag, b.owner, b.place,
             QStringLiteral("%1: \"%2\" names no existing tag").arg(b.where, b.reference)});
}

void addUnsavableChannels(const Configuration& config, std::vector<ConfigurationProblem>& problems)
{
    if (!config.fCommChannels) return;
    // Each channel gets the same test that writeChannelBlock applies before saving; other children
    // of the folder are skipped.
    for (const auto& channel : config.fCommChannels->children()) {
        if (!channel->is(TNodeType::ntCommChannel)) continue;
        const QString reason = channelSaveProblem(config, *channel);
        if (!reason.isEmpty())
            problems.push_back({Kind::UnsavableChannel, channel.get(), channel->caption(),
                                QStringLiteral("cannot be saved: %1").arg(reason)});
    }
}

void addRegisterClashes(const Configuration& config, std::vector<ConfigurationProblem>& problems)
{
    for (const RegisterClash& c : findRegisterClashes(config))
        problems.push_back(
            {c.kind == RegisterClash::Kind::Overlap ? Kind::RegisterOverlap : Kind::TypeForFunction,
             c.value, placeOf(c.value), c.description});
}

QString typeName(std::uint8_t valueType)
{
    for (const ValueTypeChoice& t : modbusValueTypeChoices())
        if (t.code == valueType) return QString::fromLatin1(t.caption);
    // Falls back to the bare code when no choice has that code.
    return QString::number(valueType);
}

void addCommandValueRanges(const Configuration& config, std::vector<ConfigurationProblem>& problems)
{
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder()) {
        const auto* command = n->dataAs<TCommandRec>();
        if (!command) continue;
        for (int i = 0; i < command->ValsCount; ++i) {
            const CommandValue value = commandValueAt(*command, i);
            const CommandValueFit fit = commandValueFit(command->ValueType, value);
            // Texts are not checked here; only numbers outside the type's range are reported.
            if (!fit.isNumber || fit.fitsType) continue;
            // Values are numbered from 1, so the third value reads "value 3", with the register
            // address computed for its position.
            problems.push_back({Kind::CommandValueRange, n, placeOf(n),
                                QStringLiteral("value %1 (address %2) is %3, outside %4 %5")
                                    .arg(QString::number(i + 1),
                                         QString::number(commandValueAddress(
                                             command->Adress, command->ValueType, i)),
                                         commandValueText(value), typeName(command->ValueType),
                                         valueTypeRangeText(command->ValueType))});
        }
    }
}

QString reportPrefix(Kind kind)
{
    switch (kind) {
        case Kind::RepairedId:
            return QStringLiteral("duplicate id");
        case Kind::MissingTag:
            return QStringLiteral("reference");
        case Kind::UnsavableChannel:
            return QStringLiteral("channel");
        case Kind::RegisterOverlap:
            return QStringLiteral("registers");
        case Kind::TypeForFunction:
            return QStringLiteral("type");
        case Kind::CommandValueRange:
            return QStringLiteral("command value");
    }
    // Reached only if the kind holds a value outside its enumerators.
    return {};
}

}  // namespace

std::vector<ConfigurationProblem> checkConfiguration(Configuration& config)
{
    // Problems appear in the order these checks run.
    std::vector<ConfigurationProblem> problems;
    addRepairedIds(config, problems);
    addMissingTags(config, problems);
    addUnsavableChannels(config, problems);
    addRegisterClashes(config, problems);
    addCommandValueRanges(config, problems);
    return problems;
}

QString problemReportLine(const ConfigurationProblem& problem)
{
    // For example, "channel: Port 1: cannot be saved: Host name not specified".
    return QStringLiteral("%1: %2: %3")
        .arg(reportPrefix(problem.kind), problem.place, problem.description);
}

}  // namespace telmara
