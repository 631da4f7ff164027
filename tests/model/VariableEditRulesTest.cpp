/*
 * Tests the variable editor rules. startValueBytes converts a start spin value (integer, real or
 * text) into the 64-bit StartValue stored for a type, and shownStartValue reads it back by type.
 * startSpinForm and shownVariableType pick the spin form and the checked button.
 * storeVariableEditorInput and clickVariableType write an editor input into a TVariableRec and
 * report through VariableStoreOutcome whether the type changed, whether the start value was reset,
 * and what the spin shows next. Tree tests cover the climb that enables "Do not save", the root
 * and group options, and renaming a variables group.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <iomanip>
#include <limits>
#include <sstream>

#include "QtPrinters.h"
#include "TreeTestSupport.h"
#include "model/Recipients.h"
#include "model/RecordDefaults.h"
#include "model/ValueTypes.h"
#include "model/VariableEditRules.h"

using namespace telmara;
namespace vt = telmara::valuetype;

namespace {

// The 64-bit extremes exercise wrapping and the range checks at both ends.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Real start values are stored as the raw bit pattern of a double, so expectations are built with
// this, e.g. bits(2.5).
std::int64_t bits(double d)
{
    return std::bit_cast<std::int64_t>(d);
}

// Prints the held alternative for failure messages; reals use 17 significant digits so distinct
// doubles never print the same.
std::string describe(const StartSpinValue& v)
{
    if (const auto* i = std::get_if<std::int64_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        std::ostringstream os;
        os << "real " << std::setprecision(17) << *d;
        return os.str();
    }
    return "text \"" + std::get<QString>(v).toStdString() + '"';
}

struct Conversion {
    const char* label;
    std::uint8_t type;
    StartSpinValue spin;
    // An empty optional means startValueBytes must refuse the value.
    std::optional<std::int64_t> stored;  // empty: cannot be converted
};

// GoogleTest calls this to print a parameter when a case fails.
void PrintTo(const Conversion& c, std::ostream* os)
{
    *os << c.label << ": type " << int(c.type) << ", " << describe(c.spin);
}

class StartValueConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(StartValueConversion, StoresTheTypesBytes)
{
    const Conversion& c = GetParam();
    EXPECT_EQ(startValueBytes(c.type, c.spin), c.stored);
}

// Wraps a UTF-8 literal as the text alternative of the spin value.
StartSpinValue text(const char* t)
{
    return QString::fromUtf8(t);
}

const std::optional<std::int64_t> kNone;

INSTANTIATE_TEST_SUITE_P(
    Types, StartValueConversion,
    ::testing::Values(
        // Integer types wrap any 64-bit value into their own width.
        Conversion{"Byte300", vt::Byte, std::int64_t{300}, 44},
        Conversion{"ByteMinus1", vt::Byte, std::int64_t{-1}, 255},
        Conversion{"Byte256", vt::Byte, std::int64_t{256}, 0},
        Conversion{"ByteInt64Max", vt::Byte, kMax, 255},
        Conversion{"ByteInt64Min", vt::Byte, kMin, 0},
        Conversion{"ShortInt127", vt::ShortInt, std::int64_t{127}, 127},
        Conversion{"ShortInt128", vt::ShortInt, std::int64_t{128}, -128},
        Conversion{"ShortIntMinus129", vt::ShortInt, std::int64_t{-129}, 127},
        Conversion{"SmallInt40000", vt::SmallInt, std::int64_t{40000}, -25536},
        Conversion{"SmallIntMin", vt::SmallInt, std::int64_t{-32768}, -32768},
        Conversion{"SmallInt32768", vt::SmallInt, std::int64_t{32768}, -32768},
        Conversion{"Word65535", vt::Word, std::int64_t{65535}, 65535},
        Conversion{"Word65536", vt::Word, std::int64_t{65536}, 0},
        Conversion{"WordMinus1", vt::Word, std::int64_t{-1}, 65535},
        Conversion{"Integer2Pow31", vt::Integer, std::int64_t{2147483648}, -2147483648LL},
        Conversion{"IntegerInt64Max", vt::Integer, kMax, -1},
        Conversion{"IntegerMin", vt::Integer, std::int64_t{-2147483648LL}, -2147483648LL},
        Conversion{"DWordMinus1", vt::DWord, std::int64_t{-1}, 4294967295LL},
        Conversion{"DWord2Pow32", vt::DWord, std::int64_t{4294967296LL}, 0},
        Conversion{"ShortIntInt64Min", vt::ShortInt, kMin, 0},
        Conversion{"SmallIntInt64Max", vt::SmallInt, kMax, -1},
        Conversion{"WordInt64Min", vt::Word, kMin, 0},
        Conversion{"DWordInt64Max", vt::DWord, kMax, 4294967295LL},
        Conversion{"Int64Min", vt::Int64, kMin, kMin},
        Conversion{"Int64Max", vt::Int64, kMax, kMax},
        // A real is rounded to the nearest integer, ties to even, before wrapping.
        Conversion{"IntegerFromReal", vt::Integer, 3.7, 4},
        Conversion{"IntegerTieDown", vt::Integer, 2.5, 2},
        Conversion{"IntegerTieNegative", vt::Integer, -2.5, -2},
        Conversion{"ByteFromReal", vt::Byte, 299.6, 44},
        Conversion{"Int64FromLowestReal", vt::Int64, -9223372036854775808.0, kMin},
        Conversion{"Int64BeyondRange", vt::Int64, 9.3e18, kNone},
        Conversion{"ByteBeyondInt64", vt::Byte, -1e300, kNone},
        // Boolean: any non-zero value is true, also one whose low bits are zero.
        Conversion{"BooleanZero", vt::Boolean, std::int64_t{0}, 0},
        Conversion{"BooleanTwo", vt::Boolean, std::int64_t{2}, 1},
        Conversion{"Boolean256", vt::Boolean, std::int64_t{256}, 1},
        Conversion{"Boolean2Pow32", vt::Boolean, std::int64_t{4294967296LL}, 1},
        Conversion{"BooleanMinus1", vt::Boolean, std::int64_t{-1}, 1},
        Conversion{"BooleanFraction", vt::Boolean, 0.3, 1},
        Conversion{"BooleanHugeReal", vt::Boolean, 1e300, 1},
        // Single: through single precision, kept as a Double.
        Conversion{"SingleTenth", vt::Single, 0.1, bits(static_cast<double>(0.1F))},
        Conversion{"SingleInteger", vt::Single, std::int64_t{16777217}, bits(16777216.0)},
        Conversion{"SingleMax", vt::Single, static_cast<double>(FLT_MAX), bits(FLT_MAX)},
        Conversion{"SingleBeyondRange", vt::Single, 1e39, kNone},
        Conversion{"SingleBeyondRangeNegative", vt::Single, -1e39, kNone},
        // Double and codes without a button keep the value as a Double.
        Conversion{"DoubleReal", vt::Double, 3.7, bits(3.7)},
        Conversion{"DoubleInt64Max", vt::Double, kMax, bits(9223372036854775807.0)},
        Conversion{"DoubleLowest", vt::Double, -DBL_MAX, bits(-DBL_MAX)},
        Conversion{"StringCode", vt::String, 1.5, bits(1.5)},
        Conversion{"CodeZero", std::uint8_t{0}, std::int64_t{-7}, bits(-7.0)},
        // Texts: numbers are read, anything else cannot be converted.
        Conversion{"TextByte", vt::Byte, text(" 300 "), 44},
        Conversion{"TextInt64Max", vt::Int64, text("9223372036854775807"), kMax},
        Conversion{"TextRealToInteger", vt::Integer, text("3.7"), 4},
        Conversion{"TextExponent", vt::Word, text("1e3"), 1000},
        Conversion{"TextDouble", vt::Double, text("-0.25"), bits(-0.25)},
        Conversion{"TextLetters", vt::Byte, text("abc"), kNone},
        Conversion{"TextLettersDouble", vt::Double, text("12abc"), kNone},
        Conversion{"TextEmpty", vt::Int64, text(""), kNone},
        Conversion{"TextEmptySingle", vt::Single, text("  "), kNone},
        Conversion{"TextEmptyBoolean", vt::Boolean, text(""), kNone},
        Conversion{"TextNan", vt::Double, text("nan"), kNone},
        Conversion{"TextInfinity", vt::Double, text("inf"), kNone},
        Conversion{"TextBeyondInt64", vt::Int64, text("9223372036854775808"), kNone},
        Conversion{"RealNan", vt::Double, std::numeric_limits<double>::quiet_NaN(), kNone}),
    [](const auto& info) { return std::string(info.param.label); });

// Stored bytes of a given type and the spin value shownStartValue must produce from them.
struct Shown {
    const char* label;
    std::uint8_t type;
    std::int64_t stored;
    StartSpinValue shown;
};

// Only the label is printed; the test's own message describes the shown value.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << s.label;
}

class StartValueShown : public ::testing::TestWithParam<Shown> {};

TEST_P(StartValueShown, ReadsTheBytesByType)
{
    const Shown& s = GetParam();
    const StartSpinValue shown = shownStartValue(s.type, s.stored);
    EXPECT_EQ(shown, s.shown) << describe(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Types, StartValueShown,
    ::testing::Values(
        // Only the type's own low bits count, whatever a file left above them.
        Shown{"SmallInt", vt::SmallInt, 0x123488000LL, std::int64_t{-32768}},
        Shown{"Integer", vt::Integer, 0x7FFFFFFF80000000LL, std::int64_t{-2147483648LL}},
        Shown{"ShortInt", vt::ShortInt, 0x1FFLL, std::int64_t{-1}},
        Shown{"Byte", vt::Byte, 0x1FFLL, std::int64_t{255}},
        Shown{"Word", vt::Word, -1, std::int64_t{65535}},
        Shown{"DWord", vt::DWord, -1, std::int64_t{4294967295LL}},
        Shown{"Int64", vt::Int64, kMin, kMin},
        Shown{"BooleanHighBitsOnly", vt::Boolean, 0x100000000LL, std::int64_t{0}},
        Shown{"BooleanLowBits", vt::Boolean, 0x100LL, std::int64_t{1}},
        Shown{"SingleRounded", vt::Single, bits(0.1), static_cast<double>(0.1F)},
        Shown{"SingleBeyondRange", vt::Single, bits(1e300), 1e300},
        Shown{"Double", vt::Double, bits(3.7), 3.7},
        Shown{"OtherCode", vt::String, bits(-2.5), -2.5}),
    [](const auto& info) { return std::string(info.param.label); });

// Every integer type gets the integer spin with no decimal places and checks its own button.
TEST(StartSpin, FormAndCheckedButtonFollowTheType)
{
    for (std::uint8_t t : {vt::SmallInt, vt::Integer, vt::Boolean, vt::ShortInt, vt::Byte, vt::Word,
                           vt::DWord, vt::Int64}) {
        EXPECT_EQ(startSpinForm(t), (StartSpinForm{true, 0})) << int(t);
        EXPECT_EQ(shownVariableType(t), t);
    }
    // Real types and every other code, button or not, get the real spin with four places.
    for (std::uint8_t t : {vt::Single, vt::Double, vt::String, std::uint8_t{0}, std::uint8_t{99}})
        EXPECT_EQ(startSpinForm(t), (StartSpinForm{false, 4})) << int(t);
    EXPECT_EQ(shownVariableType(vt::Single), vt::Single);
    // Single keeps its button, while codes without a button show Double checked.
    EXPECT_EQ(shownVariableType(vt::String), vt::Double);
    EXPECT_EQ(shownVariableType(0), vt::Double);
}

// A new variable is shown as Double with a real zero, and the initial value is off.
TEST(VariableStore, NewVariableShowsARealZeroDisabledWithFourPlaces)
{
    const auto v = newVariable();
    EXPECT_EQ(shownVariableType(v->varType), vt::Double);
    EXPECT_EQ(startSpinForm(v->varType), (StartSpinForm{false, 4}));
    EXPECT_EQ(shownStartValue(v->varType, v->StartValue), StartSpinValue{0.0});
    const VariableEditorInput in = variableEditorInput(*v);
    EXPECT_FALSE(in.useInitialValue);
    EXPECT_EQ(in.decimalPlaces, std::optional<std::uint8_t>{4});
}

// Reading a record into input and storing it back unchanged must leave every field as it was.
TEST(VariableStore, ShownRecordStoredBackChangesNothing)
{
    // Bits and codes no control shows, start bytes a file left unwrapped.
    TVariableRec v;
    v.varType = vt::String;
    // Bits above the byte width: for the Byte copy these must not be wrapped when nothing is
    // edited.
    v.StartValue = 0x0123456789ABCDEFLL;
    v.Options = TTagOptions::fromByte(0xFF);
    v.VariableOptions = TVariableOptions::fromByte(0xF8);
    v.DecimalPlaces = 200;
    v.IgnoreChange = 0.5F;
    v.Formula = QStringLiteral(" [a] ");
    TVariableRec byte = v;
    byte.varType = vt::Byte;

    // Checks both the code without a button and an integer type over the same odd bytes.
    for (TVariableRec* rec : {&v, &byte}) {
        const TVariableRec before = *rec;
        const VariableStoreOutcome out = storeVariableEditorInput(*rec, variableEditorInput(*rec));
        EXPECT_FALSE(out.typeChanged);
        EXPECT_FALSE(out.startValueReset);
        EXPECT_EQ(rec->varType, before.varType);
        EXPECT_EQ(rec->StartValue, before.StartValue);
        EXPECT_EQ(rec->Options, before.Options);
        EXPECT_EQ(rec->VariableOptions, before.VariableOptions);
        EXPECT_EQ(rec->DecimalPlaces, before.DecimalPlaces);
        EXPECT_EQ(rec->IgnoreChange, before.IgnoreChange);
        EXPECT_EQ(rec->Formula, before.Formula);
    }
}

TEST(VariableStore, WritesEveryControlKeepingOtherBits)
{
    TVariableRec v = *newVariable();
    v.Options = TTagOptions::fromByte(0x01);               // "use bit": not a variable control
    v.VariableOptions = TVariableOptions::fromByte(0x80);  // a bit no control shows
    VariableEditorInput in = variableEditorInput(v);
    in.useInitialValue = true;
    in.startValue = 2.5;
    in.saveToFlash = true;
    in.writableExternally = true;
    in.decimalPlaces = 16;
    in.doNotSaveToDB = true;
    in.useIgnoreInterval = true;
    in.ignoreChange = 0.25F;
    in.formula = QStringLiteral("  ([Device1.Tag1] + 1) * 2  ");
    in.doActionsAlways = true;

    const VariableStoreOutcome out = storeVariableEditorInput(v, in);

    EXPECT_FALSE(out.startValueReset);
    EXPECT_TRUE(v.UseInitialValue);
    // The new variable's type is Double, so 2.5 is stored as its bit pattern.
    EXPECT_EQ(v.StartValue, bits(2.5));
    EXPECT_EQ(v.DecimalPlaces, 16);
    EXPECT_EQ(v.IgnoreChange, 0.25F);
    EXPECT_EQ(v.Formula, in.formula);  // as typed, spaces included
    // The two Options controls set here add 0x20 and 0x40 next to the kept 0x01.
    EXPECT_EQ(v.Options.toByte(), 0x01 | 0x20 | 0x40);
    // 0x80 is kept; saveToFlash, writableExternally and doActionsAlways add the three low bits.
    EXPECT_EQ(v.VariableOptions.toByte(), 0x80 | 0x01 | 0x02 | 0x04);
    EXPECT_EQ(variableEditorInput(v).formula, in.formula);

    // The first "Configuration of actions" item clears only its own bit.
    in.doActionsAlways = false;
    in.saveToFlash = false;
    storeVariableEditorInput(v, in);
    // Only 0x04 survives clearing saveToFlash and doActionsAlways, so 0x04 belongs to
    // writableExternally.
    EXPECT_EQ(v.VariableOptions.toByte(), 0x80 | 0x04);
    EXPECT_FALSE(variableEditorInput(v).doActionsAlways);
}

// A text that cannot be converted is stored as 0 and reported through startValueReset.
TEST(VariableStore, UnconvertibleStartValueIsStoredAndShownAsZero)
{
    TVariableRec v = *newVariable();
    v.varType = vt::Word;
    v.StartValue = 1234;
    VariableEditorInput in = variableEditorInput(v);
    in.startValue = QStringLiteral("12,3,4x");

    const VariableStoreOutcome out = storeVariableEditorInput(v, in);

    EXPECT_TRUE(out.startValueReset);
    EXPECT_EQ(v.StartValue, 0);
    // Word uses the integer spin, so the reset shows as integer 0.
    EXPECT_EQ(out.shownValue, StartSpinValue{std::int64_t{0}});
}

// clickVariableType stores the input under the new type and then shows the stored bytes in the new
// type's spin form.
TEST(VariableTypeClick, StoresWithTheNewTypeThenShowsTheStoredValue)
{
    TVariableRec v = *newVariable();
    VariableEditorInput in = variableEditorInput(v);
    in.startValue = 3.7;
    storeVariableEditorInput(v, in);
    ASSERT_EQ(v.StartValue, bits(3.7));

    // The real spin still holds 3.7 when "Integer" is clicked.
    VariableStoreOutcome out = clickVariableType(v, in, vt::Integer);
    EXPECT_EQ(v.varType, vt::Integer);
    EXPECT_EQ(v.StartValue, 4);
    EXPECT_TRUE(out.typeChanged);
    // Integer switches the spin to the integer form with no places.
    EXPECT_EQ(out.spinForm, (StartSpinForm{true, 0}));
    EXPECT_EQ(out.shownValue, StartSpinValue{std::int64_t{4}});

    // Now the integer spin holds 4; back to "Double" it shows 4.0000.
    in.startValue = std::get<std::int64_t>(out.shownValue);
    out = clickVariableType(v, in, vt::Double);
    EXPECT_EQ(v.varType, vt::Double);
    EXPECT_EQ(v.StartValue, bits(4.0));
    EXPECT_EQ(out.spinForm, (StartSpinForm{false, 4}));
    EXPECT_EQ(out.shownValue, StartSpinValue{4.0});

    // The integer spin over the whole 64-bit range: 300 typed, "Byte" clicked, 44 shown.
    in.startValue = std::int64_t{300};
    out = clickVariableType(v, in, vt::Byte);
    EXPECT_EQ(v.StartValue, 44);
    EXPECT_EQ(out.shownValue, StartSpinValue{std::int64_t{44}});

    // A spin whose text is no number: stored and shown as 0.
    in.startValue = QStringLiteral("-");
    // Single uses the real spin, so the reset shows 0.0 rather than integer 0.
    out = clickVariableType(v, in, vt::Single);
    EXPECT_TRUE(out.startValueReset);
    EXPECT_EQ(v.varType, vt::Single);
    EXPECT_EQ(v.StartValue, 0);
    EXPECT_EQ(out.shownValue, StartSpinValue{0.0});
}

// With the input read from the record, the value the old type showed is converted: -32768 wrapped
// into Word is 32768.
TEST(VariableTypeClick, WithoutSpinValueConvertsWhatTheOldTypeShowed)
{
    TVariableRec v = *newVariable();
    v.varType = vt::SmallInt;
    v.StartValue = 0x7FFF8000LL;  // shown as -32768
    const VariableStoreOutcome out = clickVariableType(v, variableEditorInput(v), vt::Word);
    EXPECT_EQ(v.StartValue, 32768);
    EXPECT_EQ(out.shownValue, StartSpinValue{std::int64_t{32768}});

    // A code without a button stays when no button is clicked, also when the spin is edited.
    v.varType = vt::String;
    VariableEditorInput in = variableEditorInput(v);
    in.startValue = std::int64_t{7};
    storeVariableEditorInput(v, in);
    EXPECT_EQ(v.varType, vt::String);
    // The code is kept, and 7 is stored on the Double path as bits(7.0).
    EXPECT_EQ(v.StartValue, bits(7.0));
}

// ---- Saving rule, root and groups ----

class VariableSaving : public telmara::testing::TreeTest {
protected:
    // Sets StoreOption on whichever of the three record kinds the node holds; the null checks skip
    // the other kinds.
    static void setOption(TreeNode* node, TStoreOption option)
    {
        if (auto* c = node->dataAs<TVariablesCommon>()) c->StoreOption = option;
        if (auto* g = node->dataAs<TVariableGroup>()) g->StoreOption = option;
        if (auto* g = node->dataAs<TValuesGroupRec>()) g->StoreOption = option;
    }
};

// The climb stops at the first ancestor whose option is not soInherit.
TEST_F(VariableSaving, FirstNonInheritingAncestorDecides)
{
    TreeNode* direct = variable(config.fVariables, "Direct");
    TreeNode* group = variablesGroup(config.fVariables, "G");
    TreeNode* inGroup = variable(group, "InGroup");

    // A new configuration's root saves every changed value.
    EXPECT_TRUE(variableDoNotSaveChoiceEnabled(direct));
    EXPECT_TRUE(variableDoNotSaveChoiceEnabled(inGroup));  // the new group inherits

    setOption(group, TStoreOption::soDoNotSave);
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(inGroup));
    EXPECT_TRUE(variableDoNotSaveChoiceEnabled(direct));

    setOption(group, TStoreOption::soInherit);
    // The group inherits again, so the root's "do not save" now decides for inGroup.
    setOption(config.fVariables, TStoreOption::soDoNotSave);
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(inGroup));

    // Every node inheriting up to the root: nothing decides.
    setOption(config.fVariables, TStoreOption::soInherit);
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(inGroup));
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(nullptr));
}

// Under a device's values the folder and the values groups take part in the climb.
TEST_F(VariableSaving, InADevicesValuesTheFolderOrGroupDecides)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    TreeNode* folder = valuesOf(pump);
    TreeNode* inFolder = variable(folder, "Level");
    TreeNode* values = valuesGroup(folder, "Tanks");
    TreeNode* inValues = variable(values, "Depth");
    ASSERT_NE(inFolder, nullptr);
    ASSERT_NE(inValues, nullptr);
    // Makes sure the variable sits directly under the values group rather than under the folder.
    ASSERT_EQ(inValues->parent(), values);

    setOption(folder, TStoreOption::soChanged);
    EXPECT_TRUE(variableDoNotSaveChoiceEnabled(inFolder));
    EXPECT_TRUE(variableDoNotSaveChoiceEnabled(inValues));

    setOption(values, TStoreOption::soDoNotSave);
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(inValues));

    // Inheriting up to the device, which is none of the climbed kinds.
    setOption(values, TStoreOption::soInherit);
    setOption(folder, TStoreOption::soInherit);
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(inFolder));
    EXPECT_FALSE(variableDoNotSaveChoiceEnabled(inValues));
}

// The last two arguments are the "changed" and "do not save" buttons; with neither checked the
// stored option is kept.
TEST(VariablesRoot, StoresSelectedGroupAndCheckedOption)
{
    TVariablesCommon common;
    common.AskGroup = 5;
    common.StoreOption = TStoreOption::soInherit;

    storeVariablesCommon(common, std::nullopt, false, false);
    EXPECT_EQ(common.AskGroup, 0);                           // nothing selected
    EXPECT_EQ(common.StoreOption, TStoreOption::soInherit);  // no button checked: kept

    storeVariablesCommon(common, 1, false, true);
    EXPECT_EQ(common.AskGroup, 1);
    EXPECT_EQ(common.StoreOption, TStoreOption::soDoNotSave);

    storeVariablesCommon(common, 1, true, false);
    EXPECT_EQ(common.StoreOption, TStoreOption::soChanged);
}

// shownAskGroup returns an existing group or the all-subscribers id, and returns kEmptyGroupId for
// a deleted id or -1.
TEST(VariablesRoot, AGroupThatIsGoneShowsTheEmptyGroup)
{
    Recipients recipients;
    const int id = recipients.nextFreeGroupId();
    recipients.AppendAbonentGroup(id, QStringLiteral("Staff"), {});
    EXPECT_EQ(shownAskGroup(recipients, id), id);
    EXPECT_EQ(shownAskGroup(recipients, kAllSubscribersGroupId), kAllSubscribersGroupId);
    recipients.deleteGroup(id);
    EXPECT_EQ(shownAskGroup(recipients, id), kEmptyGroupId);
    EXPECT_EQ(shownAskGroup(recipients, -1), kEmptyGroupId);
}

// No checked button keeps even soReserved, which has no button.
TEST(VariablesGroupOption, CheckedButtonIsStoredNoneKeeps)
{
    TVariableGroup group;
    group.StoreOption = TStoreOption::soReserved;
    storeVariableGroupOption(group, std::nullopt);
    EXPECT_EQ(group.StoreOption, TStoreOption::soReserved);
    for (TStoreOption o :
         {TStoreOption::soInherit, TStoreOption::soChanged, TStoreOption::soDoNotSave}) {
        storeVariableGroupOption(group, o);
        EXPECT_EQ(group.StoreOption, o);
    }
}

class VariablesGroupName : public telmara::testing::TreeTest {};

// A group name is refused when a variable in the same scope already has it, and leaves name and
// caption untouched.
TEST_F(VariablesGroupName, TakenInItsScopeIsRefusedElsewhereFree)
{
    TreeNode* group = variablesGroup(config.fVariables, "G");
    TreeNode* tmp = variable(config.fVariables, "Tmp");
    TreeNode* pump = device(firstChannel(), "Pump");
    variable(valuesOf(pump), "Pump1");

    const NameCommitOutcome refused = commitVariableGroupName(config, *group, "Tmp");
    EXPECT_EQ(refused.status, NameCommitOutcome::Status::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("Already exists variable with name \"Tmp\"."));
    EXPECT_TRUE(refused.restoreField);
    EXPECT_EQ(group->dataAs<TVariableGroup>()->Name, QStringLiteral("G"));
    EXPECT_EQ(group->caption(), QStringLiteral("G"));

    // A variable of another device does not block the name. Texts that read like the old
    // group name are no references to it and stay.
    message(tmp, QStringLiteral("[G] [var.G]"));
    // The surrounding spaces are trimmed before the name is stored.
    const NameCommitOutcome done = commitVariableGroupName(config, *group, "  Pump1 ");
    EXPECT_TRUE(done.committed());
    EXPECT_TRUE(done.captionChanged);
    EXPECT_EQ(group->dataAs<TVariableGroup>()->Name, QStringLiteral("Pump1"));
    EXPECT_EQ(group->caption(), QStringLiteral("Pump1"));
    EXPECT_EQ(firstText(tmp), QStringLiteral("[G] [var.G]"));

    // The group rule checks identifiers only, not the character rule of tag names.
    const NameCommitOutcome hyphen = commitVariableGroupName(config, *group, "a-b");
    EXPECT_EQ(hyphen.status, NameCommitOutcome::Status::Refused);
    EXPECT_EQ(group->dataAs<TVariableGroup>()->Name, QStringLiteral("Pump1"));
}

}  // namespace
