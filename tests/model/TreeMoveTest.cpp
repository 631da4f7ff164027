/*
 * Tests drag and drop in the main tree. mainTreeDragOver decides from the node kinds, the channel
 * protocols and the tree position whether a source may land on a target. mainTreeDragDrop then
 * checks name clashes and identifiers, moves the node and rebinds moved tags to their new device.
 * Refusals are reported through a callback, and a null result means nothing moved. The fixture
 * spreads devices over Modbus RTU, Modbus TCP and SNMP channels so that protocol families can be
 * compared.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/TreeMove.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

// Channel A (Modbus RTU master): Pump with group G {Level}, command Cmd.
// Channel B (Modbus TCP master): Tank with group H.
// Channel C (SNMP manager): Snmp.  Variables: V and group VG.
class TreeMove : public TreeTest {
protected:
    TreeMove()
    {
        a = firstChannel();
        b = channel(TProtocol::protocolModbusTCPmaster);
        c = channel(TProtocol::protocolSNMPManager);
        pump = device(a, "Pump");
        g = valuesGroup(pump, "G");
        level = value(g, "Level");
        cmd = command(pump, "Cmd");
        tank = device(b, "Tank");
        h = valuesGroup(tank, "H");
        snmp = device(c, "Snmp");
        v = variable(config.fVariables, "V");
        vg = variablesGroup(config.fVariables, "VG");
    }

    // Messages are cleared first, so each check sees only the refusals of its own drop; the lambda
    // appends each reported text.
    bool drop(TreeNode* source, TreeNode* target)
    {
        messages.clear();
        return mainTreeDragDrop(config, *source, *target,
                                [this](const QString& m) { messages << m; }) != nullptr;
    }

    TreeNode *a, *b, *c, *pump, *g, *level, *cmd, *tank, *h, *snmp, *v, *vg;
    QStringList messages;
};

TEST_F(TreeMove, AcceptanceWhileDragging)
{
    // The first value in the first group of the system values, which may be neither moved nor used
    // as a target.
    TreeNode* sysValue = config.systemValuesFolder()->firstChild()->firstChild();
    // A variable kept under a device, as opposed to those in the variables branch.
    TreeNode* pumpVar = variable(pump, "PV");
    struct Case {
        const char* what;
        TreeNode* source;
        TreeNode* target;
        bool accepted;
    };
    // Building the "own subgroup" case adds a group Sub under G as a side effect. The two Modbus
    // channels accept each other's nodes, while an SNMP channel or device does not. Dropping onto
    // the current parent, onto itself or into its own subtree is refused.
    const Case cases[] = {
        {"value to a group on another Modbus channel", level, h, true},
        {"value to a values folder", level, valuesOf(tank), true},
        {"value to its own parent", level, g, false},
        {"value onto itself", level, level, false},
        {"value to an SNMP device", level, valuesOf(snmp), false},
        {"value to a commands folder", level, commandsOf(tank), false},
        {"values group to another device", g, valuesOf(tank), true},
        {"values group into its own subgroup", g, valuesGroup(g, "Sub"), false},
        {"command to a values folder", cmd, valuesOf(tank), false},
        {"command to a commands folder", cmd, commandsOf(tank), true},
        {"device to a Modbus channel", pump, b, true},
        {"device to an SNMP channel", pump, c, false},
        {"device to its own channel", pump, a, false},
        {"SNMP device to a Modbus channel", snmp, a, false},
        {"device variable to another device", pumpVar, h, true},
        {"device variable to the variables", pumpVar, config.fVariables, false},
        {"variable inside the variables branch", v, vg, true},
        {"variables group inside the variables branch", vg, config.fVariables, false},
        {"variable of the branch to a device", v, valuesOf(pump), false},
        {"system value", sysValue, valuesOf(pump), false},
        {"value to the system values", level, config.systemValuesFolder(), false},
        {"no target", level, nullptr, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // The target is a pointer here, so a null target is simply refused.
        EXPECT_EQ(mainTreeDragOver(t.source, t.target), t.accepted);
    }
}

TEST_F(TreeMove, MovedTagsBelongToTheirNewDevice)
{
    // Other gives G a second value, and Cmd2 gives Tank a command to check the order against.
    TreeNode* other = value(g, "Other");
    command(tank, "Cmd2");

    // G nests under H, and every value inside it now points at Tank's record.
    ASSERT_TRUE(drop(g, h));
    EXPECT_EQ(g->parent(), h);
    EXPECT_EQ(level->dataAs<TValueRec>()->DeviceRef, tank->data());
    EXPECT_EQ(other->dataAs<TValueRec>()->DeviceRef, tank->data());

    ASSERT_TRUE(drop(cmd, commandsOf(tank)));
    EXPECT_EQ(cmd->dataAs<TCommandRec>()->DeviceRef, tank->data());
    // Cmd lands before the existing Cmd2 in Tank's commands folder.
    EXPECT_EQ(captionsOf(commandsOf(tank)), QStringList({"Cmd", "Cmd2"}));

    // A moved device keeps its tags.
    TreeNode* flow = value(pump, "Flow");
    ASSERT_TRUE(drop(pump, b));
    EXPECT_EQ(pump->parent(), b);
    // A device moved to another channel keeps its tags bound to its own record, and no message is
    // raised.
    EXPECT_EQ(flow->dataAs<TValueRec>()->DeviceRef, pump->data());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TreeMove, NameClashesRefuseTheMove)
{
    // Names must be unique across the whole device: Tank's Level clashes with any incoming Level,
    // even one in a group.
    value(tank, "Level");
    EXPECT_FALSE(drop(level, valuesOf(tank)));
    EXPECT_EQ(messages, QStringList({"Already exists value with name \"Level\"."}));
    EXPECT_EQ(level->parent(), g);

    // A clash anywhere in a moved group stops it too.
    EXPECT_FALSE(drop(g, h));
    EXPECT_EQ(g->parent(), valuesOf(pump));

    // Device names must be valid identifiers to change channel.
    pump->dataAs<TDeviceRec>()->Name = "Pump-1";
    EXPECT_FALSE(drop(pump, b));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Invalid identifier \"Pump-1\"."));
    EXPECT_EQ(pump->parent(), a);

    // Refused kinds never get to the name check.
    EXPECT_FALSE(drop(cmd, valuesOf(tank)));
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
