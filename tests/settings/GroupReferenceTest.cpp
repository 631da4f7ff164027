/*
 * Checks how the write context turns a recipient group id into the group's position in the list,
 * and what it does with an id whose group no longer exists.
 */
#include <gtest/gtest.h>

#include "model/Configuration.h"
#include "settings/SettingsContext.h"

using namespace telmara;

namespace {

// Discards every field, so only the context's group lookup is exercised.
class NullWriter : public DocumentWriter {
public:
    bool human() const override { return true; }
    void openElement(std::string_view) override {}
    void closeElement() override {}
    void writeUInt8(std::string_view, std::uint8_t) override {}
    void writeUInt16(std::string_view, std::uint16_t) override {}
    void writeInt32(std::string_view, std::int32_t) override {}
    void writeInt64(std::string_view, std::int64_t) override {}
    void writeFloat32(std::string_view, float) override {}
    void writeFloat64(std::string_view, double) override {}
    void writeText(std::string_view, const QString&) override {}
};

TEST(GroupReference, StoresPositionsAndClearsDeletedGroups)
{
    Configuration config;
    auto& r = config.recipients();
    r.AppendAbonentGroup(2, QStringLiteral("A"), {});
    r.AppendAbonentGroup(3, QStringLiteral("B"), {});
    r.deleteGroup(2);
    r.AppendAbonentGroup(2, QStringLiteral("C"), {});  // groups now 0, 1, 3, 2

    NullWriter out;
    SaveOptions options;
    WriteContext ctx{config, out, options};
    std::int32_t ids[] = {0, 1, 3, 2, 7};
    const std::uint16_t expected[] = {0, 1, 2, 3, 0};
    // Ids map to list positions, so 3 becomes 2 and 2 becomes 3; the unknown id 7 gives position
    // 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ctx.groupRef(ids[i]), expected[i]) << i;
    EXPECT_EQ(ids[4], 0);  // a deleted group's reference is cleared in the record too

    std::int32_t kept = 9;
    // With false as the second argument, an unknown id still gives 0, but the record keeps its
    // value.
    EXPECT_EQ(ctx.groupRef(kept, false), 0);
    EXPECT_EQ(kept, 9);
}

}  // namespace
