// The desktop program's start-up switches run as a script runs them, with no one at the
// screen: they end by themselves, report on standard error and tell through the exit status
// whether everything was done.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct RunResult {
    int exitCode = -1;
    QString err;
};

class GuiSwitches : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    RunResult run(const QStringList& args) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Settings, temporary files and the listed ports stay in this test's own folder.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "TMPDIR"})
            env.insert(QString::fromLatin1(name), dir_.path());
        env.insert(QStringLiteral("TELMARA_PORTS_FILE"), path("no-ports"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(TELMARA_GUI_PATH), args);
        // No time limit of our own: a program that waits for an answer runs into the test's
        // time-out.
        process.waitForFinished(-1);
        RunResult result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(GuiSwitches, FailuresEndTheRunOnStandardErrorWithAFailureStatus)
{
    QFile bad(path("bad.kcf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("junk");
    bad.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.xml")).constData(), 0600), 0);

    const struct {
        QStringList args;
        QStringList messages;
    } cases[] = {
        {{"-openfile:bad.kcf", "-savefile:out.xml", "-close"},
         {"telmara: Cannot open the configuration container: ",
          "telmara: \"out.xml\" was not written because \"bad.kcf\" could not be opened.\n"}},
        // Named as resolved in the working folder.
        {{"-savefile:pipe.xml", "-close"},
         {"telmara: Cannot write \"" + QFileInfo(path("pipe.xml")).canonicalFilePath() +
          "\": it is not a regular file\n"}},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(u' ').toStdString();
        for (const QString& message : c.messages)
            EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("out.xml")));
    EXPECT_FALSE(QFileInfo(path("pipe.xml")).isFile());
}

TEST_F(GuiSwitches, AConversionEndsWithSuccess)
{
    const RunResult saved = run({QStringLiteral("-savefile:new.xml"), QStringLiteral("-close")});
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const RunResult converted =
        run({QStringLiteral("-openfile:new.xml"), QStringLiteral("-savefile:new.kcf"),
             QStringLiteral("-close")});
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    QFile container(path("new.kcf"));
    ASSERT_TRUE(container.open(QIODevice::ReadOnly));
    EXPECT_TRUE(container.readAll().startsWith("PK\x03\x04"));
}
