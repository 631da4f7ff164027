/*
 * Checks the Modbus device rules on a tree with Pump (id 1) and Tank (id 2) on the first channel
 * and Boiler (id 5) on a Modbus TCP master channel. A ModBusID must be unique only within its
 * channel: changeModbusId refuses a taken id, deviceUsingModbusId finds its holder, and
 * steppedModbusId walks over taken ids to free ones. The lost-connection reaction is checked both
 * ways, from the stored delay to the panel's choice and back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "QtPrinters.h"
#include "TreeTestSupport.h"
#include "model/ModbusDeviceRules.h"

using namespace telmara;

namespace {

class ModbusIds : public telmara::testing::TreeTest {
protected:
    ModbusIds()
    {
        pump = withId(device(firstChannel(), QStringLiteral("Pump")), 1);
        tank = withId(device(firstChannel(), QStringLiteral("Tank")), 2);
        boiler = withId(
            device(channel(TProtocol::protocolModbusTCPmaster), QStringLiteral("Boiler")), 5);
    }
    static TreeNode* withId(TreeNode* node, int id)
    {
        // The id is cut to a byte before storing, so the fixture only passes ids in 0..255.
        idOf(node) = static_cast<std::uint8_t>(id);
        return node;
    }
    // This returns a reference into the device record, so tests read the same byte that
    // changeModbusId writes.
    static std::uint8_t& idOf(TreeNode* node) { return node->dataAs<TDeviceRec>()->ModBusID; }

    TreeNode *pump, *tank, *boiler;
};

// A refused change keeps the old id, and its message names the holder in quotes.
TEST_F(ModbusIds, AnIdTakenOnTheSameChannelIsRefusedWithItsHolder)
{
    const ModbusIdChange change = changeModbusId(*tank, 1);
    EXPECT_FALSE(change.stored);
    EXPECT_EQ(change.message, QStringLiteral("ModBus ID 1 is occupied by the device \"Pump\""));
    EXPECT_EQ(idOf(tank), 2);
    EXPECT_EQ(deviceUsingModbusId(*tank, 1), pump);
}

TEST_F(ModbusIds, FreeIdsAndIdsOfOtherChannelsAreStored)
{
    EXPECT_TRUE(changeModbusId(*tank, 3).stored);
    EXPECT_EQ(idOf(tank), 3);
    EXPECT_TRUE(changeModbusId(*boiler, 1).stored) << "Pump is on another channel";
    EXPECT_EQ(idOf(boiler), 1);
    EXPECT_TRUE(changeModbusId(*pump, 0).stored);
    EXPECT_EQ(idOf(pump), 0);
}

// The device's own id and ids outside 0..255 give neither a store nor a message.
TEST_F(ModbusIds, TheOwnIdAndIdsOutsideAByteAreNoChange)
{
    for (int id : {2, -1, 256}) {
        const ModbusIdChange change = changeModbusId(*tank, id);
        EXPECT_FALSE(change.stored) << id;
        EXPECT_TRUE(change.message.isEmpty()) << id;
    }
    EXPECT_EQ(idOf(tank), 2);
}

// Pump holds 1, Tank 2 and Mixer 4 on Fan's channel; Boiler's 5 is on another channel.
TEST_F(ModbusIds, StepsSkipIdsTakenOnTheChannelAndStopAtTheEnds)
{
    withId(device(firstChannel(), QStringLiteral("Mixer")), 4);
    const TreeNode* fan = withId(device(firstChannel(), QStringLiteral("Fan")), 7);
    // Each step moves to the next free id in the sign's direction, skipping ids taken on Fan's
    // channel only. When fewer free ids remain than the steps asked for, the farthest one reached
    // is returned (254+5 gives 255), and with no free id at all the result is nullopt.
    const struct {
        int from;
        int steps;
        std::optional<int> reached;
    } cases[] = {
        {0, 1, 3},              // over Pump's 1 and Tank's 2
        {3, 1, 5},              // over Mixer's 4; Boiler's 5 is on another channel
        {3, -1, 0},             // down over 2 and 1
        {0, 3, 6},              // three free ids up: 3, 5, 6
        {0, -1, std::nullopt},  // nothing below 0
        {254, 5, 255},          // the farthest free id when fewer are free
        {255, 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steppedModbusId(*fan, c.from, c.steps), c.reached) << c.from << " " << c.steps;
}

// Zero means react at once, and afterMs then shows 100; any other delay means react after it.
// Going back, a choice that is not "after" stores 0.
TEST(LostReaction, ImmediateIsZeroAndAfterIsTheDelay)
{
    EXPECT_FALSE(lostReactionChoice(0).after);
    EXPECT_EQ(lostReactionChoice(0).afterMs, 100);
    EXPECT_TRUE(lostReactionChoice(300).after);
    EXPECT_EQ(lostReactionChoice(300).afterMs, 300);
    // A delay outside the spin's range is shown as stored; the panel keeps it.
    EXPECT_EQ(lostReactionChoice(50000).afterMs, 50000);
    EXPECT_EQ(lostReactionValue(false, 300), 0);
    EXPECT_EQ(lostReactionValue(true, 300), 300);
}

}  // namespace
