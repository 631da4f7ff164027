#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/TreeFilter.h"

namespace telmara::testing {
namespace {

class TreeFilterTest : public TreeTest {
protected:
    TreeFilterTest()
    {
        pump = device(firstChannel(), QStringLiteral("Pump"));
        level = value(valuesOf(pump), QStringLiteral("Level"));
        level->dataAs<TValueRec>()->Alias = QStringLiteral("tank_lvl");
        level->dataAs<TValueRec>()->Adress = 4021;
        start = command(commandsOf(pump), QStringLiteral("Start"));
        start->dataAs<TCommandRec>()->Adress = 77;
        TreeNode* agent = channel(TProtocol::protocolSNMPManager);
        TreeNode* ups = device(agent, QStringLiteral("UPS"));
        load = value(valuesOf(ups), QStringLiteral("Load"));
        load->dataAs<TSNMPValue>()->Oid = QStringLiteral("1.3.6.1.4.1.318.1.1");
        reboot = command(commandsOf(ups), QStringLiteral("Reboot"));
        reboot->dataAs<TSnmpCommand>()->Oids = {QStringLiteral("1.3.6.1.2.1.1"),
                                                QStringLiteral("1.3.6.1.4.1.99.7")};
        daily = task(QStringLiteral("Daily"));
        daily->dataAs<TTask>()->TaskAlias = QStringLiteral("morning_report");
    }

    std::vector<TreeNode*> matches(const NodeFilter& filter)
    {
        return matchingNodes(config.root(), filter);
    }

    TreeNode* pump;
    TreeNode* level;
    TreeNode* start;
    TreeNode* load;
    TreeNode* reboot;
    TreeNode* daily;
};

TEST_F(TreeFilterTest, EachFieldIsSearchedOnlyWhenChosen)
{
    const auto run = [&](const char* text, bool caption, bool alias, bool address, bool oid) {
        return matches({QString::fromUtf8(text), caption, alias, address, oid});
    };
    // Case-insensitive part of the caption; the device's values folder does not match.
    EXPECT_EQ(run("PUM", true, false, false, false), std::vector<TreeNode*>{pump});
    EXPECT_EQ(run("lvl", true, false, false, false), std::vector<TreeNode*>{});
    EXPECT_EQ(run("LVL", false, true, false, false), std::vector<TreeNode*>{level});
    EXPECT_EQ(run("report", false, true, false, false), std::vector<TreeNode*>{daily});
    // A register address is searched as its decimal digits, values and commands alike.
    EXPECT_EQ(run("402", false, false, true, false), std::vector<TreeNode*>{level});
    EXPECT_EQ(run("7", false, false, true, false), (std::vector<TreeNode*>{start}));
    EXPECT_EQ(run("4021", true, false, false, false), std::vector<TreeNode*>{});
    // Any OID of a command; tree order over several matches.
    EXPECT_EQ(run("1.3.6.1.4.1", false, false, false, true),
              (std::vector<TreeNode*>{load, reboot}));
    EXPECT_EQ(run("99.7", false, false, false, true), std::vector<TreeNode*>{reboot});
    // Fields combine: the caption "Load" or the alias.
    EXPECT_EQ(run("LOAD", true, true, false, false), std::vector<TreeNode*>{load});
    EXPECT_EQ(run("", true, true, true, true), std::vector<TreeNode*>{});
}

TEST_F(TreeFilterTest, NextMatchGoesRoundTheTreeAndEndsAtItsStart)
{
    // Only the value and the task have an alias with "_"; the task comes later in the tree.
    const NodeFilter aliases{QStringLiteral("_"), false, true};
    ASSERT_EQ(matches(aliases), (std::vector<TreeNode*>{level, daily}));
    const TreeNode& root = config.root();
    EXPECT_EQ(nextMatch(root, nullptr, aliases), level);
    EXPECT_EQ(nextMatch(root, level, aliases), daily);
    EXPECT_EQ(nextMatch(root, daily, aliases), level);
    // From nodes that do not match: the next match after them.
    EXPECT_EQ(nextMatch(root, pump, aliases), level);
    EXPECT_EQ(nextMatch(root, load, aliases), daily);

    const NodeFilter single{QStringLiteral("Daily")};
    ASSERT_EQ(matches(single), std::vector<TreeNode*>{daily});
    EXPECT_EQ(nextMatch(root, daily, single), daily);
    EXPECT_EQ(nextMatch(root, load, single), daily);
    EXPECT_EQ(nextMatch(root, nullptr, NodeFilter{QStringLiteral("zzz")}), nullptr);
    EXPECT_EQ(nextMatch(root, level, NodeFilter{}), nullptr);
}

}  // namespace
}  // namespace telmara::testing
