/*
 * Runs the command-line tool end to end. Each test builds a configuration in memory, usually
 * through Sample. It writes the configuration with saveToFile or the settings-document helpers,
 * then runs the tool through the fixture's cli(). It checks the exit status, the standard output,
 * the standard error and the files left behind. Commands name files by bare names that the tool
 * finds where path() puts them, and readFile and writeFile use the same names. The tests expect
 * status 0 for success, 1 for a failed open, save or write, 2 for a usage error and 3 when check
 * finds problems.
 */
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "CliFixture.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelNames.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/Container.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"

using namespace telmara;

namespace {

// Taken from a default-constructed ProgramDefaults. Containers built or read with it need no
// password option, which every test that passes none relies on.
const QString kShippedPassword = ProgramDefaults{}.containerPassword;

// Sets the name on whichever of the four record types the node holds, and sets the caption too, so
// tree paths and record names agree. It returns the node so calls can be wrapped around the add
// helpers.
TreeNode* addNamed(TreeNode* node, const QString& name)
{
    if (auto* device = node->dataAs<TBasicDevice>()) device->Name = name;
    if (auto* tag = node->dataAs<TDeviceTag>()) tag->Name = name;
    if (auto* variable = node->dataAs<TVariableRec>()) variable->Name = name;
    if (auto* task = node->dataAs<TTask>()) task->TaskName = name;
    node->setCaption(name);
    return node;
}

// Two devices with values and a command, variables, a task, subscribers and a group; the
// actions of Pump's Level name one missing tag and one missing task.
struct Sample {
    Configuration config;
    // Kept so that addBrokenReferences and the duplicate-id check can reach the Level records of
    // Pump and Tank without searching the tree.
    TValueRec* pumpLevel = nullptr;
    TValueRec* tankLevel = nullptr;

    // Everything hangs off the first channel of a fresh Configuration. InfoDescribesTheFile
    // expects these counts: 2 devices, 3 values, 1 command, 2 variables, 1 task, 2 subscribers and
    // 1 group. The group's member string "0,1" matches the first arguments given to the two
    // subscribers.
    Sample()
    {
        TreeNode* channel = config.fCommChannels->firstChild();
        TreeNode* pump = addNamed(addDevice(config, channel), QStringLiteral("Pump"));
        TreeNode* tank = addNamed(addDevice(config, channel), QStringLiteral("Tank"));
        pumpLevel = addNamed(addValue(config, pump), QStringLiteral("Level"))->dataAs<TValueRec>();
        addNamed(addValue(config, pump), QStringLiteral("Pressure"));
        tankLevel = addNamed(addValue(config, tank), QStringLiteral("Level"))->dataAs<TValueRec>();
        addNamed(addCommand(config, pump), QStringLiteral("Start"));
        addNamed(addVariable(config, config.fVariables), QStringLiteral("Limit"));
        addNamed(addVariable(config, config.fVariables), QStringLiteral("Count"));
        addNamed(addTask(config), QStringLiteral("Night"));
        config.recipients().AppendAbonent(0, QStringLiteral("Ann"), QStringLiteral("+1"), true, {},
                                          false, {}, false, true);
        config.recipients().AppendAbonent(1, QStringLiteral("Bob"), QStringLiteral("+2"), true, {},
                                          false, {}, false, true);
        config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"),
                                               QStringLiteral("0,1"));
    }

    // The check test expects exactly two reports from these actions: "[Pump.Levl]" and "[Day]". So
    // "[VAR.count]" and "[night]", which differ from Count and Night only in letter case, must
    // resolve. So must "[Level]" and "[var.Limit]".
    void addBrokenReferences()
    {
        TSchedEventAction& set = pumpLevel->Actions.append();
        set.UseCondition = true;
        set.WhatToCompare = QStringLiteral("[Level]");
        set.CompareWithVal1 = QStringLiteral("[var.Limit]");
        set.ActionType = TTaskType::tsSetVariable;
        set.TagToSet = QStringLiteral("[VAR.count]");
        set.ValueToSet = QStringLiteral("[Pump.Levl] + [Tank.Level] * 2");
        TSchedEventAction& run = pumpLevel->Actions.append();
        run.ActionType = TTaskType::tsExecuteTask;
        run.CommandName = QStringLiteral("[Day]");
        TSchedEventAction& night = tankLevel->Actions.append();
        night.ActionType = TTaskType::tsExecuteTask;
        night.CommandName = QStringLiteral("[night]");
    }
};

// Bytes of a binary document apart from its checksum and writing date.
QByteArray withoutCrcAndDate(QByteArray document)
{
    // Cuts the 10 bytes starting at offset 4. A 20-byte document keeps bytes 0–3 and 14–19.
    // Anything shorter than 14 bytes is returned whole, so remove never reaches past the end.
    return document.size() < 14 ? document : document.remove(4, 10);
}

}  // namespace

TEST_F(CliTest, ConvertsContainerToXmlAndBack)
{
    Sample sample;
    saveToFile(sample.config, path(QStringLiteral("a.kcf")));

    const CliResult toXml =
        cli({QStringLiteral("convert"), QStringLiteral("a.kcf"), QStringLiteral("b.xml")});
    ASSERT_EQ(toXml.exitCode, 0) << toXml.err.toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("b.xml")).startsWith("<?xml"));
    EXPECT_TRUE(toXml.out.contains(QStringLiteral("(XML, version ")));

    const CliResult back =
        cli({QStringLiteral("convert"), QStringLiteral("b.xml"), QStringLiteral("c.kcf")});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    // Loading sorts the tree, so compare with the same file taken through a load as well:
    // the detour through XML must lose nothing.
    const CliResult direct =
        cli({QStringLiteral("convert"), QStringLiteral("a.kcf"), QStringLiteral("d.kcf")});
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    // Both outputs are unpacked with the shipped password and compared as inner documents without
    // checksum and date. A second save need not reproduce those fields.
    const QByteArray viaBinary = readContainer(readFile(QStringLiteral("d.kcf")), kShippedPassword);
    const QByteArray viaXml = readContainer(readFile(QStringLiteral("c.kcf")), kShippedPassword);
    ASSERT_FALSE(viaBinary.isEmpty());
    EXPECT_EQ(withoutCrcAndDate(viaXml), withoutCrcAndDate(viaBinary));
}

TEST_F(CliTest, InfoDescribesTheFile)
{
    Sample sample;
    saveToFile(sample.config, path(QStringLiteral("a.kcf")));
    saveToFile(sample.config, path(QStringLiteral("a.xml")));
    const QString counts =
        QStringLiteral(
            "model: %1\nchannels: 1\ndevices: 2\nvalues: 3\ncommands: 1\nvariables: 2\ntasks: 1\n"
            "subscribers: 2\ngroups: 1\n")
            .arg(modelName(sample.config.modemModel()));

    // The version the tool should report comes from saving the same configuration as XML. The test
    // insists on an even number before using it in the expected text.
    const int version = saveSettingsDocument(sample.config, true, false).version;
    ASSERT_EQ(version % 2, 0);

    const CliResult binary = cli({QStringLiteral("info"), QStringLiteral("a.kcf")});
    ASSERT_EQ(binary.exitCode, 0) << binary.err.toStdString();
    // The container form adds "(short form)" after the version; the XML form reports the bare
    // number.
    EXPECT_EQ(binary.out, QStringLiteral("file: a.kcf\nform: container\n"
                                         "version: %1 (short form)\n")
                                  .arg(version) +
                              counts);
    const CliResult xml = cli({QStringLiteral("info"), QStringLiteral("a.xml")});
    ASSERT_EQ(xml.exitCode, 0) << xml.err.toStdString();
    EXPECT_EQ(xml.out,
              QStringLiteral("file: a.xml\nform: XML\nversion: %1\n").arg(version) + counts);
}

TEST_F(CliTest, BadFilesEndWithTheMessageAndAFailureStatus)
{
    Sample sample;
    const QByteArray document = saveSettingsDocument(sample.config, false, false).bytes;
    QByteArray changedLast = document;
    // Flipping the lowest bit of the last byte keeps the size but spoils the content, which the
    // tool must report as a corrupted settings file.
    changedLast.back() = static_cast<char>(changedLast.back() ^ 0x01);
    writeFile(QStringLiteral("changed.kcf"), buildContainer(changedLast, kShippedPassword));
    // Only the first 6 bytes of the document go into an otherwise sound container.
    writeFile(QStringLiteral("short.kcf"), buildContainer(document.left(6), kShippedPassword));
    const QByteArray zip = buildContainer(document, kShippedPassword);
    // For a 300-byte container, 200 bytes are kept, so the archive itself cannot be opened.
    writeFile(QStringLiteral("truncated.kcf"), zip.left(zip.size() * 2 / 3));
    writeFile(QStringLiteral("password.kcf"), buildContainer(document, QStringLiteral("other")));
    // XML cut after 200 bytes. Its expected message is empty, so only the "telmara-cli: " prefix
    // is checked.
    writeFile(QStringLiteral("half.xml"),
              saveSettingsDocument(sample.config, true, false).bytes.left(200));

    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"changed.kcf", "Corrupted settings file"},
        {"short.kcf", "Corrupted settings file"},
        {"truncated.kcf", "Cannot open the configuration container: "},
        {"password.kcf", "Cannot read \"settings.dat\" from the configuration container: "},
        {"half.xml", ""},
        {"absent.kcf", "Cannot open \""},
    };
    for (const auto& c : cases) {
        // Every bad file goes through all three commands. Convert also gets an output name, and
        // every run must fail, say why on standard error and print nothing on standard output.
        for (const char* command : {"info", "check", "convert"}) {
            QStringList args{QLatin1String(command), QLatin1String(c.file)};
            if (args.front() == QLatin1String("convert")) args << QStringLiteral("out.xml");
            const CliResult r = cli(args);
            EXPECT_NE(r.exitCode, 0) << command << " " << c.file;
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("telmara-cli: ") + c.message))
                << command << " " << c.file << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
    // None of the failed converts may leave anything in out.xml.
    EXPECT_TRUE(readFile(QStringLiteral("out.xml")).isEmpty());
}

TEST_F(CliTest, OutputsThatAreNotRegularFilesAreRefused)
{
    Sample sample;
    saveToFile(sample.config, path(QStringLiteral("in.kcf")));
    // A named pipe with owner read and write. Opening it for writing would wait for a reader, so
    // every command must look at the file type before it writes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.kcf"))).constData(), 0600), 0);
    QProcessEnvironment noModem;
    // Points the port list at a file that is never created. The modem case then proves the refusal
    // comes before any modem lookup.
    noModem.insert(QStringLiteral("TELMARA_PORTS_FILE"), path(QStringLiteral("no-ports")));
    const QString refusal =
        QStringLiteral("telmara-cli: Cannot write \"%1\": it is not a regular file");
    // The switches name their files as resolved in the working folder.
    const QString resolved = QFileInfo(path(QStringLiteral("pipe.kcf"))).canonicalFilePath();
    const struct {
        QStringList args;
        QString named;
    } commands[] = {
        {{QStringLiteral("convert"), QStringLiteral("in.kcf"), QStringLiteral("pipe.kcf")},
         QStringLiteral("pipe.kcf")},
        {{QStringLiteral("sample"), QStringLiteral("pipe.kcf")}, QStringLiteral("pipe.kcf")},
        {{QStringLiteral("-openfile:in.kcf"), QStringLiteral("-savefile:pipe.kcf"),
          QStringLiteral("-close")},
         resolved},
        // Refused before the modem is even looked for.
        {{QStringLiteral("modem"), QStringLiteral("read"), QStringLiteral("pipe.kcf")},
         QStringLiteral("pipe.kcf")},
    };
    // Each run must exit with 1 and name the pipe in its refusal. It must not report the pipe as
    // written, and it must leave the pipe in place rather than replacing it with a regular file.
    for (const auto& [args, named] : commands) {
        const CliResult r = cli(args, noModem);
        EXPECT_EQ(r.exitCode, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(refusal.arg(named))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("pipe.kcf"))) << r.out.toStdString();
        EXPECT_FALSE(QFileInfo(path(QStringLiteral("pipe.kcf"))).isFile());
    }
}

TEST_F(CliTest, ContainerPasswordCanBeReplacedAndIsNeverShown)
{
    const QString password = QStringLiteral("site-7781");
    ProgramDefaults site;
    site.containerPassword = password;
    Configuration config(site);
    // Saved under a site password, so the shipped password can no longer open it and info fails
    // with status 1.
    saveToFile(config, path(QStringLiteral("site.kcf")));

    const CliResult shipped = cli({QStringLiteral("info"), QStringLiteral("site.kcf")});
    EXPECT_EQ(shipped.exitCode, 1);

    QProcessEnvironment env;
    // The environment variable alone is enough to open the file.
    env.insert(QStringLiteral("TELMARA_CONTAINER_PASSWORD"), password);
    const CliResult byEnv = cli({QStringLiteral("info"), QStringLiteral("site.kcf")}, env);
    EXPECT_EQ(byEnv.exitCode, 0) << byEnv.err.toStdString();

    // The option wins over the environment, in both spellings.
    env.insert(QStringLiteral("TELMARA_CONTAINER_PASSWORD"), QStringLiteral("wrong"));
    for (const QStringList& args :
         {QStringList{QStringLiteral("--container-password"), password, QStringLiteral("info"),
                      QStringLiteral("site.kcf")},
          QStringList{QStringLiteral("info"), QStringLiteral("site.kcf"),
                      QStringLiteral("--container-password=") + password}}) {
        const CliResult r = cli(args, env);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(password) || r.err.contains(password));
    }
    // Without the option the wrong environment password is used and the run fails. The error text
    // must not echo that value.
    const CliResult wrong =
        cli({QStringLiteral("convert"), QStringLiteral("site.kcf"), QStringLiteral("x.xml")}, env);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("wrong")));
    // The option with no value after it is a usage error.
    EXPECT_EQ(cli({QStringLiteral("info"), QStringLiteral("--container-password")}).exitCode, 2);
}

TEST_F(CliTest, SwitchesConvertAndReportEveryFailure)
{
    Sample sample;
    saveToFile(sample.config, path(QStringLiteral("in.kcf")));
    // Two switch spellings are mixed: a dash with a colon, and an upper-case slash form with an
    // equals sign. The save after -close must not run.
    const CliResult ok =
        cli({QStringLiteral("-openfile:in.kcf"), QStringLiteral("/SAVEFILE=out.xml"),
             QStringLiteral("-close"), QStringLiteral("-savefile:after-close.xml")});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    // Reading the written XML back must give Sample's two subscribers.
    EXPECT_EQ(openFromFile(path(QStringLiteral("out.xml")))->recipients().subscribers().size(), 2u);
    EXPECT_TRUE(readFile(QStringLiteral("after-close.xml")).isEmpty());

    // A save after a failed open would write some other configuration in place of the file
    // it was asked to convert: it is passed over and said so, and the run fails.
    writeFile(QStringLiteral("bad.kcf"), "junk");
    // The first save follows a failed open and must be skipped with its own message. The later
    // open and save still run, but the run as a whole ends with status 1.
    const CliResult bad =
        cli({QStringLiteral("-openfile:bad.kcf"), QStringLiteral("-savefile:never.xml"),
             QStringLiteral("-openfile:in.kcf"), QStringLiteral("-savefile:later.xml"),
             QStringLiteral("-close")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("telmara-cli: ")) &&
                bad.err.contains(QStringLiteral("Not a zip archive")))
        << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral(
        "telmara-cli: \"never.xml\" was not written because \"bad.kcf\" could not be opened.\n")))
        << bad.err.toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("never.xml")).isEmpty());
    EXPECT_FALSE(readFile(QStringLiteral("later.xml")).isEmpty());

    // A lone existing file name is opened like -openfile. A missing one is a usage error (status
    // 2), while an existing unreadable one fails with status 1.
    const CliResult lone = cli({path(QStringLiteral("in.kcf"))});
    EXPECT_EQ(lone.exitCode, 0) << lone.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("no-such-file.kcf")}).exitCode, 2);
    const CliResult badLone = cli({path(QStringLiteral("bad.kcf"))});
    EXPECT_EQ(badLone.exitCode, 1);
    EXPECT_TRUE(badLone.err.contains(QStringLiteral("Not a zip archive")));
}

TEST_F(CliTest, CheckReportsReferencesDuplicateIdsAndUnsavableChannels)
{
    Sample clean;
    saveToFile(clean.config, path(QStringLiteral("clean.xml")));
    const CliResult ok = cli({QStringLiteral("check"), QStringLiteral("clean.xml")});
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("clean.xml: no problems found\n"));

    Sample sample;
    sample.addBrokenReferences();
    saveToFile(sample.config, path(QStringLiteral("refs.kcf")));
    // The damaged copy gives Tank's Level the UniqueId of Pump's Level, which makes a duplicate
    // id. The ASSERT makes sure that replacement has a match to act on.
    QString xml = QString::fromUtf8(saveSettingsDocument(sample.config, true, false).bytes);
    const QString tankId = QStringLiteral("UniqueId=\"%1\"").arg(sample.tankLevel->UniqueId);
    ASSERT_TRUE(xml.contains(tankId));
    xml.replace(tankId, QStringLiteral("UniqueId=\"%1\"").arg(sample.pumpLevel->UniqueId));
    // Every PortRole attribute becomes 255, which the check must report as a channel that cannot
    // be saved.
    xml.replace(QRegularExpression(QStringLiteral("PortRole=\"\\d+\"")),
                QStringLiteral("PortRole=\"255\""));
    writeFile(QStringLiteral("damaged.xml"), xml.toUtf8());

    const CliResult refs = cli({QStringLiteral("check"), QStringLiteral("refs.kcf")});
    EXPECT_EQ(refs.exitCode, 3) << refs.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, leaving two problem lines and
    // the summary.
    const QStringList lines = refs.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << refs.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("reference: ")));
    // Action 1 is the set-variable action. Its report names "[Pump.Levl]" from the value
    // expression, and the path before "->Pump" is not pinned.
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("->Pump->Values->Level: action 1: \"[Pump.Levl]\" names no existing tag")))
        << lines[0].toStdString();
    // Action 2 names the missing task "[Day]"; Tank's "[night]" must not appear.
    EXPECT_TRUE(
        lines[1].endsWith(QStringLiteral("->Level: action 2: \"[Day]\" names no existing tag")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("refs.kcf: 2 problems found"));

    const CliResult damaged = cli({QStringLiteral("check"), QStringLiteral("damaged.xml")});
    EXPECT_EQ(damaged.exitCode, 3) << damaged.err.toStdString();
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("duplicate id: ")))
        << damaged.out.toStdString();
    EXPECT_TRUE(damaged.out.contains(
        QStringLiteral("id %1 was already taken").arg(sample.pumpLevel->UniqueId)));
    EXPECT_TRUE(damaged.out.contains(
        QStringLiteral(": cannot be saved: Incorrect type of communication channel")))
        << damaged.out.toStdString();
}

// A document may hold a channel whose port cannot run its protocol (an older program let a
// Modbus TCP channel move to a serial port): the check names it, and so does a save.
TEST_F(CliTest, CheckNamesAChannelWhosePortCannotCarryItsProtocol)
{
    Sample sample;
    QString xml = QString::fromUtf8(saveSettingsDocument(sample.config, true, false).bytes);
    const QRegularExpression rtuMaster(QStringLiteral("protocol=\"1\""));
    ASSERT_TRUE(xml.contains(rtuMaster));
    // The replaced length of 12 is exactly the length of the matched text, so only the first
    // protocol attribute becomes 2. The expected message then says the RS485 port does not carry
    // that protocol.
    xml.replace(xml.indexOf(rtuMaster), 12, QStringLiteral("protocol=\"2\""));
    writeFile(QStringLiteral("moved.xml"), xml.toUtf8());

    const QString problem = QStringLiteral(
        "The port \"RS485\" of \"Communication channel RS485\" does not carry the protocol "
        "\"Modbus TCP master\"");
    const CliResult check = cli({QStringLiteral("check"), QStringLiteral("moved.xml")});
    EXPECT_EQ(check.exitCode, 3) << check.err.toStdString();
    EXPECT_EQ(check.out, QStringLiteral("channel: Communication channel RS485: cannot be saved: ") +
                             problem + QStringLiteral("\nmoved.xml: 1 problem found\n"));

    const CliResult convert =
        cli({QStringLiteral("convert"), QStringLiteral("moved.xml"), QStringLiteral("out.kcf")});
    // Saving the same document through convert must fail with the same problem text after "Error
    // saving settings ".
    EXPECT_NE(convert.exitCode, 0);
    EXPECT_TRUE(convert.err.contains(QStringLiteral("Error saving settings ") + problem))
        << convert.err.toStdString();
}

TEST_F(CliTest, UsageErrorsAndTheNewConfiguration)
{
    // A missing output file, a missing file and one file too many are each a usage error that
    // prints the usage line.
    for (const QStringList& args :
         {QStringList{QStringLiteral("convert"), QStringLiteral("only-one.kcf")},
          QStringList{QStringLiteral("info")},
          QStringList{QStringLiteral("check"), QStringLiteral("a"), QStringLiteral("b")}}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Usage: telmara-cli ")));
    }
    const CliResult fresh = cli({QStringLiteral("new")});
    EXPECT_EQ(fresh.exitCode, 0);
    EXPECT_TRUE(fresh.out.startsWith(QStringLiteral("New configuration\n")));
    // Running with no arguments must print the same as "new".
    EXPECT_EQ(cli({}).out, fresh.out);
}

TEST_F(CliTest, SavedClockFieldsComeFromTheZoneListBesideTheProgram)
{
    // The tests run with TZ=UTC: a new configuration names the UTC zone, which has no
    // daylight saving, so both month fields are -1 in the saved document.
    const CliResult saved = cli({QStringLiteral("-savefile:n.xml"), QStringLiteral("-close")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // Reads back the XML that the switches saved, where the time zone fields are checked.
    const QByteArray xml = readFile(QStringLiteral("n.xml"));
    EXPECT_TRUE(xml.contains("TimeZoneSelectedStandard=\"Coordinated Universal Time\""));
    EXPECT_TRUE(xml.contains("TimeZoneStartMonth=\"-1\""));
    EXPECT_TRUE(xml.contains("TimeZoneEndMonth=\"-1\""));
}

TEST_F(CliTest, SampleWritesAConfigurationThatChecksClean)
{
    // 4 devices with 10 values each, so info must report 40 values and check must find nothing.
    const CliResult made = cli({QStringLiteral("sample"), QStringLiteral("s.kcf"),
                                QStringLiteral("4"), QStringLiteral("10")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const CliResult info = cli({QStringLiteral("info"), QStringLiteral("s.kcf")});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("devices: 4\nvalues: 40\n")))
        << info.out.toStdString();
    const CliResult check = cli({QStringLiteral("check"), QStringLiteral("s.kcf")});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();

    // A missing output name and zero devices are both usage errors.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("sample")},
          QStringList{QStringLiteral("sample"), QStringLiteral("x.kcf"), QStringLiteral("0")}}) {
        EXPECT_EQ(cli(bad).exitCode, 2) << bad.join(u' ').toStdString();
    }
}

// "COMMAND --help" (or -h, anywhere after the command) shows that command's usage and
// succeeds, running nothing: no file is written, no modem is looked for.
TEST_F(CliTest, EveryCommandShowsItsUsageOnHelp)
{
    struct HelpCase {
        QStringList args;
        const char* shows;  // a line of the command's own usage
    };
    // Help is taken anywhere after the command, even after positional arguments. Subcommands such
    // as "csv export" and "modem read" show their own usage line.
    const HelpCase cases[] = {
        {{"new", "--help"}, "  new "},
        {{"convert", "-h"}, "  convert IN OUT "},
        {{"convert", "in.kcf", "out.xml", "--help"}, "  convert IN OUT "},
        {{"info", "--help"}, "  info FILE "},
        {{"check", "-h"}, "  check FILE "},
        {{"sample", "--help"}, "  sample OUT [DEVICES [VALUES]]"},
        {{"sample", "-h", "4"}, "  sample OUT [DEVICES [VALUES]]"},
        {{"diff", "--help"}, "  diff A B "},
        {{"csv", "--help"}, "  csv import FILE NODE-PATH IN.csv [OUT]"},
        {{"csv", "export", "-h"}, "  csv export FILE NODE-PATH OUT.csv"},
        {{"modem", "--help"}, "  modem networks [--pin N] [--network CODE]"},
        {{"modem", "read", "out.kcf", "-h"}, "  modem read OUT [--password P]"},
        {{"modem", "web", "--help"}, "  modem web "},
    };
    for (const HelpCase& c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.err.toStdString();
        // Each usage text begins with the program name, the global password option and then the
        // command word from the first argument.
        EXPECT_TRUE(r.out.startsWith(
            QStringLiteral("Usage: telmara-cli [--container-password PASSWORD] %1 ")
                .arg(c.args[0])))
            << what << "\n"
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.shows))) << what;
        EXPECT_TRUE(r.out.contains(QStringLiteral("Exit status: 0 done"))) << what;
        EXPECT_TRUE(r.err.isEmpty()) << what << "\n" << r.err.toStdString();
    }
    // The fixture's folder holding no files shows that no help run wrote anything.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    // The whole list stays with the program's own --help.
    const CliResult all = cli({QStringLiteral("--help")});
    EXPECT_EQ(all.exitCode, 0);
    // The program-wide help lists all eight commands, each on a line indented by two spaces.
    for (const char* command :
         {"new", "convert", "info", "check", "sample", "diff", "csv", "modem"})
        EXPECT_TRUE(all.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))))
            << command;
}

TEST_F(CliTest, CheckNamesCommandsWhoseValuesDoNotFitTheirType)
{
    Sample sample;
    TreeNode* pump = nullptr;
    // Finds Pump among the devices of the first channel by caption.
    for (const auto& device : sample.config.fCommChannels->firstChild()->children())
        if (device->caption() == QStringLiteral("Pump")) pump = device.get();
    ASSERT_NE(pump, nullptr);
    auto& speed =
        *addNamed(addCommand(sample.config, pump), QStringLiteral("Speed"))->dataAs<TCommandRec>();
    speed.ValueType = 2;  // SmallInt
    speed.ValsCount = 2;
    // 1000 fits SmallInt, but 40000 is above 32767. So exactly one problem is expected, reported
    // as value 2 at address 1: values are counted from 1 and addresses from 0, as the expected
    // text shows.
    speed.Values = {std::int64_t{1000}, std::int64_t{40000}};
    saveToFile(sample.config, path(QStringLiteral("speed.kcf")));

    const CliResult r = cli({QStringLiteral("check"), QStringLiteral("speed.kcf")});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("command value: ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "->Pump->Commands->Speed: value 2 (address 1) is 40000, outside SmallInt -32768..32767")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("speed.kcf: 1 problem found"));
}
