/*
 * Tests the Modbus value editor rules. valueTypeControls derives which type controls show, and
 * their limits, from the read function, the "Use bit" state and the chosen type code.
 * modbusValueTypeChoices and the text lists supply the fixed button and list contents.
 * doNotSaveChoiceEnabled climbs from a value to the nearest group that decides how values are
 * saved. valueEditorInput reads a record into editor input and storeValueEditorInput writes it
 * back, and a round trip must keep bits and numbers that no control shows.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/ModbusTagChoices.h"
#include "model/RecordDefaults.h"
#include "model/ValueEditRules.h"
#include "model/ValueTypes.h"

namespace telmara {
namespace {

namespace vt = valuetype;

// The first three fields are the inputs to valueTypeControls; the rest are the expected outputs,
// compared field by field in the test.
struct TypeRuleCase {
    std::uint8_t readFunc;
    bool useBit;
    std::uint8_t chosen;
    // expected
    bool onlyBoolean;
    // The type code the control shows, which may differ from the chosen one; 0 means no button is
    // checked.
    std::uint8_t shownType;
    bool registerLabel;
    bool useBitEnabled;
    bool useBitAfter;
    // In every case below maxBit equals registers * 16 - 1: 1 register allows bit 15, 2 allow 31,
    // 4 allow 63.
    int registers;
    int maxBit;
    // In the cases below this is true exactly when more than one register is read.
    bool swapWords;
};

class ValueTypeRule : public ::testing::TestWithParam<TypeRuleCase> {};

TEST_P(ValueTypeRule, FunctionUseBitAndTypeDecideTheControls)
{
    const TypeRuleCase& c = GetParam();
    // The three-argument overload; the record overload used further down reads the same inputs
    // from a stored value.
    const ValueTypeControls got = valueTypeControls(c.readFunc, c.useBit, c.chosen);
    EXPECT_EQ(got.onlyBoolean, c.onlyBoolean);
    EXPECT_EQ(got.valueType, c.shownType);
    EXPECT_EQ(got.registerLabelVisible, c.registerLabel);
    EXPECT_EQ(got.useBitEnabled, c.useBitEnabled);
    EXPECT_EQ(got.useBit, c.useBitAfter);
    EXPECT_EQ(got.registers, c.registers);
    EXPECT_EQ(got.maxBitNumber, c.maxBit);
    EXPECT_EQ(got.swapWordsVisible, c.swapWords);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTypeRule,
    ::testing::Values(
        // A bit function forces Boolean, hides the register count and locks "Use bit" off.
        TypeRuleCase{2, false, vt::Double, true, vt::Boolean, false, false, false, 1, 15, false},
        TypeRuleCase{1, false, vt::Word, true, vt::Boolean, false, false, false, 1, 15, false},
        // A checked "Use bit" stays usable with a bit function, so it can be unchecked.
        TypeRuleCase{2, true, vt::Word, true, vt::Boolean, false, true, true, 1, 15, false},
        // "Use bit" with a register function forces Boolean as well.
        TypeRuleCase{3, true, vt::Double, true, vt::Boolean, true, true, true, 1, 15, false},
        // Register functions leave the type free; the type sets the registers.
        TypeRuleCase{3, false, vt::Double, false, vt::Double, true, true, false, 4, 63, true},
        TypeRuleCase{4, false, vt::Int64, false, vt::Int64, true, true, false, 4, 63, true},
        TypeRuleCase{4, false, vt::Single, false, vt::Single, true, true, false, 2, 31, true},
        TypeRuleCase{4, false, vt::DWord, false, vt::DWord, true, true, false, 2, 31, true},
        TypeRuleCase{4, false, vt::Integer, false, vt::Integer, true, true, false, 2, 31, true},
        TypeRuleCase{3, false, vt::Word, false, vt::Word, true, true, false, 1, 15, false},
        TypeRuleCase{3, false, vt::ShortInt, false, vt::ShortInt, true, true, false, 1, 15, false},
        // No function and no type chosen.
        TypeRuleCase{0, false, 0, false, 0, true, true, false, 1, 15, false}));

TEST(ValueTypeRuleOfRecord, RangesComeFromTheStoredTypeBeforeAnythingIsShown)
{
    auto value = newModbusValue();
    value->ReadFunc = 3;
    value->ValueType = vt::Double;
    // Bit 40 is above the Boolean limit of 15; the limit comes from the type, not from the stored
    // bit number.
    value->BitNum = 40;
    value->Options.insert(TTagOption::toUseBit);
    // With "Use bit" the type shows as Boolean; without it Double allows bit 40.
    EXPECT_EQ(valueTypeControls(*value).maxBitNumber, 15);
    value->Options.remove(TTagOption::toUseBit);
    EXPECT_EQ(valueTypeControls(*value).maxBitNumber, 63);
    // A code without a button checks none and reads one register.
    value->ValueType = vt::String;
    EXPECT_EQ(valueTypeControls(*value).valueType, 0);
    EXPECT_EQ(valueTypeControls(*value).registers, 1);
}

// Pins the order of the ten type buttons and their codes, so stored codes and positions must stay
// in step.
TEST(ModbusTagChoices, TypeButtonsAndListsInTheirStoredOrder)
{
    QStringList captions;
    QList<int> codes;
    for (const ValueTypeChoice& c : modbusValueTypeChoices()) {
        captions << QString::fromLatin1(c.caption);
        codes << c.code;
    }
    EXPECT_EQ(captions, QStringList({"Boolean", "Byte", "ShortInt", "Word", "SmallInt", "Integer",
                                     "DWord", "Single", "Double", "Int64"}));
    EXPECT_EQ(codes, QList<int>({11, 17, 16, 18, 2, 3, 19, 4, 5, 20}));
    // Index 8 is the Double button in the caption list above.
    EXPECT_EQ(QString::fromLatin1(modbusValueTypeChoices()[8].hint),
              "Signed real\n4 registers\n64 bits\n5.0 x 10 ^ -324 .. 1.7 x 10 ^ 308");
    // Thirteen reading intervals, so the last one is index 12.
    EXPECT_EQ(valueReadingTexts().size(), 13);
    EXPECT_EQ(valueReadingTexts().at(12), "No often than once in every 60 minutes");
    EXPECT_EQ(commandResultTexts(), QStringList({"Do nothing", "Send in success case",
                                                 "Send in error case", "Send in any case"}));
}

// setOption is only used on folder and values-group nodes, whose data is a TValuesGroupRec.
class DoNotSaveClimb : public testing::TreeTest {
protected:
    static void setOption(TreeNode* node, TStoreOption option)
    {
        node->dataAs<TValuesGroupRec>()->StoreOption = option;
    }
};

// For inInner the climb looks at inner, then outer, then the folder; the first one that does not
// inherit decides.
TEST_F(DoNotSaveClimb, TheNearestDecidingGroupAllowsItOnlyWhenItSavesChanges)
{
    TreeNode* dev = device(firstChannel(), "Pump");
    TreeNode* folder = valuesOf(dev);
    TreeNode* outer = valuesGroup(folder, "Outer");
    TreeNode* inner = valuesGroup(outer, "Inner");
    TreeNode* inFolder = value(folder, "A");
    TreeNode* inInner = value(inner, "B");

    // A new device's folder does not save: nothing below may opt out.
    EXPECT_FALSE(doNotSaveChoiceEnabled(inFolder));
    EXPECT_FALSE(doNotSaveChoiceEnabled(inInner));

    // Outer now saves changes and inner still inherits, so inInner may opt out, while the folder
    // above inFolder still does not save.
    setOption(outer, TStoreOption::soChanged);
    EXPECT_TRUE(doNotSaveChoiceEnabled(inInner));  // inner inherits from outer
    EXPECT_FALSE(doNotSaveChoiceEnabled(inFolder));

    // Inner now decides first, and "do not save" disables the choice even though outer saves
    // changes.
    setOption(inner, TStoreOption::soDoNotSave);
    EXPECT_FALSE(doNotSaveChoiceEnabled(inInner));

    setOption(folder, TStoreOption::soChanged);
    EXPECT_TRUE(doNotSaveChoiceEnabled(inFolder));

    // Everything inheriting up to the device: no group decides.
    setOption(folder, TStoreOption::soInherit);
    setOption(outer, TStoreOption::soInherit);
    setOption(inner, TStoreOption::soInherit);
    EXPECT_FALSE(doNotSaveChoiceEnabled(inInner));
    // A null node has no group to decide and gives false.
    EXPECT_FALSE(doNotSaveChoiceEnabled(nullptr));
}

// storeValueEditorInput writes each edited control into the record and keeps option bits that no
// control shows.
TEST(ValueStore, WritesEveryFieldAndOptionBitFromTheControls)
{
    auto value = newModbusValue();
    value->Options2 = TTagOptions2::fromByte(0x80);  // a bit no control shows
    ValueEditorInput in = valueEditorInput(*value);
    in.readFunc = 3;
    in.valueType = vt::Int64;
    in.reading = TValueReadingType::vrt10m;
    in.adress = 65535;
    in.useBit = true;
    in.bitNum = 63;
    in.reverseWords = true;
    in.useNullValue = true;
    // The lowest 64-bit value must pass through as the null value unchanged.
    in.nullValue = std::numeric_limits<std::int64_t>::min();
    in.useScaling = true;
    in.scaleMultiply = true;
    in.scaleCoef = 0.1;
    in.scaleOffset = -273.15;
    in.decimalPlaces = 16;
    in.useIgnoreInterval = true;
    in.ignoreChange = 0.3f;
    in.doActionsAlways = true;
    storeValueEditorInput(*value, in);

    EXPECT_EQ(value->ReadFunc, 3);
    EXPECT_EQ(value->ValueType, vt::Int64);
    EXPECT_EQ(value->Reading, TValueReadingType::vrt10m);
    EXPECT_EQ(value->Adress, 65535);
    EXPECT_EQ(value->BitNum, 63);
    EXPECT_EQ(value->NullValue, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(value->ScaleCoef, 0.1);
    EXPECT_EQ(value->ScaleOffset, -273.15);
    EXPECT_EQ(value->DecimalPlaces, 16);
    EXPECT_EQ(value->IgnoreChange, 0.3f);
    // Compared with the second store below, "Use bit" is the lowest bit of Options.
    EXPECT_EQ(value->Options.toByte(), 0b1011'1101);
    EXPECT_EQ(value->Options2.toByte(), 0x81);
    // Reading back shows "Use bit" again through the Options bit.
    EXPECT_EQ(valueEditorInput(*value).useBit, true);

    in.useBit = false;
    in.doActionsAlways = false;
    storeValueEditorInput(*value, in);
    EXPECT_EQ(value->Options.toByte(), 0b1011'1100);
    EXPECT_EQ(value->Options2.toByte(), 0x80);
}

// An optional left empty means the control was not edited, so the stored value survives even when
// it is out of the control's range.
TEST(ValueStore, UneditedClampedControlsKeepTheStoredNumbers)
{
    auto value = newModbusValue();
    value->BitNum = 200;
    value->DecimalPlaces = 40;
    value->Reading = static_cast<TValueReadingType>(77);
    value->ReadFunc = 9;
    value->ValueType = valuetype::String;
    ValueEditorInput in = valueEditorInput(*value);
    // reset() leaves the field empty, which the store takes as "keep the stored number".
    in.readFunc.reset();
    in.valueType.reset();
    in.bitNum.reset();
    in.decimalPlaces.reset();
    in.reading.reset();
    // Only the address is edited, and it is the only field expected to change.
    in.adress = 12;
    storeValueEditorInput(*value, in);
    EXPECT_EQ(value->Adress, 12);
    EXPECT_EQ(value->BitNum, 200);
    EXPECT_EQ(value->DecimalPlaces, 40);
    EXPECT_EQ(ord(value->Reading), 77);
    EXPECT_EQ(value->ReadFunc, 9);
    EXPECT_EQ(value->ValueType, valuetype::String);
}

}  // namespace
}  // namespace telmara
