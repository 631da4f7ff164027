/*
 * Checks the Modbus command editor rules. It covers which value types and how many values a write
 * function and chosen type allow, and resizing the value list. It also covers how value addresses
 * step, how cell texts are shown and stored, and which accept group is shown. Finally it covers
 * writing the editor's controls back into a command. Commands come from newModbusCommand, and the
 * values used here are CommandValue variants holding int64, double or QString.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/CommandEditRules.h"
#include "model/Recipients.h"
#include "model/RecordDefaults.h"
#include "model/ValueTypes.h"

namespace telmara {
namespace {

namespace vt = valuetype;

// One row: a write function and a chosen type, then the expected Boolean lock, the shown type and
// the value cap.
struct CommandTypeCase {
    std::uint8_t writeFunc;
    std::uint8_t chosen;
    bool onlyBoolean;
    std::uint8_t shownType;
    int maxCount;
};

class CommandTypeRule : public ::testing::TestWithParam<CommandTypeCase> {};

TEST_P(CommandTypeRule, FunctionAndTypeDecideTheTypesAndTheCount)
{
    const CommandTypeCase& c = GetParam();
    const CommandTypeControls got = commandTypeControls(c.writeFunc, c.chosen);
    EXPECT_EQ(got.onlyBoolean, c.onlyBoolean);
    EXPECT_EQ(got.valueType, c.shownType);
    EXPECT_EQ(got.maxValueCount, c.maxCount);
}

// Functions 1, 5 and 15 lock the type to Boolean whatever was chosen, and the other functions show
// the chosen type. The cap is 124 for Boolean and Word; with function 16 it is 62 for Single,
// DWord and Integer, and 31 for Double and Int64. Function 0 with type 0 also gets 124.
INSTANTIATE_TEST_SUITE_P(Cases, CommandTypeRule,
                         ::testing::Values(CommandTypeCase{15, vt::Double, true, vt::Boolean, 124},
                                           CommandTypeCase{5, vt::Word, true, vt::Boolean, 124},
                                           CommandTypeCase{1, vt::Int64, true, vt::Boolean, 124},
                                           CommandTypeCase{6, vt::Word, false, vt::Word, 124},
                                           CommandTypeCase{16, vt::Single, false, vt::Single, 62},
                                           CommandTypeCase{16, vt::DWord, false, vt::DWord, 62},
                                           CommandTypeCase{16, vt::Integer, false, vt::Integer, 62},
                                           CommandTypeCase{16, vt::Double, false, vt::Double, 31},
                                           CommandTypeCase{16, vt::Int64, false, vt::Int64, 31},
                                           CommandTypeCase{0, 0, false, 0, 124}));

TEST(CommandValues, ResizingKeepsLeadingEntriesAndAddsIntegerZeros)
{
    auto cmd = newModbusCommand();
    cmd->Values = {CommandValue{std::int64_t{7}}, CommandValue{QStringLiteral("[Level]")}};
    cmd->ValsCount = 2;
    // Resizing to the current count returns false. Growing keeps the first entries and pads with
    // int64 zeros.
    EXPECT_FALSE(resizeCommandValues(*cmd, 2));
    EXPECT_TRUE(resizeCommandValues(*cmd, 4));
    EXPECT_EQ(cmd->ValsCount, 4);
    ASSERT_EQ(cmd->Values.size(), 4u);
    EXPECT_EQ(std::get<std::int64_t>(cmd->Values[0]), 7);
    EXPECT_EQ(std::get<QString>(cmd->Values[1]), "[Level]");
    EXPECT_EQ(std::get<std::int64_t>(cmd->Values[2]), 0);
    EXPECT_EQ(std::get<std::int64_t>(cmd->Values[3]), 0);

    // 40 Word values switched to Double are cut to the type's 31.
    EXPECT_TRUE(resizeCommandValues(*cmd, 40));
    EXPECT_TRUE(resizeCommandValues(*cmd, maxCommandValueCount(vt::Double)));
    EXPECT_EQ(cmd->ValsCount, 31);
    EXPECT_EQ(cmd->Values.size(), 31u);
    EXPECT_EQ(std::get<QString>(cmd->Values[1]), "[Level]");
}

TEST(CommandValues, AddressesStepByTheTypesRegistersWithin16Bits)
{
    // Each value steps from the start address by its type's register width: Boolean by 1 (index 2
    // gives 102), Single by 2 (index 3 gives 106), Double by 4 (index 1 gives 104). The sum wraps
    // at 16 bits, so 65534 + 4 = 65538 is stored as 2.
    EXPECT_EQ(commandValueAddress(100, vt::Boolean, 0), 100);
    EXPECT_EQ(commandValueAddress(100, vt::Boolean, 2), 102);
    EXPECT_EQ(commandValueAddress(100, vt::Double, 1), 104);
    EXPECT_EQ(commandValueAddress(100, vt::Single, 3), 106);
    EXPECT_EQ(commandValueAddress(65534, vt::Double, 1), 2);
}

TEST(CommandValues, ACellStoresItsTextOnlyWhenEdited)
{
    auto cmd = newModbusCommand();
    cmd->Values = {CommandValue{0.1}, CommandValue{std::int64_t{-5}}};
    cmd->ValsCount = 2;
    EXPECT_EQ(commandValueCellText(cmd->Values[0]), "0.1");
    EXPECT_EQ(commandValueCellText(cmd->Values[1]), "-5");
    // Text equal to what the cell already shows is not stored, so the value stays a double. Other
    // text is stored as a QString with its spaces kept, and shown as is. Indices 2 and -1, outside
    // the two values, store nothing.
    EXPECT_FALSE(storeCommandValueText(*cmd, 0, "0.1"));
    EXPECT_TRUE(std::holds_alternative<double>(cmd->Values[0]));
    EXPECT_TRUE(storeCommandValueText(*cmd, 1, " [Pump.Level] "));
    EXPECT_EQ(std::get<QString>(cmd->Values[1]), " [Pump.Level] ");
    EXPECT_EQ(commandValueCellText(cmd->Values[1]), " [Pump.Level] ");
    EXPECT_FALSE(storeCommandValueText(*cmd, 2, "1"));
    EXPECT_FALSE(storeCommandValueText(*cmd, -1, "1"));
}

// A Single is read into a double: its cell shows the shortest text of the float, and that
// text left unedited keeps the number.
TEST(CommandValues, SingleCellsShowTheShortestTextOfTheFloat)
{
    // 0.1F widened to double, the value a Single read yields.
    const double readSingle = static_cast<double>(0.1F);
    const struct {
        double value;
        std::uint8_t type;
        const char* shown;
    } cases[] = {
        {readSingle, vt::Single, "0.1"},
        {static_cast<double>(3.4028235e38F), vt::Single, "3.4028235e+38"},
        {static_cast<double>(1e-45F), vt::Single, "1e-45"},
        {static_cast<double>(-2.5F), vt::Single, "-2.5"},
        {0.1, vt::Single, "0.1"},  // not a float: every digit of the double
        {1.0 / 3.0, vt::Single, "0.3333333333333333"},
        {readSingle, vt::Double, "0.10000000149011612"},
    };
    // As Single, a double that a float holds exactly shows the float's shortest text. A double
    // that is no float, such as 0.1 or 1/3, shows the double's shortest text. As Double, the
    // widened 0.1F shows all its digits.
    for (const auto& c : cases)
        EXPECT_EQ(commandValueCellText(CommandValue{c.value}, c.type), c.shown) << c.shown;

    auto cmd = newModbusCommand();
    cmd->ValueType = vt::Single;
    cmd->Values = {CommandValue{readSingle}};
    cmd->ValsCount = 1;
    // "0.1" is what the cell shows, so storing it keeps the widened float rather than putting in
    // the double 0.1.
    EXPECT_FALSE(storeCommandValueText(*cmd, 0, "0.1"));
    EXPECT_EQ(std::get<double>(cmd->Values[0]), readSingle);
}

TEST(CommandGroups, ARemovedGroupShowsAsTheEmptyGroup)
{
    Recipients recipients;
    recipients.AppendAbonentGroup(2, QStringLiteral("Operators"), {});
    // Group 2 is appended and shown as stored, and group 1 is also shown as stored. The groups 9
    // and -1 show as group 0.
    EXPECT_EQ(shownAcceptGroup(recipients, 2), 2);
    EXPECT_EQ(shownAcceptGroup(recipients, 1), 1);
    EXPECT_EQ(shownAcceptGroup(recipients, 9), 0);
    EXPECT_EQ(shownAcceptGroup(recipients, -1), 0);
}

TEST(CommandStore, WritesTheControlsAndKeepsAnUnknownReplyCode)
{
    auto cmd = newModbusCommand();
    cmd->ReverseBytes = true;
    cmd->CommandSendReaction = static_cast<TResultSendReaction>(9);
    cmd->WriteFunc = 1;  // no button stands for it
    CommandEditorInput in;
    // An input left at its defaults keeps the stored write function 1, which no button stands for,
    // while the value type becomes Word.
    storeCommandEditorInput(*cmd, in);
    EXPECT_EQ(cmd->WriteFunc, 1);
    EXPECT_EQ(cmd->ValueType, vt::Word);

    in.writeFunc = 16;
    in.valueType = vt::Single;
    // Addresses are clamped into 0..65535: 70000 stores 65535, and -3 below stores 0.
    in.adress = 70000;
    in.acceptGroup = -1;
    in.useScaling = true;
    in.scaleMultiply = true;
    in.scaleCoef = 0.001;
    storeCommandEditorInput(*cmd, in);
    EXPECT_EQ(cmd->WriteFunc, 16);
    EXPECT_EQ(cmd->ValueType, vt::Single);
    EXPECT_EQ(cmd->Adress, 65535);
    EXPECT_EQ(cmd->AcceptGroup, -1);
    EXPECT_TRUE(cmd->UseScaling);
    EXPECT_TRUE(cmd->ScaleMultiply);
    EXPECT_EQ(cmd->ScaleCoef, 0.001);
    // The unknown reaction 9 and ReverseBytes both survive while the input sets no reaction.
    // Setting rsrSendIfError below replaces the reaction.
    EXPECT_EQ(ord(cmd->CommandSendReaction), 9);
    EXPECT_TRUE(cmd->ReverseBytes);

    in.adress = -3;
    in.sendReaction = TResultSendReaction::rsrSendIfError;
    storeCommandEditorInput(*cmd, in);
    EXPECT_EQ(cmd->Adress, 0);
    EXPECT_EQ(cmd->CommandSendReaction, TResultSendReaction::rsrSendIfError);
}

}  // namespace
}  // namespace telmara
