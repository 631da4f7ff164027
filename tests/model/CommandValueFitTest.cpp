// The one rule that tells whether a command's number fits its type and its stored field.

#include <gtest/gtest.h>

#include "model/CommandValueFit.h"
#include "model/ValueTypes.h"

namespace telmara {
namespace {

namespace vt = valuetype;

struct FitCase {
    std::uint8_t type;
    CommandValue value;
    bool isNumber;
    bool fitsType;
    bool fitsStoredWidth;
};

class CommandValueFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(CommandValueFitTable, TypeRangeAndStoredWidthAreJudgedApart)
{
    const FitCase& c = GetParam();
    const CommandValueFit fit = commandValueFit(c.type, c.value);
    EXPECT_EQ(fit.isNumber, c.isNumber);
    EXPECT_EQ(fit.fitsType, c.fitsType);
    EXPECT_EQ(fit.fitsStoredWidth, c.fitsStoredWidth);
}

using S = QString;
using I = std::int64_t;
constexpr I kInt64Max = std::numeric_limits<I>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, CommandValueFitTable,
    ::testing::Values(
        // SmallInt: a 16-bit type kept in one signed byte.
        FitCase{vt::SmallInt, I{127}, true, true, true},
        FitCase{vt::SmallInt, I{-128}, true, true, true},
        FitCase{vt::SmallInt, I{128}, true, true, false},
        FitCase{vt::SmallInt, S("1000"), true, true, false},
        FitCase{vt::SmallInt, S(" -300 "), true, true, false},
        FitCase{vt::SmallInt, I{-32768}, true, true, false},
        FitCase{vt::SmallInt, I{32768}, true, false, false},
        // ShortInt: an 8-bit type kept in two bytes.
        FitCase{vt::ShortInt, I{-300}, true, false, true},
        FitCase{vt::ShortInt, I{-128}, true, true, true},
        FitCase{vt::Word, I{65535}, true, true, true},
        FitCase{vt::Word, I{70000}, true, false, false},
        FitCase{vt::Word, I{-1}, true, false, false},
        FitCase{vt::Word, S("65535,4"), true, true, true},  // rounded as it is stored
        FitCase{vt::Word, 65535.5, true, false, false},
        FitCase{vt::Byte, S(""), true, true, true},  // a blank cell is 0
        FitCase{vt::Boolean, I{1}, true, true, true}, FitCase{vt::Boolean, I{2}, true, false, true},
        FitCase{vt::Integer, I{-2147483648LL}, true, true, true},
        FitCase{vt::Integer, I{2147483648LL}, true, false, false},
        FitCase{vt::DWord, I{4294967295LL}, true, true, true},
        FitCase{vt::DWord, I{-1}, true, false, false},
        FitCase{vt::Int64, I{kInt64Max}, true, true, true},
        FitCase{vt::Int64, S("9223372036854775808"), true, false, false},
        FitCase{vt::Int64, 1e300, true, false, false},
        FitCase{vt::Single, 3.4e38, true, true, true},
        FitCase{vt::Single, 3.5e38, true, false, false},
        FitCase{vt::Double, -1e308, true, true, true},
        // Texts that are no number are references or expressions: never judged.
        FitCase{vt::Word, S("[Level]"), false, true, true},
        FitCase{vt::Word, S("1e3"), false, true, true},
        // A code without a field stores nothing: only 0 reads back as it was.
        FitCase{0, I{0}, true, true, true}, FitCase{0, I{5}, true, true, false}));

TEST(ValueTypeRangeText, FollowsTheTypeHints)
{
    EXPECT_EQ(valueTypeRangeText(vt::SmallInt), "-32768..32767");
    EXPECT_EQ(valueTypeRangeText(vt::ShortInt), "-128..127");
    EXPECT_EQ(valueTypeRangeText(vt::Word), "0..65535");
    EXPECT_EQ(valueTypeRangeText(vt::Boolean), "0..1");
    EXPECT_EQ(valueTypeRangeText(vt::String), "");
}

}  // namespace
}  // namespace telmara
