/*
 * Checks the text access tables for record fields. Each FieldAccess has a name, a get that renders
 * the field as text, and a set that parses text back and reports whether it was accepted.
 * expectTextRoundTrip copies every field as text into a default record and compares the two
 * through recordFields. The second test feeds each field texts it must refuse and checks that the
 * record is unchanged.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/RecordFields.h"
#include "model/TagRecords.h"

using namespace telmara;

namespace telmara {
// Prints a field as name=value so that failing comparisons of recordFields lists are readable.
void PrintTo(const RecordField& f, std::ostream* os)
{
    *os << f.name.toStdString() << '=' << f.value.toStdString();
}
}  // namespace telmara

namespace {

// An unknown name throws std::logic_error, so a misspelled field name fails the test instead of
// reading the wrong entry.
template <class R>
const FieldAccess<R>& fieldNamed(const std::vector<FieldAccess<R>>& table, const char* name)
{
    for (const auto& s : table)
        if (QLatin1String(s.name) == QLatin1String(name)) return s;
    throw std::logic_error(name);
}

// Every field copied as text into a fresh record gives the same record.
template <class R>
void expectTextRoundTrip(const R& source, const std::vector<FieldAccess<R>>& table)
{
    R copy;
    for (const auto& s : table) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.set(copy, s.get(source)));
    }
    EXPECT_EQ(recordFields(copy), recordFields(source));
}

// Values sit at range edges (address 65535, the smallest int64, -1e300), and the alias holds a
// semicolon and quotes; the text form must keep them all. The float 0.1 must be written back as
// "0.1".
TEST(RecordFields, FieldsReadBackAsTheyWereWritten)
{
    TValueRec value;
    value.Name = "Level";
    value.Alias = "L; \"1\"";
    value.ReadFunc = 4;
    value.ValueType = 7;
    value.Reading = TValueReadingType::vrt5m;
    value.Adress = 65535;
    value.Options = TTagOptions::fromByte(0xA5);
    value.Options2 = TTagOptions2::fromByte(1);
    value.IgnoreChange = 0.1f;
    value.BitNum = 15;
    value.ScaleCoef = 0.1;
    value.ScaleOffset = -1e300;
    value.NullValue = INT64_MIN;
    value.DecimalPlaces = 3;
    expectTextRoundTrip(value, valueRecordFields());
    EXPECT_EQ(fieldNamed(valueRecordFields(), "IgnoreChange").get(value), "0.1");

    TCommandRec command;
    command.Name = "Start";
    command.WriteFunc = 16;
    command.ValueType = 3;
    command.Adress = 7;
    command.ValsCount = 3;
    // One value of each kind is stored: integer, floating point and text.
    command.Values = {std::int64_t{-5}, 2.5, QString("[Pump.Level]")};
    command.AcceptGroup = -1;
    command.ScaleCoef = 1.0 / 3;
    command.CommandSendReaction = TResultSendReaction::rsrSendInAnyCase;
    expectTextRoundTrip(command, commandRecordFields());
}

TEST(RecordFields, TextsTheFieldCannotHoldAreRefusedAndChangeNothing)
{
    struct Case {
        const char* field;
        const char* text;
    };
    // Cases include addresses just outside the range on either side, a fraction in an integer
    // field, words where a number or flag is expected, an empty number, and a leading space.
    const Case valueCases[] = {
        {"Adress", "65536"}, {"Adress", "-1"},        {"Adress", "1.5"},
        {"ReadFunc", "256"}, {"UseBit", "2"},         {"UseBit", "yes"},
        {"ScaleCoef", "x"},  {"ScaleCoef", ""},       {"NullValue", "9223372036854775808"},
        {"Reading", "-1"},   {"DecimalPlaces", " 1"},
    };
    for (const Case& c : valueCases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        TValueRec value;
        const auto before = recordFields(value);
        EXPECT_FALSE(fieldNamed(valueRecordFields(), c.field).set(value, c.text));
        EXPECT_EQ(recordFields(value), before);
    }

    // The written values must be as many as the command's count.
    TCommandRec command;
    command.ValsCount = 2;
    command.Values = {std::int64_t{1}, std::int64_t{2}};
    const auto& values = fieldNamed(commandRecordFields(), "Values");
    // Values are separated by newlines and must match ValsCount exactly, so with a count of 2, one
    // line or three lines are refused.
    EXPECT_FALSE(values.set(command, "1"));
    EXPECT_FALSE(values.set(command, "1\n2\n3"));
    EXPECT_TRUE(values.set(command, "1\n3"));
    // An unchanged cell keeps its number; an edited one becomes text, as in the editor.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(command.Values[0]));
    EXPECT_EQ(command.Values[1], CommandValue(QString("3")));
}

}  // namespace
