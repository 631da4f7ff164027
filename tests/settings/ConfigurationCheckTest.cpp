/*
 * Tests `checkConfiguration` on small trees built in code, looking at the kind, node, place and
 * report line of each problem it returns. The first test builds one missing-tag reference, one
 * channel that cannot be saved and one register overlap, and expects exactly those three problems
 * in a fixed order by kind. The second test puts tag references into a formula, a trap tag list
 * and set values, and checks that only the unresolved ones are reported, each named by where its
 * text sits. `namedValue` gives a value node both a record name and a matching caption.
 */
#include <gtest/gtest.h>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "settings/ConfigurationCheck.h"

namespace telmara {
namespace {

using Kind = ConfigurationProblem::Kind;

// The caption and the record name are set to the same text, so the node's path and tag references
// both use that name.
TreeNode* namedValue(Configuration& config, TreeNode* device, const QString& name)
{
    TreeNode* node = addValue(config, device);
    node->dataAs<TValueRec>()->Name = name;
    node->setCaption(name);
    return node;
}

// One problem of each kind the tree itself can show, found in one pass and reported in the
// command line's words.
TEST(ConfigurationCheckTest, ListsEachKindWithItsNodeInAFixedOrder)
{
    Configuration config;
    TreeNode* channel = addChannel(config);
    channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolModbusTCPmaster;
    // A Modbus TCP master channel with an empty host is what the check reports as unsavable.
    channel->dataAs<TCommChannelRec>()->TCPHost.clear();
    TreeNode* device = addDevice(config, config.fCommChannels->firstChild());
    TreeNode* level = namedValue(config, device, QStringLiteral("Level"));
    auto* levelRec = level->dataAs<TValueRec>();
    levelRec->ValueType = valuetype::Integer;
    // `Low` at address 11 comes right after `Level` at address 10, and the check reports this as a
    // register overlap on the later node, `Low`.
    levelRec->Adress = 10;
    TSchedEventAction& action = levelRec->Actions.append();
    action.ActionType = TTaskType::tsSendMessageToGroup;
    action.AlarmText = QStringLiteral("Level [Nowhere.Tag]");
    TreeNode* low = namedValue(config, device, QStringLiteral("Low"));
    low->dataAs<TValueRec>()->ValueType = valuetype::Word;
    low->dataAs<TValueRec>()->Adress = 11;

    const std::vector<ConfigurationProblem> problems = checkConfiguration(config);
    // Exactly three problems are expected, so nothing else in this tree is flagged.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].kind, Kind::MissingTag);
    EXPECT_EQ(problems[0].node, level);
    // The line is the label "reference: ", then the node path joined with "->", then the action
    // number counted from 1 and the unresolved reference.
    EXPECT_EQ(problemReportLine(problems[0]),
              level->path()
                  .join(QStringLiteral("->"))
                  .prepend(QStringLiteral("reference: "))
                  .append(QStringLiteral(": action 1: \"[Nowhere.Tag]\" names no existing tag")));
    EXPECT_EQ(problems[1].kind, Kind::UnsavableChannel);
    EXPECT_EQ(problems[1].node, channel);
    EXPECT_TRUE(
        problemReportLine(problems[1])
            .startsWith(QStringLiteral("channel: %1: cannot be saved: ").arg(channel->caption())));
    EXPECT_EQ(problems[2].kind, Kind::RegisterOverlap);
    EXPECT_EQ(problems[2].node, low);
    EXPECT_TRUE(problemReportLine(problems[2]).startsWith(QStringLiteral("registers: ")));
}

// Formulas, trap tag lists and set values are checked like action texts, each short
// reference in the context of its own variable or device.
TEST(ConfigurationCheckTest, ListsDanglingReferencesOutsideActionsNamingTheText)
{
    Configuration config;
    TreeNode* pump = addDevice(config, config.fCommChannels->firstChild());
    pump->dataAs<TBasicDevice>()->Name = QStringLiteral("Pump");
    namedValue(config, pump, QStringLiteral("Level"));
    TreeNode* inner = addVariable(config, pump->firstChild());
    // `[Level]` resolves within the device Pump, while `[var.Gone]` names nothing.
    inner->dataAs<TVariableRec>()->Formula = QStringLiteral("[Level] + [var.Gone]");

    TreeNode* agent = addChannel(config);
    agent->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPAgent;
    TreeNode* trap = addCommand(config, addDevice(config, agent));
    // `[Pump.Level]` resolves, but the short `[Level]` is read in the trap's own device, which has
    // no Level value, so it is reported.
    trap->dataAs<TSnmpCommand>()->Oids = {QStringLiteral("[Pump.Level]"),
                                          QStringLiteral("[Level]")};

    TreeNode* manager = addChannel(config);
    manager->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
    TreeNode* set = addCommand(config, addDevice(config, manager));
    set->dataAs<TSnmpCommand>()->Oids = {QStringLiteral("[not a tag]"), QStringLiteral("1.3")};
    // "[not a tag]" is not among the reported texts. In "x[Pump.Flow]" only the bracketed part is
    // reported, as set value 2.
    set->dataAs<TSnmpCommand>()->Values = {QStringLiteral("7"), QStringLiteral("x[Pump.Flow]")};

    QStringList found;
    for (const ConfigurationProblem& p : checkConfiguration(config)) {
        if (p.kind != Kind::MissingTag) continue;
        EXPECT_EQ(p.place, p.node->path().join(QStringLiteral("->")));
        found << p.description;
    }
    // Sorted because only which texts are reported is tested here, not their order.
    found.sort();
    EXPECT_EQ(found, QStringList({"formula: \"[var.Gone]\" names no existing tag",
                                  "set value 2: \"[Pump.Flow]\" names no existing tag",
                                  "trap tag 2: \"[Level]\" names no existing tag"}));
}

}  // namespace
}  // namespace telmara
