/*
 * Drives StartApplication and WaitForRestart over scripted AT and debug ports on a virtual clock.
 * It checks the AT commands sent, the labels and errors the recording host gets, when the web port
 * is withdrawn, and when discovery is retried. The fixture lends its channels through
 * BorrowedChannel, so each channel outlives the session's hold on it and can still be inspected
 * after the start closes it. Discovery is the findPorts callback, which logs the time of each call
 * and answers from the found list. The failure cases run as a parameter table, each stopping at a
 * different step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BorrowedChannel.h"
#include "RecordingLinkHost.h"
#include "link/ApplicationStart.h"
#include "link/testing/ScriptedSerialChannel.h"

namespace telmara {
namespace {

const QByteArray kOk = "\r\nOK\r\n";
// A settings listing in which autostart, its delay and the output port already hold the wanted
// values, so nothing has to be changed before the restart.
const QByteArray kAllSet =
    "\r\n^SCFG: \"Userware/Autostart\",\"1\"\r\n"
    "^SCFG: \"Userware/Autostart/Delay\",\"120\"\r\n"
    "^SCFG: \"Userware/Stdout\",\"USB5\"\r\n\r\nOK\r\n";
const QByteArray kDelay = "AT^SCFG=\"Userware/Autostart/Delay\",\"\",\"120\"\r";
const QByteArray kAutostart = "AT^SCFG=\"Userware/Autostart\",\"\",\"1\"\r";
const QByteArray kStdout = "AT^SCFG=\"Userware/Stdout\",\"USB5\"\r";
const QByteArray kRestart = "AT+CFUN=1,1\r";
// The two errors the host may receive: a failed start step, and discovery never finding the modem
// again after the restart.
const QString kStartError = QStringLiteral("Connection error: Starting application error!");
const QString kNotFound = QStringLiteral("Connection error: Error: modem not found after reboot");

// Keeps the virtual time of each call that hands over no port. This is how the start's withdrawal
// of the web port shows up; handed-over ports are dropped.
class RecordingSink : public WebPortSink {
public:
    explicit RecordingSink(VirtualClock& clock) : clock_(clock) {}
    void setCPort(std::unique_ptr<SerialChannel> port) override
    {
        if (!port) withdrawnAt.append(clock_.now());
    }
    QList<qint64> withdrawnAt;

private:
    VirtualClock& clock_;
};

// A modem with a KA50 on the AT port; discovery after the restart answers from `found`
// (the last entry repeats) and brings a debug port that prints `startLog`.
class ApplicationStartTest : public testing::Test {
protected:
    // The preset "old" entry lets the first test show that the collected log replaces it. Firmware
    // 1.1.0 is the case with discovery from 7 s after the restart; 1.1.23 below gets a single look
    // at 80 s.
    ApplicationStartTest()
    {
        session.setWebPortSink(&sink);
        session.resultList.emplace(QStringList{QStringLiteral("old")});
        at = &attach(true);
        session.setIdentification(TModemModel::TModem_KA50_ZEL, QStringLiteral("1.1.0"), {});
    }

    // A new port, kept by the test; the session holds it as its AT or debug port.
    ScriptedSerialChannel& attach(bool atPort)
    {
        // The channels live in the fixture's vector, not in the session, so they survive the
        // session closing or replacing its ports.
        channels.push_back(std::make_unique<ScriptedSerialChannel>(clock));
        ScriptedSerialChannel& channel = *channels.back();
        channel.open();
        auto lent = std::make_unique<BorrowedChannel>(channel);
        if (atPort)
            session.setAtPort(std::move(lent));
        else
            session.setDebugPort(std::move(lent));
        return channel;
    }

    void answerUpToListing(const QByteArray& listing)
    {
        at->expect("ATE0\r", kOk);
        at->expect("AT+CSCS=\"GSM\"\r", kOk);
        at->expect("AT+CGMM\r\n", "\r\nKA50-ZEL\r\n" + kOk);
        at->expect("AT^SCFG?\r", listing);
    }

    bool findPorts()
    {
        discoveries.append(clock.now());
        // An empty list fails every call, a single entry answers every call, and longer lists are
        // used front first; for example, {false, true} fails once and then succeeds for good.
        const bool ok = found.isEmpty() ? false : found.size() == 1 ? found[0] : found.takeFirst();
        // Only a successful discovery brings a new debug port, and that port is fed the start log
        // that the start then collects.
        if (ok) attach(false).feed(startLog, 2000);
        return ok;
    }

    void run()
    {
        session.fStep = -1;
        StartApplication(session, [this] { return findPorts(); });
    }

    VirtualClock clock;
    RecordingLinkHost host;
    RecordingSink sink{clock};
    std::vector<std::unique_ptr<ScriptedSerialChannel>> channels;
    ModemSession session{host, clock};
    ScriptedSerialChannel* at = nullptr;
    QList<bool> found{true};
    QByteArray startLog = "\xFF\xFE~Boot 1.1.0\r\nProgram started\r\n";
    QList<qint64> discoveries;
};

// With nothing to change, the AT port sees only the four identification commands and the restart,
// and it ends closed. The web port is withdrawn once, and the first discovery comes 7000 ms later.
// The collected log replaces "old" and lacks the bytes before "Boot" and the final line break of
// startLog.
TEST_F(ApplicationStartTest, ConfiguredModuleRestartsAndCollectsTheStartLog)
{
    answerUpToListing(kAllSet);
    run();
    EXPECT_EQ(host.errors, QList<QString>{});
    EXPECT_EQ(session.jobResult, JobResult::Ok);
    EXPECT_FALSE(session.fExceptionMode);
    EXPECT_EQ(at->writes(), (QList<QByteArray>{"ATE0\r", "AT+CSCS=\"GSM\"\r", "AT+CGMM\r\n",
                                               "AT^SCFG?\r", kRestart}));
    EXPECT_FALSE(at->isOpen());
    EXPECT_EQ(host.labels, (QList<QString>{
                               QStringLiteral("Getting information about the modem ..."),
                               QStringLiteral("Starting the application ...1/4"),
                               QStringLiteral("Starting the application ...2/4"),
                               QStringLiteral("Starting the application ...3/4"),
                               QStringLiteral("Starting the application ...4/4"),
                               QStringLiteral("Restarting the modem ..."),
                               QStringLiteral("Getting the modem to work ..."),
                           }));
    ASSERT_EQ(sink.withdrawnAt.size(), 1);
    EXPECT_EQ(discoveries, QList<qint64>{sink.withdrawnAt[0] + 7000});
    EXPECT_EQ(host.progress, (QList<std::pair<qint64, qint64>>{{0, 0}}));
    EXPECT_EQ(session.resultList, QStringList{QStringLiteral("Boot 1.1.0\r\nProgram started")});
}

// The listing names only autostart, set to 0. All three settings are then written, with the delay
// first even though autostart is the one listed; mid(4) skips the identification commands.
TEST_F(ApplicationStartTest, MissingSettingsAreChangedInOrder)
{
    answerUpToListing("\r\n^SCFG: \"Userware/Autostart\",\"0\"\r\n" + kOk);
    at->expect(kDelay, kOk);
    at->expect(kAutostart, kOk);
    at->expect(kStdout, kOk);
    run();
    EXPECT_EQ(host.errors, QList<QString>{});
    EXPECT_EQ(at->writes().mid(4), (QList<QByteArray>{kDelay, kAutostart, kStdout, kRestart}));
    EXPECT_EQ(session.jobResult, JobResult::Ok);
}

// restarted says whether the AT port's written bytes end with the restart command, that is,
// whether the failing step comes after the restart.
struct FailureCase {
    const char* name;
    QList<std::pair<QByteArray, QByteArray>> answers;  // after "ATE0\r"
    QString error;
    bool restarted;
};

class StartFailures : public ApplicationStartTest,
                      public testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailures, StopWithTheError)
{
    at->expect("ATE0\r", "");  // not examined
    for (const auto& [command, answer] : GetParam().answers) at->expect(command, answer);
    run();
    EXPECT_EQ(host.errors, QList<QString>{GetParam().error});
    EXPECT_TRUE(session.fExceptionMode);
    EXPECT_EQ(at->written().endsWith(kRestart), GetParam().restarted);
}

const QByteArray kModel = "\r\nKA50-ZEL\r\n" + kOk;
// The full listing, cut just before the output-port line and closed with OK: autostart and delay
// are set, and the output port is missing.
const QByteArray kNoStdout = kAllSet.left(kAllSet.indexOf("^SCFG: \"Userware/Stdout\"")) + kOk;

// DelayNotAcknowledged answers the listing query with a bare OK, so every setting is missing; the
// autostart answer it scripts is never reached. Only the output-port failure comes after the
// restart.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartFailures,
    testing::Values(
        FailureCase{
            "CharacterSetRefused", {{"AT+CSCS=\"GSM\"\r", "\r\nERROR\r\n"}}, kStartError, false},
        FailureCase{"UnsupportedModel",
                    {{"AT+CSCS=\"GSM\"\r", kOk}, {"AT+CGMM\r\n", "\r\nka50-zel\r\n" + kOk}},
                    QStringLiteral("Connection error: Unsupported model"),
                    false},
        FailureCase{"NoListing",
                    {{"AT+CSCS=\"GSM\"\r", kOk}, {"AT+CGMM\r\n", kModel}, {"AT^SCFG?\r", ""}},
                    kStartError,
                    false},
        FailureCase{"DelayNotAcknowledged",
                    {{"AT+CSCS=\"GSM\"\r", kOk},
                     {"AT+CGMM\r\n", kModel},
                     {"AT^SCFG?\r", kOk},
                     {kDelay, "\r\nERROR\r\n"},
                     {kAutostart, kOk}},
                    kStartError,
                    false},
        FailureCase{"StdoutNotAcknowledgedAfterRestart",
                    {{"AT+CSCS=\"GSM\"\r", kOk},
                     {"AT+CGMM\r\n", kModel},
                     {"AT^SCFG?\r", kNoStdout},
                     {kStdout, ""}},
                    kStartError,
                    true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The refused delay setting is the last write, and progress never reaches step 3 of 4.
TEST_F(ApplicationStartTest, DelayNotAcknowledgedSkipsLaterChecks)
{
    answerUpToListing(kOk);
    at->expect(kDelay, "\r\nERROR\r\n");
    run();
    EXPECT_EQ(at->writes().last(), kDelay);
    EXPECT_FALSE(host.labels.contains(QStringLiteral("Starting the application ...3/4")));
}

// The missing acknowledgement still reports the start error, yet the restart goes ahead. The job
// then ends Ok, with one log entry in place of "old".
TEST_F(ApplicationStartTest, StdoutNotAcknowledgedStillCollectsTheLog)
{
    answerUpToListing(kNoStdout);
    at->expect(kStdout, "");
    run();
    EXPECT_EQ(session.jobResult, JobResult::Ok);
    EXPECT_EQ(session.resultList->size(), 1);
    EXPECT_EQ(host.errors, QList<QString>{kStartError});
}

// Firmware 1.1.23 gets a single discovery 80 s after the web port is withdrawn, whether the modem
// comes back or not. Each round resets the recorded state and attaches a new AT port, since the
// previous run closed the old one. When discovery fails, the job result stays NotSet.
TEST_F(ApplicationStartTest, ServletModemGetsOneDiscoveryAtEightySeconds)
{
    session.setIdentification(TModemModel::TModem_KA50_ZEL, QStringLiteral("1.1.23"), {});
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back);
        found = {back};
        discoveries.clear();
        sink.withdrawnAt.clear();
        host.errors.clear();
        session.jobResult = JobResult::NotSet;
        at = &attach(true);
        answerUpToListing(kAllSet);
        run();
        ASSERT_EQ(sink.withdrawnAt.size(), 1);
        EXPECT_EQ(discoveries, QList<qint64>{sink.withdrawnAt[0] + 80000});
        EXPECT_EQ(host.errors, back ? QList<QString>{} : QList<QString>{kNotFound});
        EXPECT_EQ(session.jobResult, back ? JobResult::Ok : JobResult::NotSet);
        // The web application reports through the web port: no start log is awaited.
        EXPECT_FALSE(host.labels.contains(QStringLiteral("Getting the modem to work ...")));
    }
}

// Here discovery runs every 10 ms from 7000 ms to 30010 ms after the restart. That is (30010 -
// 7000) / 10 + 1 = 2302 failing calls before the not-found error.
TEST_F(ApplicationStartTest, OtherModemIsTriedEveryTenMsFromSevenUntilThirtySeconds)
{
    answerUpToListing(kAllSet);
    found = {false};
    run();
    EXPECT_EQ(host.errors, QList<QString>{kNotFound});
    const qint64 restart = sink.withdrawnAt.at(0);
    ASSERT_FALSE(discoveries.isEmpty());
    EXPECT_EQ(discoveries.first(), restart + 7000);
    EXPECT_EQ(discoveries.last(), restart + 30010);
    EXPECT_EQ(discoveries.size(), 2302);
}

// A PX2 on 1.0.4 with both ports held. WaitForRestart sends nothing, closes both ports, withdraws
// the web port at 1234 ms and looks once at 81234 ms. Advancing the clock first keeps these times
// apart from zero.
TEST_F(ApplicationStartTest, WaitForRestartFreesThePortsAndWaits)
{
    session.setIdentification(TModemModel::TModem_PX2_ZEL, QStringLiteral("1.0.4"), {});
    ScriptedSerialChannel& debug = attach(false);
    clock.advance(1234);
    WaitForRestart(session, [this] { return findPorts(); });
    EXPECT_EQ(at->writes(), QList<QByteArray>{});
    EXPECT_FALSE(at->isOpen());
    EXPECT_FALSE(debug.isOpen());
    EXPECT_EQ(sink.withdrawnAt, QList<qint64>{1234});
    EXPECT_EQ(host.labels, QList<QString>{QStringLiteral("Waiting for the modem to restart...")});
    EXPECT_EQ(discoveries, QList<qint64>{1234 + 80000});
    EXPECT_EQ(session.jobResult, JobResult::Ok);
}

}  // namespace
}  // namespace telmara
