// Command values that their stored field cannot hold survive saving and reopening in every
// form, XML documents holding such numbers read them whole, and the configuration check
// names the commands whose numbers do not fit their type.

#include <gtest/gtest.h>

#include "TagBlocksSupport.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "settings/CommandValues.h"
#include "settings/ConfigurationCheck.h"

namespace telmara {
namespace {

namespace vt = valuetype;
using test::DocForm;

// Adds a device under the first channel only when that channel has none, so every command made in
// one configuration shares that first device. The command starts at address 100, which is why the
// range report gives value 2 address 101.
TCommandRec& commandOn(Configuration& config, const QString& name, std::uint8_t type,
                       std::vector<CommandValue> values)
{
    if (config.fCommChannels->firstChild()->childCount() == 0)
        addDevice(config, config.fCommChannels->firstChild());
    TreeNode* node = addCommand(config, config.fCommChannels->firstChild()->firstChild());
    node->setCaption(name);
    auto& c = *node->dataAs<TCommandRec>();
    c.Name = name;
    c.ValueType = type;
    c.Adress = 100;
    // The count is narrowed to eight bits and must match the length of `Values`.
    c.ValsCount = static_cast<std::uint8_t>(values.size());
    c.Values = std::move(values);
    return c;
}

// Walks the whole tree in tree order and returns the first command record with that name, or null
// if there is none. `dataAs` yields null on nodes of other record types, and those nodes are
// skipped.
const TCommandRec* commandNamed(const Configuration& config, const QString& name)
{
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder())
        if (const auto* c = n->dataAs<TCommandRec>(); c && c->Name == name) return c;
    return nullptr;
}

struct SavedWholeCase {
    std::uint8_t type;
    CommandValue value;
    const char* text;  // the value after reopening, as text
    bool keepsNumber;  // still a number of the numeric form, not a text
};

// The pairs 127/-128 and 128/-129 mark the limits for SmallInt: values inside them come back as
// numbers, values outside come back as texts with the same digits. Word keeps 0 and 65535 as
// numbers, and Byte keeps 255.
const SavedWholeCase kSavedWholeCases[] = {
    {vt::SmallInt, std::int64_t{1000}, "1000", false},  // its field is one byte
    {vt::SmallInt, std::int64_t{-300}, "-300", false},
    {vt::SmallInt, std::int64_t{127}, "127", true},
    {vt::SmallInt, std::int64_t{-128}, "-128", true},
    {vt::SmallInt, std::int64_t{128}, "128", false},
    {vt::SmallInt, std::int64_t{-129}, "-129", false},
    {vt::SmallInt, std::int64_t{32767}, "32767", false},
    {vt::SmallInt, std::int64_t{40000}, "40000", false},    // beyond the type: kept, reported
    {vt::SmallInt, QStringLiteral("1000"), "1000", false},  // typed into a cell
    {vt::Word, std::int64_t{70000}, "70000", false},
    {vt::Word, std::int64_t{65535}, "65535", true},
    {vt::Word, std::int64_t{0}, "0", true},
    {vt::Word, std::int64_t{-1}, "-1", false},
    {vt::Byte, std::int64_t{256}, "256", false},
    {vt::Byte, std::int64_t{255}, "255", true},
    {vt::ShortInt, std::int64_t{-300}, "-300", true},  // two bytes hold it
    {vt::Integer, std::int64_t{2147483648}, "2147483648", false},
    {vt::DWord, std::int64_t{4294967295}, "4294967295", true},
    {vt::DWord, std::int64_t{4294967296}, "4294967296", false},
    {vt::Single, 1e39, "1e+39", false},
};

// Runs each case in the short binary form, the long binary form and the XML form.
class CommandValuesSavedWhole : public ::testing::TestWithParam<DocForm> {};

TEST_P(CommandValuesSavedWhole, EveryNumberComesBackWhole)
{
    Configuration source;
    // Commands are named C0, C1, and so on by table index, so each one read back can be matched to
    // its case.
    for (std::size_t i = 0; i < std::size(kSavedWholeCases); ++i)
        commandOn(source, QStringLiteral("C%1").arg(i), kSavedWholeCases[i].type,
                  {kSavedWholeCases[i].value});
    // One value the field cannot hold puts the whole command into the text form.
    commandOn(source, QStringLiteral("Mixed"), vt::SmallInt,
              {std::int64_t{5}, std::int64_t{1000}, QStringLiteral("2,5")});

    const QByteArray document = test::writeTagBlocks(source, GetParam());
    Configuration back;
    test::readTagBlocks(back, document, GetParam());
    for (std::size_t i = 0; i < std::size(kSavedWholeCases); ++i) {
        const SavedWholeCase& c = kSavedWholeCases[i];
        const TCommandRec* command = commandNamed(back, QStringLiteral("C%1").arg(i));
        ASSERT_NE(command, nullptr) << i;
        // Each case command was made with exactly one value.
        ASSERT_EQ(command->Values.size(), 1u);
        const CommandValue& value = command->Values[0];
        EXPECT_EQ(commandValueText(value), QString::fromLatin1(c.text))
            << int(c.type) << " " << c.text;
        // A value that is not a `QString` is one that stayed a number of the numeric form.
        EXPECT_EQ(!std::holds_alternative<QString>(value), c.keepsNumber)
            << int(c.type) << " " << c.text;
    }
    const TCommandRec* mixedCommand = commandNamed(back, QStringLiteral("Mixed"));
    ASSERT_NE(mixedCommand, nullptr);
    const TCommandRec& mixed = *mixedCommand;
    // All three values survive the round trip, even though one is text and one does not fit the
    // one-byte field.
    ASSERT_EQ(mixed.ValsCount, 3);
    EXPECT_EQ(commandValueText(mixed.Values[0]), "5");
    EXPECT_EQ(commandValueText(mixed.Values[1]), "1000");
    EXPECT_EQ(commandValueText(mixed.Values[2]), "2,5");
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandValuesSavedWhole,
                         ::testing::Values(DocForm::BinaryShort, DocForm::BinaryLong,
                                           DocForm::Xml));

// Documents written by hand or by older versions may hold any number in a value field.
struct XmlValueCase {
    std::uint8_t type;
    const char* stored;  // the attribute's text
    const char* read;    // the value read, as text
};

class XmlCommandValues : public ::testing::TestWithParam<XmlValueCase> {};

TEST_P(XmlCommandValues, AreReadWholeNeverAsZero)
{
    const XmlValueCase& c = GetParam();
    Configuration source;
    commandOn(source, QStringLiteral("Set"), c.type, {std::int64_t{7}});
    QByteArray document = test::writeTagBlocks(source, DocForm::Xml);
    // Guards the exact spelling of the writer's attribute; without it, `replace` could silently
    // change nothing and the test would check the value 7 instead.
    ASSERT_TRUE(document.contains(R"(value0="7")"));
    // Puts the raw stored text into the first value's attribute, for example value0="251".
    document.replace(R"(value0="7")", QByteArray(R"(value0=")") + c.stored + '"');

    Configuration back;
    test::readTagBlocks(back, document, DocForm::Xml);
    const TCommandRec* command = commandNamed(back, QStringLiteral("Set"));
    ASSERT_NE(command, nullptr);
    // Only SmallInt "251", ShortInt "65535" and DWord "-1" come back changed (as -5, -1 and
    // 4294967295); the other numbers are kept whole, and the "[Level]" reference stays text.
    EXPECT_EQ(commandValueText(command->Values.at(0)), QString::fromLatin1(c.read));
}

INSTANTIATE_TEST_SUITE_P(
    Table, XmlCommandValues,
    ::testing::Values(
        XmlValueCase{vt::SmallInt, "1000", "1000"}, XmlValueCase{vt::SmallInt, "-300", "-300"},
        XmlValueCase{vt::SmallInt, "251", "-5"},  // the byte the writer stores
        XmlValueCase{vt::Word, "70000", "70000"}, XmlValueCase{vt::Word, "-1", "-1"},
        XmlValueCase{vt::ShortInt, "65535", "-1"}, XmlValueCase{vt::DWord, "-1", "4294967295"},
        XmlValueCase{vt::Integer, "3000000000", "3000000000"},
        XmlValueCase{vt::Single, "1e39", "1e+39"}, XmlValueCase{vt::Word, "[Level]", "[Level]"}));

TEST(CommandValueCheck, NamesEachCommandWhoseNumberDoesNotFitItsType)
{
    Configuration config;
    // `Fits` holds both ends of the SmallInt range plus a reference text, so it must produce no
    // range problem.
    commandOn(config, QStringLiteral("Fits"), vt::SmallInt,
              {std::int64_t{-32768}, std::int64_t{32767}, QStringLiteral("[Level]")});
    commandOn(config, QStringLiteral("Speed"), vt::SmallInt,
              {std::int64_t{1}, QStringLiteral("40000")});
    // Both values are out of range, so `Flow` produces two problems, one for each value.
    commandOn(config, QStringLiteral("Flow"), vt::Word, {std::int64_t{70000}, std::int64_t{-1}});

    std::vector<ConfigurationProblem> problems;
    // Only range problems are kept, so problems of other kinds do not affect this test.
    for (const ConfigurationProblem& p : checkConfiguration(config))
        if (p.kind == ConfigurationProblem::Kind::CommandValueRange) problems.push_back(p);
    QStringList lines;
    for (const ConfigurationProblem& p : problems) {
        EXPECT_EQ(p.place, p.node->path().join(QStringLiteral("->")));
        // Keeps only the text after the last "->". For example, a line ending in "->Flow: value 1
        // (address 100) is 70000, outside Word 0..65535" becomes "Flow: value 1 (address 100)
        // ...".
        lines << problemReportLine(p).section(QStringLiteral("->"), -1);
    }
    // Sorted because only the set of lines is tested, not the order they are reported in.
    lines.sort();
    EXPECT_EQ(lines, QStringList({
                         "Flow: value 1 (address 100) is 70000, outside Word 0..65535",
                         "Flow: value 2 (address 101) is -1, outside Word 0..65535",
                         "Speed: value 2 (address 101) is 40000, outside SmallInt -32768..32767",
                     }));
    // Every range line starts with this label for its kind.
    EXPECT_TRUE(problemReportLine(problems[0]).startsWith(QStringLiteral("command value: ")));
}

}  // namespace
}  // namespace telmara
