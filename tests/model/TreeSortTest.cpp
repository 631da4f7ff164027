/*
 * Tests mainTreeCompare and the sort built on it. Groups come before other nodes, values go by
 * read function, then address, then bit number when both use bits, then caption regardless of
 * case. Commands go by write function, SNMP values by OID, and channels keep their order.
 * sortSiblings must be stable and lose no node even though mixing values with variables makes the
 * order inconsistent. sortSubtree leaves fixed roots and a device's folders in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "TreeTestSupport.h"
#include "model/TreeSort.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

class TreeSort : public TreeTest {
protected:
    TreeSort() { pump = device(firstChannel(), "Pump"); }

    // A bit is set only when bit is 0 or more; the default -1 leaves the value without toUseBit.
    TreeNode* modbusValue(const QString& name, int readFunc, int address, int bit = -1)
    {
        TreeNode* node = value(pump, name);
        auto* rec = node->dataAs<TValueRec>();
        rec->ReadFunc = static_cast<std::uint8_t>(readFunc);
        rec->Adress = static_cast<std::uint16_t>(address);
        if (bit >= 0) {
            rec->Options.insert(TTagOption::toUseBit);
            rec->BitNum = static_cast<std::uint8_t>(bit);
        }
        return node;
    }

    // Only the sign of a compare result matters, so it is reduced to -1, 0 or 1.
    static int sign(int v) { return (v > 0) - (v < 0); }

    TreeNode* pump;
};

TEST_F(TreeSort, CompareRules)
{
    // Captions are chosen against the numeric order, so "z" with function 3 still comes before "a"
    // with function 4.
    TreeNode* r3a9 = modbusValue("z", 3, 9);
    TreeNode* r4a1 = modbusValue("a", 4, 1);
    TreeNode* r4a2 = modbusValue("b", 4, 2);
    TreeNode* bit5 = modbusValue("c", 4, 2, 5);
    TreeNode* bit1 = modbusValue("d", 4, 2, 1);
    TreeNode* sameAddrLower = modbusValue("alpha", 4, 7);
    TreeNode* sameAddrUpper = modbusValue("BETA", 4, 7);
    TreeNode* group = valuesGroup(pump, "zz");
    TreeNode* var = variable(pump, "aa");
    TreeNode* c1 = command(pump, "x");
    TreeNode* c2 = command(pump, "y");
    // c2 keeps its default write function, and the expected 1 puts c1 with 16 after it.
    c1->dataAs<TCommandRec>()->WriteFunc = 16;
    TreeNode* second = telmara::addChannel(config);

    struct Case {
        const char* what;
        TreeNode* a;
        TreeNode* b;
        int expected;
    };
    const Case cases[] = {
        {"function first", r3a9, r4a1, -1},
        {"then address", r4a2, r4a1, 1},
        {"bit numbers when both use bits", bit5, bit1, 1},
        {"no bit number for one bit user", bit5, r4a2, 1},  // falls to the captions c > b
        {"captions ignore case", sameAddrLower, sameAddrUpper, -1},
        {"group before a value", group, r4a1, -1},
        {"value after a group", r4a1, group, 1},
        {"variable and value by caption", var, r4a2, -1},
        {"commands by function", c1, c2, 1},
        {"channels keep their order", second, firstChannel(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sign(mainTreeCompare(*c.a, *c.b)), c.expected);
    }

    // SNMP manager values go by OID, then name.
    TreeNode* snmp = device(channel(TProtocol::protocolSNMPManager), "S");
    // OID decides before the name, so s1 named "b" sorts before s2 named "a".
    TreeNode* s1 = value(snmp, "b");
    TreeNode* s2 = value(snmp, "a");
    s1->dataAs<TSNMPValue>()->Oid = " 1.3.6.1.2 ";
    s2->dataAs<TSNMPValue>()->Oid = "1.3.6.1.4";
    EXPECT_LT(mainTreeCompare(*s1, *s2), 0);
}

// Values compare by function and address, but a value and a variable by caption, so the
// order is not consistent; sorting must still keep every node and put groups first.
TEST_F(TreeSort, InconsistentOrderLosesNothing)
{
    // Twelve values with functions 1 to 4 and scattered addresses, eight variables, and five
    // groups added as g4 down to g0. Multiplying by 7 mod 12 and 3 mod 8 keeps every name
    // distinct.
    TreeNode* folder = valuesOf(pump);
    for (int i = 0; i < 12; ++i)
        modbusValue(QStringLiteral("v%1").arg((i * 7) % 12), 1 + i % 4, (i * 5) % 9);
    for (int i = 0; i < 8; ++i) variable(pump, QStringLiteral("V%1").arg((i * 3) % 8));
    for (int i = 0; i < 5; ++i) valuesGroup(pump, QStringLiteral("g%1").arg(4 - i));

    const std::set<const TreeNode*> all = [&] {
        std::set<const TreeNode*> s;
        for (const auto& c : folder->children()) s.insert(c.get());
        return s;
    }();
    // A fixed seed makes the 50 shuffles the same on every run.
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::vector<TreeNode*> order;
        for (const auto& c : folder->children()) order.push_back(c.get());
        std::shuffle(order.begin(), order.end(), random);
        // Shuffled through setChildOrder, which accepts it because it is a permutation of the
        // children.
        folder->setChildOrder(order);

        sortSiblings(*folder);

        ASSERT_EQ(folder->childCount(), static_cast<int>(all.size()));
        std::set<const TreeNode*> after;
        for (const auto& c : folder->children()) after.insert(c.get());
        ASSERT_EQ(after, all);
        QStringList groups;
        for (int i = 0; i < 5; ++i) groups << folder->child(i)->caption();
        ASSERT_EQ(groups, QStringList({"g0", "g1", "g2", "g3", "g4"}));
        // Sorting must also leave every stored index matching the position.
        for (int i = 0; i < folder->childCount(); ++i)
            ASSERT_EQ(folder->child(i)->indexInParent(), i);
    }
}

TEST_F(TreeSort, EqualNodesKeepTheirOrder)
{
    // SAME and same are equal (function 4, address 1, caption regardless of case), so stability
    // keeps SAME first, while function 1 puts early before both.
    TreeNode* first = modbusValue("SAME", 4, 1);
    TreeNode* second = modbusValue("same", 4, 1);
    TreeNode* earlier = modbusValue("early", 1, 1);
    sortSiblings(*valuesOf(pump));
    EXPECT_EQ(captionsOf(valuesOf(pump)), QStringList({"early", "SAME", "same"}));
    EXPECT_EQ(first->indexInParent(), 1);
    EXPECT_EQ(second->indexInParent(), 2);
    EXPECT_EQ(earlier->indexInParent(), 0);

    // The toolbar add sorts the new node in; the fixed roots never move.
    EXPECT_EQ(telmara::addValuesGroup(config, pump)->indexInParent(), 0);
    const QStringList roots = captionsOf(&config.root());
    // Sorting from the root leaves the fixed roots in order, and a device's Values folder stays
    // before Commands.
    sortSubtree(config.root());
    EXPECT_EQ(captionsOf(&config.root()), roots);
    EXPECT_EQ(captionsOf(pump), QStringList({"Values", "Commands"}));
}

}  // namespace
