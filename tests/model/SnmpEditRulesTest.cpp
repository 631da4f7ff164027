/*
 * Tests the SNMP value and command editing rules: the read-out texts and type choices offered, and
 * how an edited SNMP value is written back so controls the user left alone keep stored codes they
 * cannot show. It also covers how a command's three parallel lists are resized and edited per
 * cell, and how the command layout follows the channel protocol. snmpValueInput reads a record
 * into control state, snmpEditedInput compares the current state with what was first shown, and
 * storeSnmpValueInput writes the result back.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/SnmpEditRules.h"
#include "model/ValueTypes.h"

using namespace telmara;

namespace {

TEST(SnmpValueRules, ReadoutListAndTypeButtons)
{
    const QStringList readings = snmpReadingTexts();
    ASSERT_EQ(readings.size(), 14);
    EXPECT_EQ(readings.at(kReadingFromTraps), "Do not read out, but accept from the traps");
    EXPECT_EQ(readings.at(7), "No often than once in every 1 min");

    const auto types = snmpValueTypeChoices();
    ASSERT_EQ(types.size(), 11u);
    EXPECT_EQ(types.front().code, valuetype::Boolean);
    EXPECT_EQ(types.back().code, valuetype::String);

    struct {
        std::uint8_t stored, shown;
    } const shown[] = {{valuetype::Single, valuetype::Single},
                       {valuetype::String, valuetype::String},
                       {0, valuetype::Double},
                       {99, valuetype::Double}};
    for (const auto& c : shown) EXPECT_EQ(snmpShownValueType(c.stored), c.shown) << int(c.stored);
    EXPECT_FALSE(snmpTypeShowsNumberControls(valuetype::String));
    EXPECT_TRUE(snmpTypeShowsNumberControls(valuetype::Integer));
    // Turning on bit use switches the type to Boolean; turning it off leaves the type as it was.
    EXPECT_EQ(snmpTypeAfterUseBit(true, valuetype::Single), valuetype::Boolean);
    EXPECT_EQ(snmpTypeAfterUseBit(false, valuetype::Single), valuetype::Single);
}

TEST(SnmpValueRules, UntouchedControlsKeepCodesAndNumbersTheyCannotShow)
{
    TSNMPValue v;
    v.Oid = QStringLiteral("1.3.6.1.2.1.1.3.0");
    v.Reading = 77;
    v.ValueType = 99;
    v.BitNum = 200;
    v.DecimalPlaces = 30;
    v.ScaleCoef = 1234567.123456789;
    v.Options = {TTagOption::toReverseBytes, TTagOption::toUseScaling};

    // What the controls show: no read-out item, "Double", clamped spins.
    SnmpValueInput shown = snmpValueInput(v);
    shown.reading.reset();
    shown.valueType = valuetype::Double;
    shown.bitNum = 63;
    shown.decimalPlaces = 16;

    // Only oid, scaling and the always-run flag differ from shown, so only those are written, and
    // Reading, ValueType, BitNum, DecimalPlaces and ScaleCoef keep their stored values.
    SnmpValueInput now = shown;
    now.oid = QStringLiteral("1.3.6.1.2.1.1.5.0");
    now.useScaling = false;
    now.doActionsAlways = true;
    storeSnmpValueInput(v, snmpEditedInput(now, shown));
    EXPECT_EQ(v.Oid, "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(v.Reading, 77);
    EXPECT_EQ(v.ValueType, 99);
    EXPECT_EQ(v.BitNum, 200);
    EXPECT_EQ(v.DecimalPlaces, 30);
    EXPECT_EQ(v.ScaleCoef, 1234567.123456789);
    EXPECT_FALSE(v.Options.contains(TTagOption::toUseScaling));
    EXPECT_TRUE(v.Options.contains(TTagOption::toReverseBytes)) << "bits the editor lacks stay";
    EXPECT_TRUE(v.Options2.contains(TTagOption2::toDoActionsAlways));

    // Controls the user changed are written.
    now.reading = kReadingFromTraps;
    now.valueType = valuetype::Boolean;
    now.bitNum = 5;
    now.decimalPlaces = 2;
    // Reading, type, bit and decimals now differ from shown, so they replace the stored values.
    storeSnmpValueInput(v, snmpEditedInput(now, shown));
    EXPECT_EQ(v.Reading, kReadingFromTraps);
    EXPECT_EQ(v.ValueType, valuetype::Boolean);
    EXPECT_EQ(v.BitNum, 5);
    EXPECT_EQ(v.DecimalPlaces, 2);
}

// One entry per oid, with data type 4 and value "v" followed by the oid; ValsCount matches the
// number of oids.
TSnmpCommand commandWith(std::initializer_list<const char*> oids)
{
    TSnmpCommand c;
    for (const char* oid : oids) {
        c.Oids << QString::fromLatin1(oid);
        c.DataTypes.push_back(4);
        c.Values << QStringLiteral("v") + QString::fromLatin1(oid);
    }
    c.ValsCount = static_cast<std::uint8_t>(c.Oids.size());
    return c;
}

TEST(SnmpCommandRules, CountCutsOrExtendsTheThreeListsTogether)
{
    TSnmpCommand c = commandWith({"a", "b", "c"});
    // Shrinking cuts all three lists to the count. Growing pads oids with empty text, types with 0
    // and values with "0". A resize to the current count returns false because nothing changes.
    EXPECT_TRUE(resizeSnmpCommandEntries(c, 1));
    EXPECT_EQ(c.ValsCount, 1);
    EXPECT_EQ(c.Oids, QStringList{"a"});
    EXPECT_EQ(c.DataTypes, std::vector<std::uint8_t>{4});
    EXPECT_EQ(c.Values, QStringList{"va"});

    EXPECT_TRUE(resizeSnmpCommandEntries(c, 3));
    EXPECT_EQ(c.Oids, (QStringList{"a", "", ""}));
    EXPECT_EQ(c.DataTypes, (std::vector<std::uint8_t>{4, 0, 0}));
    EXPECT_EQ(c.Values, (QStringList{"va", "0", "0"}));
    EXPECT_FALSE(resizeSnmpCommandEntries(c, 3));

    // Lists of unequal length (from a damaged file) come out equal; the count is capped.
    TSnmpCommand odd = commandWith({"a", "b"});
    odd.DataTypes.pop_back();
    // With oids and values at 2 and types at 1, the row count is 2, and a resize to that same
    // count still reports a change because it pads the types.
    EXPECT_EQ(snmpCommandRowCount(odd), 2);
    EXPECT_TRUE(resizeSnmpCommandEntries(odd, 2));
    EXPECT_EQ(odd.DataTypes, (std::vector<std::uint8_t>{4, 0}));
    EXPECT_TRUE(resizeSnmpCommandEntries(odd, 500));
    EXPECT_EQ(odd.ValsCount, kMaxSnmpCommandEntries);
    EXPECT_EQ(odd.Values.size(), kMaxSnmpCommandEntries);
}

TEST(SnmpCommandRules, CellsWriteTheirOwnEntryOnly)
{
    TSnmpCommand c = commandWith({"a", "b"});
    // Each store changes only its own row of its own list and returns true.
    EXPECT_TRUE(storeSnmpCommandCell(c, 1, SnmpCommandField::Oid, QStringLiteral("[var.X]")));
    EXPECT_TRUE(storeSnmpCommandCell(c, 0, SnmpCommandField::Value, QStringLiteral("12")));
    EXPECT_TRUE(storeSnmpCommandDataType(c, 1, 8));
    EXPECT_EQ(c.Oids, (QStringList{"a", "[var.X]"}));
    EXPECT_EQ(c.Values, (QStringList{"12", "vb"}));
    EXPECT_EQ(c.DataTypes, (std::vector<std::uint8_t>{4, 8}));

    // False comes back for an unchanged value, for a row outside 0 and 1, and for the DataType
    // field through the text store; data types are set with storeSnmpCommandDataType.
    EXPECT_FALSE(storeSnmpCommandCell(c, 0, SnmpCommandField::Value, QStringLiteral("12")));
    EXPECT_FALSE(storeSnmpCommandCell(c, 2, SnmpCommandField::Oid, QStringLiteral("x")));
    EXPECT_FALSE(storeSnmpCommandCell(c, -1, SnmpCommandField::Oid, QStringLiteral("x")));
    EXPECT_FALSE(storeSnmpCommandCell(c, 0, SnmpCommandField::DataType, QStringLiteral("x")));
    EXPECT_FALSE(storeSnmpCommandDataType(c, 2, 1));
    EXPECT_EQ(snmpDataTypeNames().size(), 9);
    EXPECT_EQ(snmpDataTypeNames().at(8), "UInt32");
}

TEST(SnmpCommandRules, LayoutFollowsTheChannelsProtocol)
{
    // The agent protocol gives the trap layout with tag columns; the manager protocol gives the
    // set layout with OID columns.
    const SnmpCommandLayout trap = snmpCommandLayout(TProtocol::protocolSNMPAgent);
    EXPECT_TRUE(trap.isTrap);
    EXPECT_EQ(trap.firstColumn, "Binded tags");
    EXPECT_EQ(trap.countLabel, "Number of tags");
    EXPECT_TRUE(trap.description.endsWith("of the form \"Device name.tag name\""));
    const SnmpCommandLayout set = snmpCommandLayout(TProtocol::protocolSNMPManager);
    EXPECT_FALSE(set.isTrap);
    EXPECT_EQ(set.firstColumn, "OID");
    EXPECT_EQ(set.countLabel, "Number of values");
}

}  // namespace
