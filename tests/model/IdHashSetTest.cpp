#include <gtest/gtest.h>

#include <random>
#include <set>

#include "model/IdHashSet.h"

using namespace telmara;

namespace {

// Ids from a small pool, so that inserts, repeats and erasures meet in the same probe runs,
// with both ends of the id range, 0 (the free-slot mark) among them.
std::uint32_t pick(std::mt19937& random)
{
    const std::uint32_t n = random() % 300;
    if (n == 0) return 0;
    if (n == 1) return 0xFFFFFFFFu;
    return n * 64;
}

}  // namespace

TEST(IdHashSet, AgreesWithAnOrderedSetUnderMixedInsertsAndErasures)
{
    std::mt19937 random(11);
    IdHashSet ids;
    std::set<std::uint32_t> expected;
    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t id = pick(random);
        if (random() % 3 == 0) {
            ids.erase(id);
            expected.erase(id);
        } else {
            EXPECT_EQ(ids.insert(id), expected.insert(id).second) << "step " << step;
        }
        ASSERT_EQ(ids.size(), expected.size()) << "step " << step;
    }
    for (std::uint32_t n = 0; n < 300; ++n) {
        const std::uint32_t id = n == 1 ? 0xFFFFFFFFu : n * 64;
        EXPECT_EQ(ids.contains(id), expected.count(id) != 0) << id;
    }
    ids.clear();
    EXPECT_EQ(ids.size(), 0u);
    EXPECT_FALSE(ids.contains(0));
    EXPECT_FALSE(ids.contains(64));
}
