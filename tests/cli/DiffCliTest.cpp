/*
 * Tests the diff command on two files that SetUp builds: a.kcf, and b.xml made by reading a.kcf
 * back and editing it. Output has one line per difference: "+" for added, "-" for removed and "~"
 * for a changed field, given as old -> new, sorted by node path. The status is 1 when the files
 * differ, 0 when they match whatever their form, 4 when a file cannot be read and 2 for the wrong
 * number of files. Failures print nothing on standard output.
 */
#include "CliFixture.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeDelete.h"
#include "settings/FileCommands.h"

using namespace telmara;

namespace {

TreeNode* named(TreeNode* node, const QString& name)
{
    if (auto* device = node->dataAs<TBasicDevice>()) device->Name = name;
    if (auto* tag = node->dataAs<TDeviceTag>()) tag->Name = name;
    node->setCaption(name);
    return node;
}

// Finds a node by caption through MainTreeChildNodeByName. SetUp relies on it to reach Pump from
// the channels root as well as Level and Pressure from Pump.
TreeNode* child(TreeNode* node, const QString& caption)
{
    return MainTreeChildNodeByName(node, caption);
}

class DiffCli : public CliTest {
protected:
    // a.kcf: device Pump with values Level and Pressure and a subscriber; b.xml: the same
    // file read back with Level's address and action changed, Pressure deleted, Flow added
    // and the subscriber's number changed.
    void SetUp() override
    {
        CliTest::SetUp();
        Configuration a;
        TreeNode* pump = named(addDevice(a, a.fCommChannels->firstChild()), "Pump");
        named(addValue(a, pump), "Level")->dataAs<TValueRec>()->Adress = 10;
        named(addValue(a, pump), "Pressure");
        a.recipients().AppendAbonent(0, "Ann", "+1", true, {}, false, {}, false, true);
        saveToFile(a, path("a.kcf"));

        // b starts as a.kcf after a load, so both sides come through loading and only the edits
        // below differ.
        auto b = openFromFile(path("a.kcf"));
        TreeNode* pumpB = child(b->fCommChannels, "Pump");
        auto* level = child(pumpB, "Level")->dataAs<TValueRec>();
        level->Adress = 11;
        TSchedEventAction& alarm = level->Actions.append();
        alarm.ActionType = TTaskType::tsSendMessageToGroup;
        // The quotes and the newline must come out escaped in the diff line, as the expected text
        // shows.
        alarm.AlarmText = "high \"level\"\n[Level]";
        removeNode(*b, *child(pumpB, "Pressure"));
        named(addValue(*b, child(pumpB, "Level")), "Flow");
        Subscriber ann = b->recipients().subscribers().front();
        ann.Tel = "+2";
        b->recipients().updateSubscriber(ann);
        saveToFile(*b, path("b.xml"));
    }
};

TEST_F(DiffCli, ListsAddedRemovedAndChangedFieldsSortedByPath)
{
    const CliResult r = cli({"diff", path("a.kcf"), path("b.xml")});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QString values = "Communication channels->Communication channel RS485->Pump->Values->";
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Flow's addition sorts before Level's changes. The new action's fields show (none) for the
    // old value, and actions are counted from 1.
    const QStringList expected = {
        "+ " + values + "Flow",
        "~ " + values + "Level: Adress: \"10\" -> \"11\"",
        "~ " + values + "Level: Actions[1].UseCondition: (none) -> \"0\"",
    };
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 3), expected);
    EXPECT_TRUE(lines.contains("~ " + values +
                               "Level: Actions[1].AlarmText: (none) -> "
                               "\"high \\\"level\\\"\\n[Level]\""));
    EXPECT_TRUE(lines.contains("- " + values + "Pressure"));
    EXPECT_TRUE(lines.contains("~ Recipients->#0: Tel: \"+1\" -> \"+2\""));
    // Sorted by path, and nothing else differs.
    QStringList paths;
    // mid(2) drops the marker and space, and section keeps the text before the first colon. So "~
    // X->Level: Adress: ..." gives the path "X->Level".
    for (const QString& line : lines) paths << line.mid(2).section(u':', 0, 0);
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(paths, sorted);
    for (const QString& p : paths)
        EXPECT_TRUE(p.startsWith(values) || p == "Recipients->#0") << p.toStdString();

    // The other way round, additions become removals.
    const CliResult back = cli({"diff", path("b.xml"), path("a.kcf")});
    EXPECT_EQ(back.exitCode, 1);
    EXPECT_TRUE(back.out.startsWith("- " + values + "Flow\n")) << back.out.toStdString();
}

TEST_F(DiffCli, EqualFilesInAnyFormShowNothing)
{
    // a.xml is a.kcf after a load, so the diff between the two forms must be empty with status 0.
    saveToFile(*openFromFile(path("a.kcf")), path("a.xml"));
    const CliResult r = cli({"diff", path("a.kcf"), path("a.xml")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.out, "");
}

TEST_F(DiffCli, UnreadableFilesAndWrongArgumentsHaveTheirOwnStatus)
{
    writeFile("broken.xml", "<not a configuration");
    struct Case {
        QStringList args;
        int status;
    };
    // A missing or broken file gives status 4, and one file or three files give status 2. Every
    // case prints to standard error only.
    const Case cases[] = {
        {{"diff", path("a.kcf"), path("missing.kcf")}, 4},
        {{"diff", path("broken.xml"), path("a.kcf")}, 4},
        {{"diff", path("a.kcf")}, 2},
        {{"diff", path("a.kcf"), path("a.kcf"), path("a.kcf")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.isEmpty());
    }
}

}  // namespace
