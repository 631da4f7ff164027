/*
 * Tests the csv export and import commands against a.kcf, which SetUp rebuilds for each test. Node
 * paths are channelPath followed by "->" and a device name. One test exports Pump, imports the
 * table into the empty device, exports it again and needs the same bytes. The other shows that a
 * refused import leaves the file untouched, and that bad nodes, missing files and wrong arguments
 * end with status 1 or 2.
 */
#include "CliFixture.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeSort.h"
#include "settings/FileCommands.h"

using namespace telmara;

namespace {

// Names device and tag records and sets the caption, so the device names below work in node paths.
TreeNode* named(TreeNode* node, const QString& name)
{
    if (auto* device = node->dataAs<TBasicDevice>()) device->Name = name;
    if (auto* tag = node->dataAs<TDeviceTag>()) tag->Name = name;
    node->setCaption(name);
    return node;
}

// a.kcf: device Pump with two values and a command writing a text, and device Empty
// without tags.
class CsvCli : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        Configuration a;
        TreeNode* channel = a.fCommChannels->firstChild();
        // The caption path of the first channel, which the tests extend with "->Pump" or
        // "->Empty".
        channelPath = "Communication channels->" + channel->caption();
        TreeNode* pump = named(addDevice(a, channel), "Pump");
        named(addDevice(a, channel), "Empty");
        named(addValue(a, pump), "Level")->dataAs<TValueRec>()->Adress = 3;
        named(addValue(a, pump), "Flow")->dataAs<TValueRec>()->Adress = 4;
        // A text value containing a semicolon, so the export has to quote it, as the round-trip
        // test checks.
        named(addCommand(a, pump), "Start")->dataAs<TCommandRec>()->Values = {QString("1; 2")};
        sortSubtree(*pump);
        saveToFile(a, path("a.kcf"));
    }

    QString channelPath;
};

TEST_F(CsvCli, ExportedTagsImportIntoAnotherDeviceAndExportTheSame)
{
    const CliResult exported =
        cli({"csv", "export", path("a.kcf"), channelPath + "->Pump", path("pump.csv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QByteArray table = readFile("pump.csv");
    EXPECT_TRUE(table.startsWith("\xEF\xBB\xBFKind;Group;Name;"));
    EXPECT_TRUE(table.contains(";\"1; 2\";")) << table.toStdString();

    const CliResult imported = cli(
        {"csv", "import", path("a.kcf"), channelPath + "->Empty", path("pump.csv"), path("b.xml")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Two values and one command are counted, and the output goes to the separate file given last.
    EXPECT_EQ(imported.out.trimmed(),
              "Imported 2 values and 1 commands; written to " + path("b.xml"));
    ASSERT_EQ(
        cli({"csv", "export", path("b.xml"), channelPath + "->Empty", path("empty.csv")}).exitCode,
        0);
    // After the import, exporting Empty must give Pump's table byte for byte.
    EXPECT_EQ(readFile("empty.csv"), table);
}

TEST_F(CsvCli, RefusedRowsAreListedAndTheFileIsLeftAsItWas)
{
    ASSERT_EQ(
        cli({"csv", "export", path("a.kcf"), channelPath + "->Pump", path("pump.csv")}).exitCode,
        0);
    const QByteArray before = readFile("a.kcf");
    // The names are taken in Pump itself.
    const CliResult r =
        cli({"csv", "import", path("a.kcf"), channelPath + "->Pump", path("pump.csv")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.startsWith(path("pump.csv") +
                                 ":2: The name \"Level\" is already used in the device\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("telmara-cli: nothing was imported\n"));
    // The input file must be byte-identical after the refused import.
    EXPECT_EQ(readFile("a.kcf"), before);

    struct Case {
        QStringList args;
        int status;
        const char* error;
    };
    // An unknown node, a channel instead of a device and a missing table fail with status 1. A
    // missing output name and an unknown csv subcommand are usage errors with status 2. None of
    // them may touch a.kcf.
    const Case cases[] = {
        {{"csv", "export", path("a.kcf"), channelPath + "->Nope", path("x.csv")},
         1,
         "the nodes below"},
        {{"csv", "export", path("a.kcf"), channelPath, path("x.csv")}, 1, "Modbus device"},
        {{"csv", "import", path("a.kcf"), channelPath + "->Pump", path("missing.csv")},
         1,
         "missing.csv"},
        {{"csv", "export", path("a.kcf"), channelPath + "->Pump"}, 2, "Usage"},
        {{"csv", "convert", path("a.kcf")}, 2, "Usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult e = cli(c.args);
        EXPECT_EQ(e.exitCode, c.status);
        EXPECT_TRUE(e.err.contains(c.error)) << e.err.toStdString();
    }
    EXPECT_EQ(readFile("a.kcf"), before);
}

}  // namespace
