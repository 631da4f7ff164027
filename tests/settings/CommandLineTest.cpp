/*
 * Tests command-line processing by running parameter lists against a host that logs each callback
 * as one text line and comparing that log with the expected steps. `run` builds a fresh
 * `RecordingHost` for each call, so no steps carry over between runs, and it can also return the
 * `CommandLineOutcome`. The cases cover switch parsing, running in order and stopping at close,
 * opening a lone existing file, reporting saves that follow a failed open, `commandLineCloses`,
 * and turning relative names into absolute ones. `WorkingFolder` changes the process-wide current
 * folder, and `shortened` reads that same folder, so expected names only match while the right
 * folder is current.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "settings/CommandLine.h"

using namespace telmara;

namespace {

// Records the steps in one line each: "open <path>", "save <path>", "close", "skipped
// <message>", a path in the working folder by its name within it. Opening or saving a name
// that contains "bad" fails.
class RecordingHost : public CommandLineHost {
public:
    // Every open that comes from the command line is expected to ask for quiet mode. Names
    // containing "bad" fail, which drives the failure cases below.
    bool openFile(const QString& path, bool quiet) override
    {
        steps << QStringLiteral("open ") + shortened(path);
        EXPECT_TRUE(quiet);
        return !path.contains(QLatin1String("bad"));
    }
    // Uses the same failure rule as `openFile`: a name containing "bad" makes the save fail.
    bool saveFile(const QString& path) override
    {
        steps << QStringLiteral("save ") + shortened(path);
        return !path.contains(QLatin1String("bad"));
    }
    void close() override { steps << QStringLiteral("close"); }
    void reportSkipped(const QString& message) override
    {
        steps << QStringLiteral("skipped ") + message;
    }

    QStringList steps;
    // When false, steps keep the full absolute path, so an expected step can include the working
    // folder itself.
    bool shorten = true;

private:
    // Every name reaches the host absolute.
    QString shortened(const QString& path) const
    {
        // Fails the test, but keeps going, if the host is ever given a relative name.
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
        const QString folder = QDir::currentPath() + QLatin1Char('/');
        // Example: with the current folder at /tmp/x, "/tmp/x/a.kcf" is recorded as "a.kcf", while
        // "/elsewhere/c.kcf" is kept whole because it lacks the prefix.
        return shorten && path.startsWith(folder) ? path.mid(folder.size()) : path;
    }
};

// Makes `folder` the working folder for its lifetime.
class WorkingFolder {
public:
    // The old folder is captured before `setCurrent` runs so the destructor can put it back.
    // Copying is deleted so the restore happens exactly once.
    explicit WorkingFolder(const QString& folder) : previous_(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString previous_;
};

QStringList run(const QStringList& parameters, CommandLineOutcome* outcome = nullptr)
{
    RecordingHost host;
    const CommandLineOutcome o = ProcessCommandLine(parameters, host);
    // The outcome is optional; passing null keeps only the steps.
    if (outcome) *outcome = o;
    return host.steps;
}

}  // namespace

TEST(CommandLine, SwitchSyntax)
{
    const struct {
        const char* parameter;
        const char* name;  // null: not a switch
        const char* value;
    } cases[] = {
        {"-openfile:a.kcf", "openfile", "a.kcf"},
        {"/SaveFile=b.xml", "SaveFile", "b.xml"},
        {"-openfile:C:\\dir\\c.kcf", "openfile", "C:\\dir\\c.kcf"},  // split at the first ":"
        {"-savefile=x=y", "savefile", "x=y"},
        {"-close", "close", ""},
        {"-openfile:", nullptr, nullptr},  // a separator needs a value
        {"-", nullptr, nullptr},
        {"-:value", nullptr, nullptr},
        {"openfile:a.kcf", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLineSwitch(QString::fromUtf8(c.parameter));
        // ASSERT stops at the first case whose switch-or-not result is wrong. Non-switches have no
        // name or value to compare, so the loop moves on to the next case.
        ASSERT_EQ(parsed.has_value(), c.name != nullptr) << c.parameter;
        if (!parsed) continue;
        EXPECT_EQ(parsed->name, QString::fromUtf8(c.name)) << c.parameter;
        EXPECT_EQ(parsed->value, QString::fromUtf8(c.value)) << c.parameter;
    }
}

TEST(CommandLine, RunsSwitchesInOrderAndStopsAtClose)
{
    CommandLineOutcome outcome;
    // The mixed-case names and the "/" prefix show that matching ignores case and accepts both
    // prefixes. The save listed after "-Close" never reaches the host.
    EXPECT_EQ(run({QStringLiteral("-OPENFILE:in.kcf"), QStringLiteral("/savefile=out.xml"),
                   QStringLiteral("-Close"), QStringLiteral("-savefile:late.kcf")},
                  &outcome),
              (QStringList{QStringLiteral("open in.kcf"), QStringLiteral("save out.xml"),
                           QStringLiteral("close")}));
    EXPECT_TRUE(outcome.close);
    EXPECT_FALSE(outcome.failed);

    // Unknown switches and switches without their value are passed over.
    EXPECT_EQ(run({QStringLiteral("-verbose"), QStringLiteral("-openfile"),
                   QStringLiteral("-savefile:x.kcf")},
                  &outcome),
              QStringList{QStringLiteral("save x.kcf")});
    // `outcome` is overwritten by this second run, so these flags describe only the second
    // parameter list.
    EXPECT_FALSE(outcome.close);
    EXPECT_FALSE(outcome.failed);
}

TEST(CommandLine, LoneExistingFileIsOpened)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // An absolute path also parses as a "/" switch with an unknown name.
    EXPECT_EQ(run({file.fileName()}), QStringList{QStringLiteral("open ") + file.fileName()});
    EXPECT_TRUE(run({file.fileName() + QStringLiteral(".absent")}).isEmpty());
    // Only when it is the only parameter.
    EXPECT_EQ(run({file.fileName(), QStringLiteral("-close")}),
              QStringList{QStringLiteral("close")});
}

TEST(CommandLine, ASaveAfterAFailedOpenIsReportedAndTheRunFails)
{
    // %1 is the file that was not written and %2 is the file whose open failed.
    const QString skipped =
        QStringLiteral("skipped \"%1\" was not written because \"%2\" could not be opened.");
    const struct {
        QStringList parameters;
        QStringList steps;
        bool failed;
    } cases[] = {
        {{"-openfile:bad.kcf", "-savefile:out.xml", "-close"},
         {"open bad.kcf", skipped.arg("out.xml", "bad.kcf"), "close"},
         true},
        // The configuration in memory is still the first file's, not the one that failed.
        {{"-openfile:a.kcf", "-openfile:bad.kcf", "-savefile:out.xml"},
         {"open a.kcf", "open bad.kcf", skipped.arg("out.xml", "bad.kcf")},
         true},
        // A later open that works is saved again; the run still reports the failure.
        {{"-openfile:bad.kcf", "-openfile:b.kcf", "-savefile:out.xml", "-close"},
         {"open bad.kcf", "open b.kcf", "save out.xml", "close"},
         true},
        {{"-savefile:bad.xml", "-savefile:next.xml", "-close"},
         {"save bad.xml", "save next.xml", "close"},
         true},
        {{"-openfile:a.kcf", "-savefile:out.xml", "-close"},
         {"open a.kcf", "save out.xml", "close"},
         false},
    };
    // Each case gets a fresh outcome, so one case's failure flag cannot leak into the next.
    for (const auto& c : cases) {
        CommandLineOutcome outcome;
        EXPECT_EQ(run(c.parameters, &outcome), c.steps) << c.parameters.join(u' ').toStdString();
        EXPECT_EQ(outcome.failed, c.failed) << c.parameters.join(u' ').toStdString();
    }
}

TEST(CommandLine, ClosesWhenAnyParameterIsTheCloseSwitch)
{
    // Only a parameter whose switch name is exactly "close" counts, in any case and with either
    // prefix. A "close" value, a bare word, and "-closed" do not count, and an empty list does not
    // close.
    EXPECT_TRUE(commandLineCloses({QStringLiteral("-openfile:a.kcf"), QStringLiteral("/CLOSE")}));
    EXPECT_FALSE(commandLineCloses({QStringLiteral("-openfile:close"), QStringLiteral("close"),
                                    QStringLiteral("-closed")}));
    EXPECT_FALSE(commandLineCloses({}));
}

TEST(CommandLine, RelativeNamesMeanFilesOfTheWorkingFolderAtStartUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The lone parameter case needs a real file on disk, because a lone name is only opened when
    // the file exists.
    QFile lone(dir.filePath(QStringLiteral("lone.kcf")));
    ASSERT_TRUE(lone.open(QIODevice::WriteOnly));
    lone.close();
    const struct {
        QStringList parameters;
        QString step;  // %1: the working folder
    } cases[] = {
        {{QStringLiteral("-openfile:a.kcf")}, QStringLiteral("open %1/a.kcf")},
        {{QStringLiteral("-savefile=sub/../out.xml")}, QStringLiteral("save %1/out.xml")},
        {{QStringLiteral("-openfile:sub/b.kcf")}, QStringLiteral("open %1/sub/b.kcf")},
        {{QStringLiteral("lone.kcf")}, QStringLiteral("open %1/lone.kcf")},
        // An absolute name stays as it is.
        {{QStringLiteral("-savefile:/elsewhere/c.kcf")}, QStringLiteral("save /elsewhere/c.kcf")},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so each case starts with the temporary folder current and the
        // old folder is restored after each case.
        const WorkingFolder started(dir.path());
        RecordingHost host;
        // Full paths are kept so the step shows the resolved absolute name, for example
        // "sub/../out.xml" arriving as "<folder>/out.xml".
        host.shorten = false;
        ProcessCommandLine(c.parameters, host);
        // %1 is filled with the current path read while the temporary folder is current, matching
        // what the host was given.
        EXPECT_EQ(host.steps,
                  QStringList{QString(c.step).replace(QLatin1String("%1"), QDir::currentPath())})
            << c.parameters.join(u' ').toStdString();
    }
}
