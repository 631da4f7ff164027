/*
 * Checks the rules that turn the three stored send-way priority bytes of TSystemSettings into an
 * ordered list of ways, move an entry up or down that list, write a list back, and repair a triple
 * that is not a permutation. By the cases, codes 1, 2 and 4 give SMS, email and Telegram.
 * priorityList reads the triple, movePriorityUp and movePriorityDown change the list in place and
 * return the new selection, and storePriorities writes the list back. resetPriorities restores the
 * order 4, 1, 2.
 */
#include <gtest/gtest.h>

#include "model/Configuration.h"
#include "model/MessageDeliveryRules.h"
#include "model/SettingsRecords.h"

using namespace telmara;

namespace {

// One-letter names keep each case table row on one line.
constexpr SendWay S = SendWay::Sms;
constexpr SendWay E = SendWay::Email;
constexpr SendWay T = SendWay::Telegram;

// Only the three priority bytes are set; every other field keeps its TSystemSettings default.
TSystemSettings withPriorities(std::uint8_t p1, std::uint8_t p2, std::uint8_t p3)
{
    TSystemSettings s;
    s.SendWayPriority1 = p1;
    s.SendWayPriority2 = p2;
    s.SendWayPriority3 = p3;
    return s;
}

// Codes other than 1, 2 and 4 (0, 3 and 8 here) are dropped without a replacement, so the list can
// hold fewer than three ways, or none at all.
TEST(MessageDeliveryRules, TheListKeepsKnownCodesInStoredOrder)
{
    struct Case {
        std::uint8_t p1, p2, p3;
        std::vector<SendWay> list;
    };
    const std::vector<Case> cases = {
        {4, 1, 2, {T, S, E}}, {1, 1, 2, {S, S, E}},  // a repeated way is listed twice
        {0, 4, 2, {T, E}},    {2, 3, 8, {E}},        // 3 and 8 name no single way
        {0, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(priorityList(withPriorities(c.p1, c.p2, c.p3)), c.list)
            << int(c.p1) << int(c.p2) << int(c.p3);
}

// A move swaps the selected entry with its neighbour and returns the selection's new index, for
// example {T,S,E} up from 2 gives {T,E,S} at 1. At an edge, out of range, or in an empty list, the
// list stays and the selection comes back unchanged.
TEST(MessageDeliveryRules, MovesStayInsideTheList)
{
    struct Case {
        std::vector<SendWay> list;
        bool down;
        int selected;
        std::vector<SendWay> after;
        int selectedAfter;
    };
    const std::vector<Case> cases = {
        {{T, S, E}, false, 2, {T, E, S}, 1},
        {{T, S, E}, false, 0, {T, S, E}, 0},
        {{T, S, E}, true, 0, {S, T, E}, 1},
        {{T, S, E}, true, 1, {T, E, S}, 2},
        {{T, S, E}, true, 2, {T, S, E}, 2},
        // A stored triple holding 0 lists two ways: the second has nothing below it.
        {{T, E}, true, 1, {T, E}, 1},
        {{T, E}, true, 0, {E, T}, 1},
        {{T}, true, 0, {T}, 0},
        {{T, S, E}, true, -1, {T, S, E}, -1},
        {{T, S, E}, false, 3, {T, S, E}, 3},
        {{}, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<SendWay> list = c.list;
        const int at =
            c.down ? movePriorityDown(list, c.selected) : movePriorityUp(list, c.selected);
        EXPECT_EQ(list, c.after) << (c.down ? "down " : "up ") << c.selected;
        EXPECT_EQ(at, c.selectedAfter) << (c.down ? "down " : "up ") << c.selected;
    }
}

// Codes are written in list order: {E,T,S} becomes 2, 4, 1. The call returns true only if a byte
// changed. A two-way list leaves all three bytes alone and returns false.
TEST(MessageDeliveryRules, OnlyAFullListIsStored)
{
    TSystemSettings s = withPriorities(4, 1, 2);
    EXPECT_TRUE(storePriorities(s, {E, T, S}));
    EXPECT_EQ(s.SendWayPriority1, 2);
    EXPECT_EQ(s.SendWayPriority2, 4);
    EXPECT_EQ(s.SendWayPriority3, 1);
    EXPECT_FALSE(storePriorities(s, {E, T, S}));  // nothing changed

    TSystemSettings holdingZero = withPriorities(4, 0, 2);
    EXPECT_FALSE(storePriorities(holdingZero, {E, T}));
    EXPECT_EQ(holdingZero.SendWayPriority1, 4);
    EXPECT_EQ(holdingZero.SendWayPriority2, 0);
    EXPECT_EQ(holdingZero.SendWayPriority3, 2);
}

TEST(MessageDeliveryRules, ThePriorityGroupServesOnlyTheHighestPriorityWay)
{
    EXPECT_FALSE(priorityGroupEnabled(TSendMessagesBehaviour::smbSendWithAllWays));
    EXPECT_TRUE(priorityGroupEnabled(TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority));
    EXPECT_FALSE(priorityGroupEnabled(static_cast<TSendMessagesBehaviour>(5)));
}

// A permutation holds 1, 2 and 4 once each. resetPriorities always ends at 4, 1, 2 and returns
// false only when the triple was already that; 1, 2, 4 is a permutation and is still reset. A new
// Configuration starts with kDefaultSendWayPriorities.
TEST(MessageDeliveryRules, ADamagedTripleIsToldAndResetToTheOrderOfANewConfiguration)
{
    struct Case {
        std::uint8_t p1, p2, p3;
        bool permutation;
    };
    const Case cases[] = {
        {4, 1, 2, true},  {1, 2, 4, true},  {2, 4, 1, true},
        {1, 1, 2, false},                                      // a repeated way leaves another out
        {4, 0, 2, false}, {0, 0, 0, false}, {3, 4, 0, false},  // 3 names two ways at once
        {7, 7, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.p1) << int(c.p2) << int(c.p3));
        TSystemSettings s = withPriorities(c.p1, c.p2, c.p3);
        EXPECT_EQ(prioritiesArePermutation(s), c.permutation);
        TSystemSettings reset = s;
        EXPECT_EQ(resetPriorities(reset), !(c.p1 == 4 && c.p2 == 1 && c.p3 == 2));
        EXPECT_TRUE(prioritiesArePermutation(reset));
        EXPECT_EQ(priorityList(reset), (std::vector<SendWay>{T, S, E}));
    }
    Configuration config;
    EXPECT_EQ(priorityList(*config.systemSettings()),
              std::vector<SendWay>(std::begin(kDefaultSendWayPriorities),
                                   std::end(kDefaultSendWayPriorities)));
}

}  // namespace
