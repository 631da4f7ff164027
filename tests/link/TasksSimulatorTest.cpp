// The modem tasks end to end: real serial ports on the simulator's pseudo-terminals, port
// discovery through the listed-ports file, OBEX, the restart and its waits, time scaled down.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../support/SimulatedModem.h"
#include "RecordingLinkHost.h"
#include "link/LinkClock.h"
#include "link/QtSerialChannel.h"
#include "link/tasks/ModemTools.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"

namespace telmara {
namespace {

const QString kStoreFailed = QStringLiteral(
    "Error:Could not store settings file in the modem. Please restart modem and software and "
    "try again.");
const QString kWrongCancel = QStringLiteral(
    "Error:To read/write the configuration, you must specify the correct device password");

struct Outcome {
    JobResult result = JobResult::NotSet;
    TModemModel model = TModemModel::TNone;
    QString fwVersion;
    NetworkSearchResult networks;
    QString atPort;  // the AT port the task held at its end
};

class TasksWithSimulator : public testing::Test {
protected:
    void SetUp() override
    {
        // The tasks make their temporary files in a folder of this test's own, so only what
        // they create and leave can show up in the comparison below.
        ASSERT_TRUE(taskTempFolder.isValid());
        savedTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(taskTempFolder.path()));
        ASSERT_EQ(QDir::tempPath(), QDir::cleanPath(taskTempFolder.path()));
        tempFilesBefore = programTempFiles();
    }
    void TearDown() override
    {
        modem.stop();
        EXPECT_EQ(programTempFiles(), tempFilesBefore) << "a temporary file was left behind";
        qputenv("TMPDIR", savedTmpDir);
    }

    Outcome run(const TaskRequest& request, QList<std::optional<QString>> answers = {})
    {
        host = RecordingLinkHost();
        host.answers = std::move(answers);
        SteadyLinkClock clock;
        ModemSession session(host, clock, SimulatedModem::timing());
        if (request.task == TTsk::tskWriteSettings) session.resultList = QStringList();
        const TaskTools tools =
            makeModemTools(session, systemModemSetup(modem.portsFile(), {}, ProgramDefaults{}));
        Outcome outcome;
        outcome.networks = runTask(session, request, tools);
        outcome.result = session.jobResult;
        outcome.model = session.model();
        outcome.fwVersion = session.fwVersion();
        if (session.atPort()) outcome.atPort = session.atPort()->systemName();
        return outcome;
    }

    // A configuration for `model` guarded by `password`, as the transfer file the write sends.
    TaskRequest writeRequest(TModemModel model, const QString& password)
    {
        Configuration config;
        config.systemSettings()->ModemModel = model;
        config.systemSettings()->DevicePwd = password;
        TaskRequest request;
        request.task = TTsk::tskWriteSettings;
        request.settingsFileName = modem.scratch(QStringLiteral("outgoing.dat"));
        request.writingSettingsVersion =
            SaveSettingsFile(config, request.settingsFileName, false, false);
        request.writingModel = model;
        return request;
    }

    TaskRequest readRequest()
    {
        TaskRequest request;
        request.task = TTsk::tskReadSettings;
        request.settingsFileName = modem.scratch(QStringLiteral("received.dat"));
        return request;
    }

    QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir taskTempFolder;  // made in the process's own folder before TMPDIR moves
    QByteArray savedTmpDir;
    SimulatedModem modem;
    RecordingLinkHost host;
    QStringList tempFilesBefore;
};

TEST_F(TasksWithSimulator, ConnectIdentifiesEachSupportedModel)
{
    struct Case {
        const char* model;
        JobResult result;
        TModemModel identified;
    };
    const QList<Case> cases = {
        {"KA50-ZEL", JobResult::Ok, TModemModel::TModem_KA50_ZEL},
        {"PX1-ZEL", JobResult::Ok, TModemModel::TModem_PX1_ZEL},
        {"PX2-ZEL", JobResult::Ok, TModemModel::TModem_PX2_ZEL},
        {"GH-R-ZEL", JobResult::Cancel, TModemModel::TNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(modem.start({QStringLiteral("--model"), QString::fromLatin1(c.model)}));
        const Outcome outcome = run({});
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.model, c.identified);
        EXPECT_TRUE(host.errors.isEmpty());
        modem.stop();
    }
    // No modem at all: the task fails quietly.
    EXPECT_EQ(run({}).result, JobResult::Cancel);
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(TasksWithSimulator, WriteRestartsTheModemAndReadBringsTheFileBackBehindItsPassword)
{
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23")}));
    const TaskRequest write = writeRequest(TModemModel::TModem_KA50_ZEL, QStringLiteral("pw"));
    EXPECT_EQ(run(write).result, JobResult::Ok);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.value(0).toStdString();
    EXPECT_TRUE(host.labels.contains(QStringLiteral("Restarting the modem ...")));
    EXPECT_EQ(modem.storedSettings(), fileBytes(write.settingsFileName));

    EXPECT_EQ(run(readRequest(), {QStringLiteral("PW"), QStringLiteral("pw")}).result,
              JobResult::Ok);
    EXPECT_EQ(host.prompts.size(), 2);
    EXPECT_EQ(fileBytes(readRequest().settingsFileName), modem.storedSettings());

    EXPECT_EQ(run(readRequest(), {std::nullopt}).result, JobResult::NotSet);
    EXPECT_TRUE(host.errors.isEmpty());
    run(readRequest(), {QStringLiteral("x"), std::nullopt});
    EXPECT_EQ(host.errors, QList<QString>{kWrongCancel});

    // Cancelling the prompt of a write leaves the modem's settings as they were.
    const QByteArray before = modem.storedSettings();
    EXPECT_EQ(run(writeRequest(TModemModel::TNone, {}), {std::nullopt}).result, JobResult::NotSet);
    EXPECT_EQ(modem.storedSettings(), before);
}

TEST_F(TasksWithSimulator, WritesTheModemRefusesChangeNothing)
{
    ASSERT_TRUE(modem.start());  // firmware 1.1.20: older than today's settings format needs
    run(writeRequest(TModemModel::TNone, {}));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral(
        "Error:Configuration being uploaded needs firmware version not lower than 1.1.23.")));
    run(writeRequest(TModemModel::TModem_PX1_ZEL, {}));
    EXPECT_EQ(host.errors, QList<QString>{QStringLiteral(
                               "Error:The modem model in the configuration being written differs "
                               "from the connected one.")});
    EXPECT_FALSE(QFile::exists(modem.storedSettingsPath()));

    // A modem without a settings file has nothing to read.
    run(readRequest());
    EXPECT_EQ(host.errors, QList<QString>{QStringLiteral(
                               "Error:The modem does not have the current settings. (Or a read "
                               "error)")});
}

TEST_F(TasksWithSimulator, FaultsEndInTheirMessageAndLeaveTheModemUsable)
{
    struct Case {
        const char* fault;
        QString error;
    };
    const QList<Case> cases = {
        {"lost-delete", kStoreFailed},
        {"no-return", QStringLiteral("Connection error: Error: modem not found after reboot")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Configuration old;
        old.systemSettings()->DevicePwd.clear();
        ASSERT_TRUE(modem.store(saveSettingsDocument(old, false, false).bytes));
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23"),
                                 QStringLiteral("--fault"), QString::fromLatin1(c.fault)}));
        run(writeRequest(TModemModel::TNone, {}));
        ASSERT_EQ(host.errors.size(), 1);
        EXPECT_EQ(host.errors[0].toStdString(), c.error.toStdString());
        if (QLatin1String(c.fault) != QLatin1String("no-return")) {
            // Back in command mode: the next task finds and identifies it.
            EXPECT_EQ(run({}).result, JobResult::Ok);
        }
        modem.stop();
    }
}

// The modem's ports vanish in the middle of the file transfer (GET while reading, and while
// learning the password before a write; PUT of a write whose modem has no settings file):
// the task names the port and says what happened instead of the system's words for a
// missing device, and the modem is found again once it is back.
TEST_F(TasksWithSimulator, ModemUnpluggedMidTransferEndsWithTheLostConnection)
{
    Configuration old;
    old.systemSettings()->DevicePwd.clear();
    const QByteArray stored = saveSettingsDocument(old, false, false).bytes;
    struct Case {
        const char* name;
        bool storedFile;
        bool write;
    };
    for (const Case& c : {Case{"read", true, false}, Case{"write, password check", true, true},
                          Case{"write, sending", false, true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(modem.storedSettingsPath());
        if (c.storedFile) {
            ASSERT_TRUE(modem.store(stored));
        }
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23"),
                                 QStringLiteral("--fault"), QStringLiteral("unplug-mid")}));
        const Outcome outcome = run(c.write ? writeRequest(TModemModel::TNone, {}) : readRequest());
        ASSERT_FALSE(outcome.atPort.isEmpty());
        ASSERT_EQ(host.errors.size(), 1);
        EXPECT_EQ(host.errors[0].toStdString(),
                  (QStringLiteral("Error:") + connectionLostMessage(outcome.atPort)).toStdString());
        EXPECT_NE(outcome.result, JobResult::Ok);

        // Once its ports are back, the next task finds and identifies the modem.
        ASSERT_TRUE(modem.waitForPorts());
        EXPECT_EQ(run({}).result, JobResult::Ok);
        modem.stop();
    }
}

TEST_F(TasksWithSimulator, NetworkSearchWithThePin)
{
    ASSERT_TRUE(
        modem.start({QStringLiteral("--pin"), QStringLiteral("1234"), QStringLiteral("--networks"),
                     QStringLiteral("Alpha=25001,Beta=25002,Beta=25002")}));
    TaskRequest request;
    request.task = TTsk::tskGetOperators;
    request.pin = "1234";
    request.selectedOperator = QStringLiteral("25002");
    const Outcome found = run(request);
    ASSERT_EQ(found.result, JobResult::Ok);
    const QList<NetworkEntry> expected = {{QStringLiteral("Alpha (Active) = 25001"), 25001},
                                          {QStringLiteral("Beta = 25002"), 25002}};
    EXPECT_EQ(found.networks.networks, expected);
    EXPECT_EQ(found.networks.currentOperatorIndex, 1);

    // The SIM is unlocked now; a fresh one refuses a wrong PIN.
    modem.stop();
    ASSERT_TRUE(modem.start({QStringLiteral("--pin"), QStringLiteral("1234")}));
    request.pin = "1111";
    EXPECT_EQ(run(request).result, JobResult::Cancel);
    EXPECT_TRUE(host.errors.isEmpty());
}

}  // namespace
}  // namespace telmara
