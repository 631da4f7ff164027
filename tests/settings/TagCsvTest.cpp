/*
 * Tests the CSV exchange of device tags and the CSV text layer beneath it. The fixture builds,
 * under the first channel, a device Pump holding values, a value two value-groups deep and two
 * commands, plus an empty device. Tests export Pump, import the bytes into other targets and
 * compare re-exports byte for byte. One test checks that a file with any failing row is refused as
 * a whole, with each failing line named and the target unchanged; the last checks parseCsv and
 * csvRow on quoting, line counting and malformed text.
 */
#include <gtest/gtest.h>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "model/TreeSort.h"
#include "model/ValueTypes.h"
#include "settings/CsvText.h"
#include "settings/TagCsv.h"

using namespace telmara;

namespace {

// Sets the name on whichever of the device, tag or values-group records the node holds, sets the
// caption to match, and returns the node so calls can be nested.
TreeNode* named(TreeNode* node, const QString& name)
{
    if (auto* device = node->dataAs<TBasicDevice>()) device->Name = name;
    if (auto* tag = node->dataAs<TDeviceTag>()) tag->Name = name;
    if (auto* group = node->dataAs<TValuesGroupRec>()) group->Name = name;
    node->setCaption(name);
    return node;
}

QString linesOf(const std::vector<CsvRowProblem>& problems)
{
    QString out;
    for (const CsvRowProblem& p : problems)
        out += QStringLiteral("%1: %2\n").arg(p.line).arg(p.message);
    return out;
}

// Pump holds values (one in a nested group, with texts that need quoting) and commands;
// Empty is a device without tags.
class TagCsv : public ::testing::Test {
protected:
    // Level gets a non-ASCII alias, scaling, a null value with its option set and a float ignore
    // band, so most value columns hold non-default text. Start's second value holds a semicolon
    // and quotes, so its Values field has to be quoted.
    TagCsv()
    {
        TreeNode* channel = config.fCommChannels->firstChild();
        pump = named(addDevice(config, channel), "Pump");
        empty = named(addDevice(config, channel), "Empty");
        auto* level = named(addValue(config, pump), "Level")->dataAs<TValueRec>();
        level->Alias = "Уровень воды";
        // 40001 is below 65536, so the address is kept as is; a case below shows that 65536 itself
        // is refused.
        level->Adress = 40001 % 65536;
        level->ValueType = valuetype::Single;
        level->ScaleCoef = 0.1;
        level->IgnoreChange = 0.3f;
        level->NullValue = -1;
        level->Options.insert(TTagOption::toUseNullValue);
        // Depth sits two groups deep, so its Group column has to carry the path Tanks/North.
        TreeNode* outer = named(addValuesGroup(config, pump), "Tanks");
        TreeNode* inner = named(addValuesGroup(config, outer), "North");
        named(addValue(config, inner), "Depth")->dataAs<TValueRec>()->Adress = 7;
        auto* start = named(addCommand(config, pump), "Start")->dataAs<TCommandRec>();
        start->ValsCount = 2;
        start->Values = {std::int64_t{5}, QString("[Pump.Level]; \"max\"")};
        named(addCommand(config, pump), "Stop");
        sortSubtree(*pump);  // as the renames in the editors leave it
    }

    // Counts value and command nodes anywhere below the device, nested groups included, adding
    // each bool as 0 or 1. Group nodes themselves are not counted.
    int tagCount(const TreeNode* device) const
    {
        int n = 0;
        for (const TreeNode* t = device->firstChild(); t; t = t->nextWithin(device))
            n += t->is(TNodeType::ntValue) || t->is(TNodeType::ntCommand);
        return n;
    }

    Configuration config;
    TreeNode* pump;
    TreeNode* empty;
};

TEST_F(TagCsv, ExportImportIntoAnEmptyDeviceAndExportAgainGivesTheSameBytes)
{
    // The export starts with three fixed bytes and then the header row. Start's two values share
    // one quoted field, separated by a line break, with the inner quotes doubled.
    const QByteArray first = exportTagCsv(*pump);
    ASSERT_TRUE(
        first.startsWith("\xEF\xBB\xBF"
                         "Kind;Group;Name;Alias;ReadFunc;"));
    EXPECT_TRUE(first.contains("\r\nValue;Tanks/North;Depth;"));
    EXPECT_TRUE(first.contains(";\"5\n[Pump.Level]; \"\"max\"\"\";")) << first.toStdString();

    // Importing into Empty must give Level and Depth as values and Start and Stop as commands.
    // Re-exporting Empty must then reproduce Pump's bytes exactly, so groups, order and every
    // field survive the round trip.
    const TagCsvImport result = importTagCsv(config, *empty, first);
    ASSERT_TRUE(result.problems.empty()) << linesOf(result.problems).toStdString();
    EXPECT_EQ(result.values, 2);
    EXPECT_EQ(result.commands, 2);
    EXPECT_EQ(exportTagCsv(*empty).toStdString(), first.toStdString());

    // A values group exports its own values, groups relative to it, and no commands.
    const QByteArray group = exportTagCsv(*MainTreeChildNodeByName(pump, "Tanks"));
    EXPECT_TRUE(group.contains("\r\nValue;North;Depth;"));
    EXPECT_FALSE(group.contains("Command;"));
}

TEST_F(TagCsv, AnyFailingRowRefusesTheWholeFileNamingEachLine)
{
    // Splitting at '\n' leaves each line's trailing '\r', which trimmed() removes before splitting
    // into fields. The column names are taken from the header after its three leading bytes.
    const QList<QByteArray> lines = exportTagCsv(*pump).split('\n');
    const QByteArray head = lines[0] + '\n';
    const QStringList columns = QString::fromUtf8(lines[0].mid(3)).trimmed().split(';');
    // The row of Level or Stop in Pump's table with columns replaced.
    using Changes = std::vector<std::pair<const char*, QByteArray>>;
    // Rebuilds a row with the named columns replaced and a CRLF ending, splitting at ';' as plain
    // text without CSV unquoting.
    const auto row = [&](int index, const Changes& changes) {
        QList<QByteArray> f = lines[index].trimmed().split(';');
        for (const auto& [column, text] : changes) f[columns.indexOf(column)] = text;
        return f.join(';') + "\r\n";
    };
    // Returns lines.size() when no line starts with the given text.
    const auto lineStarting = [&](const char* start) {
        int i = 0;
        while (i < lines.size() && !lines[i].startsWith(start)) ++i;
        return i;
    };
    const auto level = [&](const Changes& c) { return row(lineStarting("Value;;Level;"), c); };
    const auto stop = [&](const Changes& c) { return row(lineStarting("Command;;Stop;"), c); };

    struct Case {
        TreeNode* target;
        QByteArray rows;  // after the header
        QString problems;
    };
    const Case cases[] = {
        {empty, level({}) + level({{"Name", "Bad!"}, {"Alias", ""}}),
         "3: Identificator must not contain special characters\n"},
        {pump, level({{"Alias", ""}}), "2: The name \"Level\" is already used in the device\n"},
        {empty, level({}) + level({{"Name", "B"}}),
         "3: The name \"Уровень воды\" is already used in the device\n"},
        {empty, level({{"Adress", "65536"}}), "2: Adress: \"65536\" is no valid value\n"},
        {empty, level({{"ReadFunc", "9"}}), "2: ReadFunc: 9 is no read function\n"},
        {empty, level({{"ReadFunc", "1"}}), "2: ValueType: a bit is read as Boolean (11)\n"},
        {empty, level({{"UseBit", "1"}, {"ValueType", "11"}, {"BitNum", "16"}}),
         "2: BitNum: at most 15 for this type\n"},
        {empty, level({{"WriteFunc", "16"}}),
         "2: WriteFunc: a Value has no such field; leave it empty\n"},
        {empty, level({{"Kind", "Tag"}}),
         "2: The kind \"Tag\" is neither \"Value\" nor \"Command\"\n"},
        {empty, level({}).replace(";\r\n", "\r\n"),
         QStringLiteral("2: The row has %1 fields; the header names %2\n")
             .arg(columns.size() - 1)
             .arg(columns.size())},
        {empty, stop({}) + stop({{"Name", "Halt"}, {"ValsCount", "0"}, {"Values", ""}}),
         "3: ValsCount: from 1 to 124 for this type\n"},
        {empty, stop({{"Values", "\"1\n2\""}}), "2: Values: \"1\n2\" is no valid value\n"},
        {empty, stop({{"AcceptGroup", "77"}}), "2: AcceptGroup: no group has the id 77\n"},
        {MainTreeChildNodeByName(pump, "Tanks"), stop({}),
         "2: Commands belong to a device, not to a values group\n"},
        {empty, level({}) + "Value;\"open\r\n", "3: A quoted field is not closed\n"},
    };
    // In each case the target's export must be the same before and after, and nothing may be
    // counted as imported, so a refused file changes nothing.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        const QByteArray before = exportTagCsv(*c.target);
        const TagCsvImport r = importTagCsv(config, *c.target, head + c.rows);
        EXPECT_EQ(linesOf(r.problems).toStdString(), c.problems.toStdString());
        EXPECT_EQ(r.values + r.commands, 0);
        EXPECT_EQ(exportTagCsv(*c.target).toStdString(), before.toStdString());
    }
    // Empty has received no tags from any of the cases.
    EXPECT_EQ(tagCount(empty), 0);
}

TEST(CsvText, QuotedFieldsAndBrokenTextAreReadAsSpreadsheetsWriteThem)
{
    // Parses a quoted field holding a separator, doubled quotes and a CRLF, then an empty last
    // field, a blank line, and a final line without CR.
    const CsvParse ok = parseCsv(
        "\xEF\xBB\xBF"
        "a;\"b;\"\"c\"\"\r\nd\";\r\n\r\nx\n");
    ASSERT_TRUE(ok.error.isEmpty());
    ASSERT_EQ(ok.rows.size(), 2u);
    EXPECT_EQ(ok.rows[0].fields, QStringList({"a", "b;\"c\"\r\nd", ""}));
    EXPECT_EQ(ok.rows[1].line, 4);
    EXPECT_EQ(ok.rows[1].fields, QStringList({"x"}));
    // csvRow quotes a field holding a separator, a quote or a line break, and also one starting
    // with a space. It doubles inner quotes, leaves the empty field bare, and ends the row with
    // CRLF.
    EXPECT_EQ(csvRow({"a", "b;\"c\"\r\nd", "", " s"}), "a;\"b;\"\"c\"\"\r\nd\";;\" s\"\r\n");

    struct Case {
        QByteArray text;
        int line;
        const char* error;
    };
    const Case broken[] = {
        {"a\nb\"c", 2, "A quote inside a field that does not start with one"},
        {"\"a\"b", 1, "Text after the closing quote of a field"},
        {"a\n\"b\nc", 2, "A quoted field is not closed"},
        {"a\xFF", 0, "The file is not UTF-8 text"},
    };
    for (const Case& c : broken) {
        const CsvParse r = parseCsv(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_TRUE(r.rows.empty());
    }
}

}  // namespace
