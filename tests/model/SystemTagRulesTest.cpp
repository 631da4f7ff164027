/*
 * Checks the rules of the system tags page: the "sys." prefix used in references, and which group
 * a stored group id shows as. It also checks how the value's check box and actions choice are
 * packed into its option bytes, and how a command's group and result-reaction choices are stored.
 * Each store function returns true only when it changed the record, which the tests check by
 * repeating a store.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "model/Configuration.h"
#include "model/Recipients.h"
#include "model/SystemTagRules.h"
#include "model/TagRecords.h"

using namespace telmara;

namespace {

// Finds a built-in system command by its tree name in the system commands folder; null when there
// is no such node.
TSystemCommandRec* systemCommand(Configuration& config, const QString& name)
{
    auto* node = MainTreeChildNodeByName(config.systemCommandsFolder(), name);
    return node ? node->dataAs<TSystemCommandRec>() : nullptr;
}

}  // namespace

TEST(SystemTagRules, NameInSystemCarriesTheSysPrefix)
{
    EXPECT_EQ(systemTagNameInSystem("gsm_lat"), "sys.gsm_lat");
    EXPECT_EQ(systemTagNameInSystem("reboot"), "sys.reboot");
}

TEST(SystemTagRules, AGroupThatNoLongerExistsIsShownAsEmptyGroup)
{
    Recipients r;
    r.AppendAbonentGroup(5, "Operators", {});
    const struct {
        int stored;
        int shown;
    } cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {-1, 0}, {2, 0}};
    for (const auto& c : cases) EXPECT_EQ(shownGroupId(r, c.stored), c.shown) << c.stored;

    // Once group 5 is deleted, its stored id falls back to the empty group.
    r.deleteGroup(5);
    EXPECT_EQ(shownGroupId(r, 5), kEmptyGroupId);
}

TEST(SystemTagRules, ValueOptionsStoreOnlyTheirOwnBits)
{
    TSystemValueRec v;
    v.Options = TTagOptions::fromByte(0xBF);  // every bit but do-not-save
    v.Options2 = TTagOptions2::fromByte(0xFE);

    // With the low bit of Options2 clear, the actions choice reads as position 0.
    EXPECT_EQ(actionsWhenIndex(v), 0);
    // Ticking the box sets only the bit missing from 0xBF, so Options becomes 0xFF. Choice 0
    // leaves Options2 at 0xFE.
    EXPECT_TRUE(storeSystemValueOptions(v, true, 0));
    EXPECT_EQ(v.Options.toByte(), 0xFF);
    EXPECT_EQ(v.Options2.toByte(), 0xFE);

    // The second choice afterwards keeps the box's state.
    EXPECT_TRUE(storeSystemValueOptions(v, true, 1));
    EXPECT_EQ(v.Options.toByte(), 0xFF);
    // Choice 1 sets the low bit of Options2, turning 0xFE into 0xFF.
    EXPECT_EQ(v.Options2.toByte(), 0xFF);
    EXPECT_EQ(actionsWhenIndex(v), 1);

    EXPECT_FALSE(storeSystemValueOptions(v, true, 1));  // nothing new: no change reported

    // Unticking with choice 0 clears both bits again, back to 0xBF and 0xFE.
    EXPECT_TRUE(storeSystemValueOptions(v, false, 0));
    EXPECT_EQ(v.Options.toByte(), 0xBF);
    EXPECT_EQ(v.Options2.toByte(), 0xFE);
}

TEST(SystemTagRules, ResultReactionMapsToItsPositionAndUnknownOrdinalsAreKept)
{
    const struct {
        std::uint8_t stored;
        int index;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {255, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(resultReactionIndex(static_cast<TResultSendReaction>(c.stored)), c.index)
            << int(c.stored);

    TSystemCommandRec cmd;
    cmd.AcceptGroup = 1;
    cmd.CommandSendReaction = static_cast<TResultSendReaction>(7);
    // A group choice while the list shows no reaction keeps the stored byte.
    EXPECT_TRUE(storeSystemCommandChoice(cmd, 0, -1));
    EXPECT_EQ(cmd.AcceptGroup, 0);
    EXPECT_EQ(static_cast<int>(cmd.CommandSendReaction), 7);

    // A real reaction choice overwrites the unknown byte, and storing the same choice again
    // reports no change.
    EXPECT_TRUE(storeSystemCommandChoice(cmd, 0, 3));
    EXPECT_EQ(cmd.CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);
    EXPECT_FALSE(storeSystemCommandChoice(cmd, 0, 3));

    EXPECT_TRUE(storeSystemCommandChoice(cmd, -1, 3));  // no group chosen
    EXPECT_EQ(cmd.AcceptGroup, -1);
}

TEST(SystemTagRules, BuiltInCommandsShowErrorReplyToAllSubscribers)
{
    Configuration config;
    // A new configuration holds the built-in commands, so reboot is found under the system
    // commands folder.
    config.NewConfiguration();
    TSystemCommandRec* reboot = systemCommand(config, "reboot");
    ASSERT_NE(reboot, nullptr);
    EXPECT_EQ(systemTagNameInSystem(reboot->Name), "sys.reboot");
    EXPECT_EQ(resultReactionIndex(reboot->CommandSendReaction), 2);  // "Send in error case"
    EXPECT_EQ(shownGroupId(config.recipients(), reboot->AcceptGroup), kAllSubscribersGroupId);
}

TEST(SystemTagRules, AskGroupReportsOnlyARealChange)
{
    TSystemTags tags;
    tags.AskGroup = 1;
    EXPECT_FALSE(storeSystemTagsAskGroup(tags, 1));
    EXPECT_TRUE(storeSystemTagsAskGroup(tags, 0));
    EXPECT_EQ(tags.AskGroup, 0);
}
