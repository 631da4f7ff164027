/*
 * Calls the text helpers behind the group tables directly, passing the locale each time: type
 * names, scaling texts, command value lists and SNMP binding lists. The table-driven tests loop
 * over their cases and stream the coefficient, locale or expected text, so a failure names its
 * case.
 */
#include <gtest/gtest.h>

#include "model/QtPrinters.h"
#include "model/ValueTypes.h"
#include "ui/editors/groups/GroupTableText.h"

namespace telmara {
namespace {

// The two locales use opposite marks, US English a comma for thousands and a point for decimals
// and German the reverse, so each case shows which mark came from the locale.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The helper returns the record type names, such as "Smallint" and "LongWord"; 0 and 99 both give
// an empty string.
TEST(GroupTableText, TypeNamesAreTheVariantNamesNotTheButtonCaptions)
{
    EXPECT_EQ(variantTypeName(valuetype::SmallInt), "Smallint");
    EXPECT_EQ(variantTypeName(valuetype::DWord), "LongWord");
    EXPECT_EQ(variantTypeName(valuetype::String), "String");
    EXPECT_EQ(variantTypeName(0), "");
    EXPECT_EQ(variantTypeName(99), "");
}

struct ScalingCase {
    TTagOptions options;
    double coef;
    QLocale locale;
    const char* expected;
};

// The text is "* " for multiply and "/ " otherwise, followed by the coefficient with thousands
// groups and at most four decimals; without toUseScaling it is empty. 0.00049 rounds to 0.0005,
// and -0.00001 rounds to zero and prints as "0" with no sign.
TEST(GroupTableText, ScalingTextGroupsThousandsAndKeepsAtMostFourDecimals)
{
    const TTagOptions mul{TTagOption::toUseScaling, TTagOption::toScaleMultiply};
    const TTagOptions div{TTagOption::toUseScaling};
    const ScalingCase cases[] = {
        {mul, 1000, kEnglish, "* 1,000"},
        {mul, 1000, kGerman, "* 1.000"},
        // The C locale leaves separators out unless asked; the table always shows them.
        {mul, 1000, QLocale::c(), "* 1,000"},
        {div, 2.5, kEnglish, "/ 2.5"},
        {div, 2.5, kGerman, "/ 2,5"},
        {div, 1234567.891249, kEnglish, "/ 1,234,567.8912"},
        {div, 0.00049, kEnglish, "/ 0.0005"},
        {div, 1.1, kEnglish, "/ 1.1"},
        {div, 0, kEnglish, "/ 0"},
        {div, -0.00001, kEnglish, "/ 0"},
        {div, -12345.5, kEnglish, "/ -12,345.5"},
        {TTagOptions{TTagOption::toScaleMultiply}, 1000, kEnglish, ""},
        {TTagOptions{}, 1000, kEnglish, ""},
    };
    for (const ScalingCase& c : cases)
        EXPECT_EQ(scalingText(c.options, c.coef, c.locale), QString::fromUtf8(c.expected))
            << c.coef << " in " << c.locale.name().toStdString();
}

struct CommandValuesCase {
    std::vector<CommandValue> values;
    std::uint8_t type;
    QLocale locale;
    const char* expected;
};

TEST(GroupTableText, CommandValuesReadEveryEntryAsANumberOfTheCommandType)
{
    const QString level = QStringLiteral("[Level]");
    // 9007199254740993 is one above 2 to the 53rd, which a double cannot hold exactly, so the
    // Int64 case shows the value is printed without passing through a double.
    const CommandValuesCase cases[] = {
        {{std::int64_t{5}, level}, valuetype::Word, kEnglish, "5; 0"},
        {{2.5}, valuetype::Single, kEnglish, "2.5"},
        {{2.5}, valuetype::Single, kGerman, "2,5"},
        // Either mark counts as the decimal mark in a text entry.
        {{QStringLiteral("2,5"), QStringLiteral(" 3.25 ")},
         valuetype::Double,
         kEnglish,
         "2.5; 3.25"},
        {{1.23456789}, valuetype::Double, kEnglish, "1.2346"},
        // Whole-number types round half away from zero.
        {{2.5, -2.5, QStringLiteral("1,5")}, valuetype::Integer, kEnglish, "3; -3; 2"},
        {{std::int64_t{1234567}}, valuetype::DWord, kEnglish, "1,234,567"},
        {{std::int64_t{1234567}}, valuetype::DWord, kGerman, "1.234.567"},
        {{std::int64_t{9007199254740993}}, valuetype::Int64, kEnglish, "9,007,199,254,740,993"},
        {{QString(), QStringLiteral("abc"), QStringLiteral("1e3")},
         valuetype::Word,
         kEnglish,
         "0; 0; 1,000"},
        {{}, valuetype::Word, kEnglish, ""},
    };
    for (const CommandValuesCase& c : cases)
        EXPECT_EQ(commandValuesText(c.values, c.type, c.locale), QString::fromUtf8(c.expected))
            << c.expected;
}

// With false each binding reads "OID(value)", with true the OIDs stand alone; both are joined with
// ", ".
TEST(GroupTableText, SnmpBindingsShowValuesOnlyForAManagerChannel)
{
    TSnmpCommand cmd;
    cmd.ValsCount = 2;
    cmd.Oids = {QStringLiteral("A"), QStringLiteral("B")};
    cmd.Values = {QStringLiteral("1"), QStringLiteral("2")};
    EXPECT_EQ(snmpBindingsText(cmd, false), "A(1), B(2)");
    EXPECT_EQ(snmpBindingsText(cmd, true), "A, B");

    // A count beyond the lists (a damaged record) shows empty bindings instead of reading
    // past them.
    cmd.ValsCount = 3;
    cmd.Values.removeLast();
    // With ValsCount 3 and only "1" left in Values, B's value and the whole third binding print
    // empty.
    EXPECT_EQ(snmpBindingsText(cmd, false), "A(1), B(), ()");
}

}  // namespace
}  // namespace telmara
