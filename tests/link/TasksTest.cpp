/*
 * Tests the connect, read-settings, write-settings and network-search tasks against fakes instead
 * of a modem. TaskFixture builds TaskTools whose findPorts, fetchSettings and putSettings lambdas
 * read and update the fixture's fields at call time, so a test changes fields such as
 * modemPresent, stored or putError and then runs a task. Results are checked through
 * session.jobResult, fExceptionMode, the recording host's errors, labels and close count, and the
 * counters discoveries and puts. NetworkSearchTest instead lends a ScriptedSerialChannel to the
 * session as its AT port and scripts the expected AT dialogue.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BorrowedChannel.h"
#include "RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/tasks/Tasks.h"
#include "link/testing/ScriptedSerialChannel.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"

namespace telmara {
namespace {

// Gives the bytes of a default configuration saved with `password` as its device password; an
// empty password gives an unguarded file.
QByteArray settingsWithPassword(const QString& password)
{
    Configuration config;
    config.systemSettings()->DevicePwd = password;
    return saveSettingsDocument(config, false, false).bytes;
}

// A modem reached through fakes: discovery identifies it as `model`/`firmware` (or fails),
// the settings file it holds is `stored` (empty: none), and what is written is recorded.
class TaskFixture : public testing::Test {
protected:
    // The lambdas capture `this` and read the fields only when called, so later changes to the
    // fields take effect without rebuilding the tools.
    TaskFixture() { tools = makeTools(); }

    TaskTools makeTools()
    {
        TaskTools made;
        // Discovery is counted first, then throws when discoveryError is set, returns false when
        // no modem is present, and otherwise identifies `session` as `model` with `firmware`.
        made.findPorts = [this] {
            ++discoveries;
            if (discoveryError) throw LinkError(QStringLiteral("no device list"));
            if (!modemPresent) return false;
            session.setIdentification(model, firmware, QStringLiteral("350000000000001"));
            return true;
        };
        // `stored` is written to the local file even when empty, but an empty `stored` returns
        // false, which the read task reports as a modem without a settings file. Progress reports
        // the full size as both current and total.
        made.fetchSettings = [this](const QString& fileName, const ProgressProc& progress) {
            QFile file(fileName);
            if (!file.open(QIODevice::WriteOnly)) return false;
            file.write(stored);
            if (progress) progress(stored.size(), stored.size());
            return !stored.isEmpty();
        };
        // The file is recorded and `puts` counted before putError throws, so a failed put still
        // counts as one attempt.
        made.putSettings = [this](const QString& fileName, const ProgressProc&) {
            QFile file(fileName);
            if (!file.open(QIODevice::ReadOnly)) throw LinkError(file.errorString());
            written = file.readAll();
            ++puts;
            if (putError) throw LinkError(QStringLiteral("Could not store settings file"));
        };
        return made;
    }

    // Every call rewrites the same settings.dat in the temporary directory, so a later call
    // replaces the content of an earlier one.
    QString localFile(const QByteArray& content = {})
    {
        const QString path = dir.filePath(QStringLiteral("settings.dat"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The content "new settings" is what the write test expects to find in `written` after a
    // successful put.
    TaskRequest writeRequest(TModemModel forModel, std::uint16_t version)
    {
        TaskRequest request;
        request.task = TTsk::tskWriteSettings;
        request.settingsFileName = localFile("new settings");
        request.writingModel = forModel;
        request.writingSettingsVersion = version;
        return request;
    }

    QTemporaryDir dir;
    RecordingLinkHost host;
    VirtualClock clock;
    // Declared after host and clock so that both exist when the session is constructed with them.
    ModemSession session{host, clock};
    TaskTools tools;

    bool modemPresent = true;
    bool discoveryError = false;
    bool putError = false;
    // The defaults describe a present modem identified as KA50 with firmware 1.1.20 and no
    // settings file stored.
    TModemModel model = TModemModel::TModem_KA50_ZEL;
    QString firmware = QStringLiteral("1.1.20");
    QByteArray stored;
    QByteArray written;
    int discoveries = 0;
    int puts = 0;
};

using ConnectTaskTest = TaskFixture;

TEST_F(ConnectTaskTest, SucceedsOnlyForAnIdentifiedLinkModel)
{
    // With the defaults the model is identified, so the task succeeds, first shows the opening
    // label and closes the dialog once.
    runConnectTask(session, tools);
    EXPECT_EQ(session.jobResult, JobResult::Ok);
    EXPECT_EQ(host.labels.value(0), QStringLiteral("Opening the port ..."));
    EXPECT_EQ(host.closes, 1);

    // A modem identified as TNone still ends as Cancel.
    model = TModemModel::TNone;
    runConnectTask(session, tools);
    EXPECT_EQ(session.jobResult, JobResult::Cancel);

    // An absent modem ends as Cancel without an error or exception mode.
    modemPresent = false;
    runConnectTask(session, tools);
    EXPECT_EQ(session.jobResult, JobResult::Cancel);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_FALSE(session.fExceptionMode);
}

TEST_F(ConnectTaskTest, AFailingDeviceListIsShownAsAnError)
{
    // A LinkError from discovery is shown with the "Error:" prefix and puts the session into
    // exception mode.
    discoveryError = true;
    runConnectTask(session, tools);
    EXPECT_EQ(session.jobResult, JobResult::Cancel);
    EXPECT_TRUE(session.fExceptionMode);
    EXPECT_EQ(host.errors, QList<QString>{QStringLiteral("Error:no device list")});
}

using ReadTaskTest = TaskFixture;

TEST_F(ReadTaskTest, OutcomesByWhatTheModemHoldsAndTheUserAnswers)
{
    struct Case {
        const char* name;
        QByteArray stored;
        QList<std::optional<QString>> answers;
        JobResult result;
        QString error;
    };
    const QByteArray guarded = settingsWithPassword(QStringLiteral("s3cret"));
    // Cancelling a password prompt ends as NotSet rather than Cancel. An error is shown only after
    // a wrong entry has been followed by a cancel, or when the modem holds no settings file.
    const QList<Case> cases = {
        {"no password", settingsWithPassword({}), {}, JobResult::Ok, {}},
        {"right password", guarded, {QStringLiteral("s3cret")}, JobResult::Ok, {}},
        {"cancel at first prompt", guarded, {std::nullopt}, JobResult::NotSet, {}},
        {"cancel after a wrong entry", guarded, {QStringLiteral("x"), std::nullopt},
         JobResult::NotSet,
         QStringLiteral("Error:To read/write the configuration, you must specify the correct "
                        "device password")},
        {"no settings file", {}, {}, JobResult::Cancel,
         QStringLiteral("Error:The modem does not have the current settings. (Or a read error)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host and session per case keep prompts, answers and errors from carrying over
        // between cases; the clock is shared.
        RecordingLinkHost caseHost;
        caseHost.answers = c.answers;
        ModemSession caseSession(caseHost, clock);
        session.setIdentification(model, firmware, {});
        stored = c.stored;
        TaskTools caseTools = tools;
        // Discovery always reports a modem here, so only `stored` and the answers decide each
        // case.
        caseTools.findPorts = [] { return true; };
        runReadSettingsTask(caseSession, localFile(), caseTools);
        EXPECT_EQ(caseSession.jobResult, c.result);
        EXPECT_EQ(caseHost.errors, c.error.isEmpty() ? QList<QString>{} : QList<QString>{c.error});
        // Exception mode is set exactly in the cases that show an error.
        EXPECT_EQ(caseSession.fExceptionMode, !c.error.isEmpty());
    }
}

TEST_F(ReadTaskTest, AModemThatIsNotFoundEndsSilently)
{
    // Unlike a write, a read that finds no modem ends as Cancel without an error.
    modemPresent = false;
    runReadSettingsTask(session, localFile(), tools);
    EXPECT_EQ(session.jobResult, JobResult::Cancel);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_FALSE(session.fExceptionMode);
}

using WriteTaskTest = TaskFixture;

TEST_F(WriteTaskTest, DeviceChecksRefuseBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        bool present;
        TModemModel configured;
        std::uint16_t version;
        QString error;
    };
    // Unlike connect and read, a write without a modem shows an error. Settings version 8 needs
    // firmware 1.1.23, so 1.1.20 is refused. Version 999 matches no firmware, so the required
    // version in the message is empty. The "other model" case is refused because the connected
    // modem is KA50.
    const QList<Case> cases = {
        {"no modem", false, TModemModel::TNone, 2,
         QStringLiteral("Error:Error obtaining modem model")},
        {"other model", true, TModemModel::TModem_PX1_ZEL, 2,
         QStringLiteral("Error:The modem model in the configuration being written differs from "
                        "the connected one.")},
        {"firmware too old", true, TModemModel::TModem_KA50_ZEL, 8,
         QStringLiteral("Error:Configuration being uploaded needs firmware version not lower than "
                        "1.1.23. Current version of firmware in device now: 1.1.20")},
        {"format unknown to every firmware", true, TModemModel::TNone, 999,
         QStringLiteral("Error:Configuration being uploaded needs firmware version not lower than "
                        ". Current version of firmware in device now: 1.1.20")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLinkHost caseHost;
        ModemSession caseSession(caseHost, clock);
        modemPresent = c.present;
        TaskTools caseTools = tools;
        // Captures the case and its session by reference; both live for the whole loop iteration
        // in which the task runs.
        caseTools.findPorts = [&] {
            if (!c.present) return false;
            caseSession.setIdentification(model, firmware, {});
            return true;
        };
        runWriteSettingsTask(caseSession, writeRequest(c.configured, c.version), caseTools);
        EXPECT_EQ(caseHost.errors, QList<QString>{c.error});
        EXPECT_EQ(caseHost.labels.value(0), QStringLiteral("Device check"));
        // `puts` is shared by all cases, so staying at zero shows that no case reached the put.
        EXPECT_EQ(puts, 0);
    }
}

TEST_F(WriteTaskTest, CancelAtTheFirstPromptWritesNothingAndShowsNoError)
{
    // The stored file has a password, so the write must first ask for it; cancelling then ends as
    // NotSet without a put.
    stored = settingsWithPassword(QStringLiteral("s3cret"));
    host.answers = {std::nullopt};
    runWriteSettingsTask(session, writeRequest(TModemModel::TNone, 2), tools);
    EXPECT_EQ(session.jobResult, JobResult::NotSet);
    EXPECT_EQ(puts, 0);
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(WriteTaskTest, AnUnconfiguredModelWritesTheFileThenStartsTheApplication)
{
    // Settings version 7 passes the firmware check on 1.1.20, whereas version 8 above does not.
    stored = settingsWithPassword({});
    runWriteSettingsTask(session, writeRequest(TModemModel::TNone, 7), tools);
    EXPECT_EQ(written, "new settings");
    // Without an AT port after the write, starting the application fails as a connection
    // error: the start itself is covered on its own.
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral("Connection error: ")));
}

TEST_F(WriteTaskTest, AFailedPutIsTheTasksError)
{
    // The put fails with nothing stored on the modem, and its LinkError text becomes the task's
    // only error, with exception mode set.
    putError = true;
    runWriteSettingsTask(session, writeRequest(TModemModel::TModem_KA50_ZEL, 2), tools);
    EXPECT_EQ(host.errors, QList<QString>{QStringLiteral("Error:Could not store settings file")});
    EXPECT_TRUE(session.fExceptionMode);
}

// The network search against a scripted AT port.
class NetworkSearchTest : public TaskFixture {
protected:
    // Each discovery wraps `at` in a new BorrowedChannel and hands it to the session as the AT
    // port; `at` is opened once here.
    NetworkSearchTest()
    {
        tools.findPorts = [this] {
            auto lent = std::make_unique<BorrowedChannel>(at);
            session.setAtPort(std::move(lent));
            return true;
        };
        at.open();
    }
    // The session lends `at`, which goes before the session does.
    ~NetworkSearchTest() override { session.freeAtPort(); }

    NetworkSearchResult search(const QByteArray& pin, const QString& selected = {})
    {
        TaskRequest request;
        request.task = TTsk::tskGetOperators;
        request.pin = pin;
        request.selectedOperator = selected;
        return runGetOperatorsTask(session, request, tools);
    }

    // Constructed after the base-class members, so the clock it takes already exists.
    ScriptedSerialChannel at{clock};
};

TEST_F(NetworkSearchTest, ListsNetworksWithThePinAndMarksTheActiveOne)
{
    // The scripted order is the AT check, the PIN query, the PIN entry, the current network query
    // and then the network search.
    at.expect("AT\r", "\r\nOK\r\n");
    at.expect("AT+CPIN?\r", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    at.expect("AT+CPIN=1234\r", "\r\nOK\r\n");
    at.expect("AT+COPS?\r", "\r\n+COPS: 0,0,\"Demo Mobile\"\r\n\r\nOK\r\n");
    // Of these entries, the duplicate 25002, the non-numeric code "x1" and the empty entry and
    // ranges at the end are dropped. That leaves two networks, with Demo Mobile marked active, and
    // currentOperatorIndex 1 pointing at the selected 25002.
    at.expect("AT+COPS=?\r",
              "\r\n+COPS: (2,\"Demo Mobile\",\"DEMO\",\"25001\"),(1,\"Other\",\"OTH\",\"25002\"),"
              "(1,\"Other\",\"OTH\",\"25002\"),(1,\"Bad\",\"BAD\",\"x1\"),,(0-4),(0,2)\r\n\r\nOK\r\n");
    const NetworkSearchResult result = search("1234", QStringLiteral("25002"));
    EXPECT_EQ(session.jobResult, JobResult::Ok);
    const QList<NetworkEntry> expected = {{QStringLiteral("Demo Mobile (Active) = 25001"), 25001},
                                          {QStringLiteral("Other = 25002"), 25002}};
    EXPECT_EQ(result.networks, expected);
    EXPECT_EQ(result.currentOperatorIndex, 1);
    EXPECT_EQ(host.labels.value(0), QStringLiteral("Search for networks ..."));
}

TEST_F(NetworkSearchTest, FailsQuietly)
{
    struct Case {
        const char* name;
        QByteArray pin;
        QList<std::pair<QByteArray, QByteArray>> dialogue;
    };
    // Every case must end as Cancel with no networks, no error and one close. The silent modem
    // answers nothing, the wrong PIN gets a CME error, the non-digit PIN is never sent, and SIM
    // PUK is not a state the task continues from.
    const QList<Case> cases = {
        {"silent modem", "1234", {}},
        {"wrong pin", "1111",
         {{"AT\r", "OK\r\n"}, {"AT+CPIN?\r", "+CPIN: SIM PIN\r\n"}, {"AT+CPIN=1111\r",
                                                                       "+CME ERROR: 16\r\n"}}},
        {"pin that is not digits", "1234\rAT+CFUN=0",
         {{"AT\r", "OK\r\n"}, {"AT+CPIN?\r", "+CPIN: SIM PIN\r\n"}}},
        {"sim not ready", "", {{"AT\r", "OK\r\n"}, {"AT+CPIN?\r", "+CPIN: SIM PUK\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSerialChannel port(clock);
        port.open();
        // Each command is paired with its answer in the order the task is expected to send them.
        for (const auto& [command, answer] : c.dialogue) port.expect(command, answer);
        RecordingLinkHost caseHost;
        ModemSession caseSession(caseHost, clock);
        TaskTools caseTools = tools;
        caseTools.findPorts = [&] {
            caseSession.setAtPort(std::make_unique<BorrowedChannel>(port));
            return true;
        };
        TaskRequest request;
        request.task = TTsk::tskGetOperators;
        request.pin = c.pin;
        const NetworkSearchResult result = runGetOperatorsTask(caseSession, request, caseTools);
        EXPECT_EQ(caseSession.jobResult, JobResult::Cancel);
        EXPECT_TRUE(result.networks.isEmpty());
        EXPECT_TRUE(caseHost.errors.isEmpty());
        EXPECT_EQ(caseHost.closes, 1);
        // The PIN carrying a CR and a second command must never put that command on the port.
        EXPECT_FALSE(port.written().contains("AT+CFUN"));
    }
}

TEST(NetworkListTest, ParsesOnlyWellFormedEntries)
{
    struct Case {
        const char* name;
        QByteArray reply;
        QByteArray current;
        QList<NetworkEntry> expected;
    };
    // Names sort ignoring case, and a repeated code is kept once, under the first entry's
    // spelling. Entries with an empty long name or a code that is not a plain number are dropped,
    // and unterminated or bracket-only text yields an empty list.
    const QList<Case> cases = {
        {"sorted ignoring case, duplicates once",
         "+COPS: (1,\"beta\",\"B\",\"2\"),(1,\"Alpha\",\"A\",\"1\"),(1,\"BETA\",\"B\",\"2\")", {},
         {{QStringLiteral("Alpha = 1"), 1}, {QStringLiteral("beta = 2"), 2}}},
        {"active by numeric code", "+COPS: (2,\"Net\",\"N\",\"25001\")", "25001",
         {{QStringLiteral("Net (Active) = 25001"), 25001}}},
        {"no long name or code not a number",
         "+COPS: (1,\"\",\"N\",\"25001\"),(1,\"Net\",\"N\",\"25 01\"),(1,\"Net\",\"N\",\"\")", {},
         {}},
        {"truncated", "+COPS: (1,\"Net", {}, {}},
        {"only brackets", "((((", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseNetworkList(c.reply, c.current), c.expected);
    }
    // The current network is the quoted third field; a reply without it, or one ending in ERROR
    // instead of OK, gives an empty name.
    EXPECT_EQ(currentNetworkFromReply("+COPS: 0,0,\"Demo\"\r\nOK"), "Demo");
    EXPECT_EQ(currentNetworkFromReply("+COPS: 0\r\nOK"), "");
    EXPECT_EQ(currentNetworkFromReply("+COPS: 0,0,\"Demo\"\r\nERROR"), "");
}

}  // namespace
}  // namespace telmara
