#include <gtest/gtest.h>

#include "model/Configuration.h"
#include "model/UniqueIdRegistry.h"

using namespace telmara;

namespace {

void expectFreshId(std::uint32_t id)
{
    EXPECT_GE(id, kFirstRandomTagId);
    EXPECT_LE(id, kLastRandomTagId);
}

}  // namespace

TEST(UniqueIdRegistry, KeepsAFreeStoredIdAndReplacesZeroAndRepeats)
{
    UniqueIdRegistry ids;
    ids.seed(7);
    // Ids outside the random range are kept as stored: they are only checked for clashes.
    for (std::uint32_t stored : {1u, 999u, 5000u, 4294967295u})
        EXPECT_EQ(ids.AcquireUniqueId(stored), stored);

    const std::uint32_t forZero = ids.AcquireUniqueId(0);
    expectFreshId(forZero);
    const std::uint32_t forRepeat = ids.AcquireUniqueId(5000);
    expectFreshId(forRepeat);
    EXPECT_NE(forRepeat, 5000u);
    EXPECT_NE(forRepeat, forZero);
    EXPECT_TRUE(ids.contains(forZero));
    EXPECT_TRUE(ids.contains(forRepeat));
    EXPECT_EQ(ids.size(), 6u);

    ids.clear();
    EXPECT_EQ(ids.AcquireUniqueId(5000), 5000u);
}

TEST(UniqueIdRegistry, NewTagIdNeverReturnsAnIdInUse)
{
    // Two generators with the same seed draw the same sequence; the one whose first draw is
    // already taken must skip it.
    UniqueIdRegistry probe;
    probe.seed(42);
    const std::uint32_t firstDraw = probe.newTagId();
    expectFreshId(firstDraw);

    UniqueIdRegistry ids;
    ids.seed(42);
    ids.reserve(firstDraw);
    const std::uint32_t id = ids.newTagId();
    expectFreshId(id);
    EXPECT_NE(id, firstDraw);
    EXPECT_TRUE(ids.contains(id));

    ids.release(id);
    EXPECT_FALSE(ids.contains(id));
}

TEST(UniqueIdRegistry, AUserTagReadWithABuiltInIdGetsAFreshOne)
{
    Configuration config;
    const std::uint32_t reboot = 164685357;
    const std::uint32_t id = config.AcquireUniqueId(reboot);
    expectFreshId(id);
    EXPECT_NE(id, reboot);

    // After a rebuild the built-in ids are taken again.
    config.NewConfiguration();
    EXPECT_TRUE(config.uniqueIds().contains(reboot));
    EXPECT_FALSE(config.uniqueIds().contains(id));
}
