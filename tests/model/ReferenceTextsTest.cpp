#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/TagNameCommit.h"
#include "model/TreeDelete.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

// References outside event actions: variable formulas, the tag list of an SNMP trap and the
// values of an SNMP set command. Device Pump (value Level, variable Inner) is on the Modbus
// channel, the trap on an agent channel's device, the set command on a manager channel's.
class ReferenceTexts : public TreeTest {
protected:
    ReferenceTexts()
    {
        pump = device(firstChannel(), "Pump");
        level = value(pump, "Level");
        inner = variable(valuesOf(pump), "Inner");
        formulaOf(inner) = "[Level] + [pump.level]";
        sum = variable(config.fVariables, "Sum");
        formulaOf(sum) = "([Pump.Level] + [Sum]) * [var.Sum]";

        TreeNode* agent = device(channel(TProtocol::protocolSNMPAgent), "Agent");
        trap = command(commandsOf(agent), "Trap");
        snmp(trap).Oids = {"[Pump.Level]", "[Level]", "[var.Sum]"};
        snmp(trap).Values = {"[Pump.Level]", "0", "0"};  // not used by a trap

        TreeNode* router = device(channel(TProtocol::protocolSNMPManager), "Router");
        set = command(commandsOf(router), "Set");
        snmp(set).Oids = {"[Pump.Level]", "1.3.6.1.2.1.1.5.0"};  // object ids, not tags
        snmp(set).Values = {"[PUMP.LEVEL]", "5"};
    }

    static QString& formulaOf(TreeNode* node) { return node->dataAs<TVariableRec>()->Formula; }
    static TSnmpCommand& snmp(TreeNode* node) { return *node->dataAs<TSnmpCommand>(); }

    NameCommitOutcome rename(TreeNode* node, QString& stored, const char* typed,
                             const NameFieldRule& rule)
    {
        return commitTagName(config, *node, stored, QString::fromUtf8(typed), rule);
    }

    // The places a delete of `node` is refused for, in any order.
    QStringList deletePlaces(const TreeNode* node)
    {
        QStringList places;
        TryToDeleteNode(config, *node, places);
        places.sort();
        return places;
    }
    static QStringList placesOf(std::initializer_list<const TreeNode*> nodes, const char* tag)
    {
        QStringList places;
        for (const TreeNode* n : nodes)
            places << n->path().join("->") + QStringLiteral(" (%1)").arg(QString::fromUtf8(tag));
        places.sort();
        return places;
    }

    TreeNode *pump, *level, *inner, *sum, *trap, *set;
};

TEST_F(ReferenceTexts, TagRenameRewritesFormulasTrapTagsAndSetValues)
{
    ASSERT_TRUE(
        rename(level, level->dataAs<TValueRec>()->Name, "Height", namerule::tagName).committed());

    // A short reference counts in the formula's own device only.
    EXPECT_EQ(formulaOf(inner), "[Height] + [Pump.Height]");
    EXPECT_EQ(formulaOf(sum), "([Pump.Height] + [Sum]) * [var.Sum]");
    EXPECT_EQ(snmp(trap).Oids, QStringList({"[Pump.Height]", "[Level]", "[var.Sum]"}));
    EXPECT_EQ(snmp(set).Values, QStringList({"[Pump.Height]", "5"}));
    // The lists a command of that channel does not use stay as they are.
    EXPECT_EQ(snmp(trap).Values, QStringList({"[Pump.Level]", "0", "0"}));
    EXPECT_EQ(snmp(set).Oids, QStringList({"[Pump.Level]", "1.3.6.1.2.1.1.5.0"}));
}

TEST_F(ReferenceTexts, VariableRenameRewritesItsOwnFormulaInItsOwnContext)
{
    ASSERT_TRUE(
        rename(sum, sum->dataAs<TVariableRec>()->Name, "Total", namerule::tagName).committed());

    EXPECT_EQ(formulaOf(sum), "([Pump.Level] + [Total]) * [var.Total]");
    EXPECT_EQ(snmp(trap).Oids, QStringList({"[Pump.Level]", "[Level]", "[var.Total]"}));
    EXPECT_EQ(formulaOf(inner), "[Level] + [pump.level]");
}

TEST_F(ReferenceTexts, DeviceRenameRewritesEveryFullReference)
{
    ASSERT_TRUE(
        rename(pump, pump->dataAs<TBasicDevice>()->Name, "Tank", namerule::device).committed());

    EXPECT_EQ(formulaOf(inner), "[Level] + [Tank.level]");
    EXPECT_EQ(formulaOf(sum), "([Tank.Level] + [Sum]) * [var.Sum]");
    EXPECT_EQ(snmp(trap).Oids, QStringList({"[Tank.Level]", "[Level]", "[var.Sum]"}));
    EXPECT_EQ(snmp(set).Values, QStringList({"[Tank.LEVEL]", "5"}));
}

TEST_F(ReferenceTexts, DeleteIsRefusedWhileAnyOfThemRefersToTheTag)
{
    EXPECT_EQ(deletePlaces(level), placesOf({inner, sum, trap, set}, "Pump.Level"));
    // References from inside the deleted subtree do not count: Inner goes with Pump, and
    // Sum's formula names Sum itself.
    EXPECT_EQ(deletePlaces(pump), placesOf({sum, trap, set}, "Pump.Level"));
    EXPECT_EQ(deletePlaces(sum), placesOf({trap}, "VAR.Sum"));

    // Once the texts name another tag, nothing blocks.
    formulaOf(inner).clear();
    formulaOf(sum).clear();
    snmp(trap).Oids = {"[var.Sum]"};
    snmp(set).Values = {"5"};
    EXPECT_NE(deleteNode(config, *level), nullptr);
    EXPECT_EQ(captionsOf(valuesOf(pump)), QStringList({"Inner"}));
}

}  // namespace
