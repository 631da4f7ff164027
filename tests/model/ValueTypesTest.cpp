/*
 * Checks isNumericValueType and isIntegerValueType over a table of codes: all ten button codes are
 * numeric, 4 and 5 are the only numeric codes that are not integer, and 0, 6, 72 and 255 are
 * neither.
 */
#include <gtest/gtest.h>

#include "model/ValueTypes.h"

using namespace telmara;

TEST(ValueTypes, IntegerAndNumericCodesFollowTheTypeTable)
{
    const struct {
        std::uint8_t code;
        bool numeric;
        bool integer;
    } cases[] = {{2, true, true},   {3, true, true},   {4, true, false},  {5, true, false},
                 {11, true, true},  {16, true, true},  {17, true, true},  {18, true, true},
                 {19, true, true},  {20, true, true},  {72, false, false}, {0, false, false},
                 {6, false, false}, {255, false, false}};
    for (const auto& c : cases) {
        // The cast makes a failure print the code as a number rather than as a character.
        EXPECT_EQ(isNumericValueType(c.code), c.numeric) << int(c.code);
        EXPECT_EQ(isIntegerValueType(c.code), c.integer) << int(c.code);
    }
}
