/*
 * Tests FindModemPorts, which picks the AT port, the debug port and, for some modems, a
 * web-application port from the listed devices. A fake enumerator supplies the listings, and a
 * factory of scripted channels stands in for the devices. The factory lends each channel through
 * BorrowedChannel, so the test keeps it after the session lets it go. The fixture lists ports 2 to
 * 5 on ttyACM1 to ttyACM4; each test scripts which port answers, then checks which devices were
 * created, with what settings, and what the session ends up holding. The name helpers are tested
 * on their own, and the last test runs discovery against the simulated modem.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>
#include <vector>

#include "BorrowedChannel.h"
#include "RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/QtSerialChannel.h"
#include "link/discovery/CombinedPortEnumerator.h"
#include "link/discovery/ModemPortFinder.h"
#include "link/testing/ScriptedSerialChannel.h"

namespace telmara {
namespace {

const QByteArray kOk = "\r\nOK\r\n";

// Throws a LinkError from the serial listing when failure is set. It also counts modem-class
// queries, so a test can show they were skipped.
class FakeEnumerator : public PortEnumerator {
public:
    QList<ListedPort> serialPorts() override
    {
        if (!failure.isEmpty()) throw LinkError(failure);
        return serial;
    }
    QList<ListedPort> modemPorts() override
    {
        ++modemQueries;
        return modem;
    }

    QList<ListedPort> serial;
    QList<ListedPort> modem;
    QString failure;
    int modemQueries = 0;
};

// Hands out the test's scripted channels by system name; a name the test did not set up
// gives a port that does not open, as a missing device does.
class ScriptedFactory : public SerialChannelFactory {
public:
    explicit ScriptedFactory(VirtualClock& clock) : clock_(clock) {}

    // Makes each named channel once and keeps it. A test can therefore script a port before
    // discovery and inspect it afterwards, because create hands out this same channel.
    ScriptedSerialChannel& port(const QString& name)
    {
        auto& slot = ports_[name];
        if (!slot) slot = std::make_unique<ScriptedSerialChannel>(clock_, name);
        return *slot;
    }

    // Records each creation and its settings, and applies the read timeout and flow control to the
    // channel. Names not declared known fail to open.
    std::unique_ptr<SerialChannel> create(const QString& name,
                                          const SerialSettings& settings) override
    {
        created.append(name);
        settingsOf[name] = settings;
        ScriptedSerialChannel& channel = port(name);
        if (!known_.contains(name)) channel.failOpenWith(QStringLiteral("No such device"));
        channel.setReadTimeout(settings.readTimeoutMs);
        channel.setFlowControl(settings.flowControl);
        return std::make_unique<BorrowedChannel>(channel);
    }

    void known(const QString& name) { known_.append(name); }

    QStringList created;
    std::map<QString, SerialSettings> settingsOf;

private:
    VirtualClock& clock_;
    std::map<QString, std::unique_ptr<ScriptedSerialChannel>> ports_;
    QStringList known_;
};

ListedPort serial(const QString& name)
{
    return {ListedPortKind::Serial, name, {}};
}

// A module with ports 2 to 5 on ttyACM1..4 and two modem-class devices.
class FindModemPortsTest : public testing::Test {
protected:
    FindModemPortsTest()
    {
        session.setWebPortSink(&sink);
        // ttyACM0 and ttyACM9 are known for the web-port test. ttyACM1 is known too, but as Port2
        // it is never created.
        for (const char* name : {"ttyACM1", "ttyACM2", "ttyACM3", "ttyACM4", "ttyACM0", "ttyACM9"})
            factory.known(QString::fromLatin1(name));
        ports.serial = {serial("Cinterion EHx USB Com Port2 (ttyACM1)"),
                        serial("Cinterion EHx USB Com Port3 (ttyACM2)"),
                        serial("Cinterion EHx USB Com Port4 (ttyACM3)"),
                        serial("Cinterion EHx USB Com Port5 (ttyACM4)")};
    }

    // Scripts the four answers that identify a module on `port`: echo off, model, the application
    // list carrying the firmware, and the IMEI.
    void identifies(ScriptedSerialChannel& port, const QByteArray& model,
                    const QByteArray& firmware)
    {
        port.expect("ATE0\r\n", kOk);
        port.expect("AT+CGMM\r\n", "\r\n" + model + "\r\n" + kOk);
        port.expect("AT^SJAM=4\r\n", "\r\n^SJAM: \"a:/zelmodem.jad\",\"ZelModem\",\"M\",\"" +
                                         firmware + "\",0,0\r\n" + kOk);
        port.expect("AT+GSN\r\n", "\r\n356789012345678\r\n" + kOk);
    }

    bool find() { return FindModemPorts(session, factory, ports); }

    class Sink : public WebPortSink {
    public:
        void setCPort(std::unique_ptr<SerialChannel> port) override
        {
            accepted.append(port ? port->systemName() : QString());
        }
        QStringList accepted;
    };

    VirtualClock clock;
    RecordingLinkHost host;
    Sink sink;
    ScriptedFactory factory{clock};
    FakeEnumerator ports;
    ModemSession session{host, clock};
};

// Port3 is tried first and answers, so Port4 is never created, and Port5 becomes the debug port
// without a single write. Both are created at 921600 baud with RTS/CTS and a 200 ms read timeout;
// the AT port ends at 3000 ms once identified.
TEST_F(FindModemPortsTest, Port3AnswersAndIsIdentifiedTheDebugPortIsOpenedSilently)
{
    identifies(factory.port("ttyACM2"), "KA50-ZEL", "1.1.20");
    ASSERT_TRUE(find());
    ASSERT_NE(session.atPort(), nullptr);
    ASSERT_NE(session.debugPort(), nullptr);
    EXPECT_EQ(session.atPort()->systemName(), QStringLiteral("ttyACM2"));
    EXPECT_EQ(session.atPort()->readTimeout(), 3000);
    EXPECT_EQ(session.debugPort()->systemName(), QStringLiteral("ttyACM4"));
    EXPECT_EQ(session.model(), TModemModel::TModem_KA50_ZEL);
    EXPECT_EQ(session.fwVersion(), QStringLiteral("1.1.20"));
    EXPECT_EQ(session.Imei(), QStringLiteral("356789012345678"));
    // Port 2 is no candidate, port 4 is not needed once port 3 answered.
    EXPECT_EQ(factory.created, (QStringList{"ttyACM2", "ttyACM4"}));
    EXPECT_EQ(factory.port("ttyACM2").writes().first(), QByteArray("ATE0\r\n"));
    EXPECT_TRUE(factory.port("ttyACM4").writes().isEmpty());
    for (const QString& name : {QStringLiteral("ttyACM2"), QStringLiteral("ttyACM4")}) {
        EXPECT_EQ(factory.settingsOf[name].baudRate, 921600);
        EXPECT_EQ(factory.settingsOf[name].flowControl, FlowControl::RtsCts);
        EXPECT_EQ(factory.settingsOf[name].readTimeoutMs, 200);
    }
    // This firmware has no web application: no modem-class device is even looked for.
    EXPECT_EQ(ports.modemQueries, 0);
    EXPECT_TRUE(host.errors.isEmpty());
}

// Ways port 3 can fail; each time port 4 takes over and port 3 is let go.
struct Port3Failure {
    const char* name;
    std::function<void(ScriptedSerialChannel&, QList<ListedPort>&)> arrange;
};

class Port3Fails : public FindModemPortsTest, public testing::WithParamInterface<Port3Failure> {};

TEST_P(Port3Fails, Port4BecomesTheAtPort)
{
    GetParam().arrange(factory.port("ttyACM2"), ports.serial);
    identifies(factory.port("ttyACM3"), "PX2-ZEL", "1.0.1");
    ASSERT_TRUE(find());
    EXPECT_EQ(session.atPort()->systemName(), QStringLiteral("ttyACM3"));
    EXPECT_EQ(session.model(), TModemModel::TModem_PX2_ZEL);
    EXPECT_FALSE(factory.port("ttyACM2").isOpen());
    EXPECT_TRUE(host.errors.isEmpty());
}

// A name without parentheses gives port 3 no system name to open, so port 4 takes over just as it
// does when port 3 is silent or fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, Port3Fails,
    testing::Values(Port3Failure{"Silent", [](ScriptedSerialChannel&, QList<ListedPort>&) {}},
                    Port3Failure{"AnswersWithoutOk",
                                 [](ScriptedSerialChannel& port, QList<ListedPort>&) {
                                     port.expect("ATE0\r\n", "\r\nERROR\r\n");
                                 }},
                    Port3Failure{"UnknownModel",
                                 [](ScriptedSerialChannel& port, QList<ListedPort>&) {
                                     port.expect("ATE0\r\n", kOk);
                                     port.expect("AT+CGMM\r\n", "\r\nEHS6\r\n" + kOk);
                                 }},
                    Port3Failure{"OpenFails",
                                 [](ScriptedSerialChannel& port, QList<ListedPort>&) {
                                     port.failOpenWith(QStringLiteral("Device busy"));
                                 }},
                    Port3Failure{"WriteFails", [](ScriptedSerialChannel& port,
                                                  QList<ListedPort>&) { port.failWrites(true); }},
                    Port3Failure{"NameWithoutParentheses",
                                 [](ScriptedSerialChannel&, QList<ListedPort>& serial) {
                                     serial[1].name = QStringLiteral("Cinterion EHx USB Com Port3");
                                 }}),
    [](const testing::TestParamInfo<Port3Failure>& info) { return std::string(info.param.name); });

// Removing the last listed port leaves no Port5, so discovery fails even though port 3 identified
// the modem.
TEST_F(FindModemPortsTest, WithoutADebugPortDiscoveryFails)
{
    identifies(factory.port("ttyACM2"), "KA50-ZEL", "1.1.20");
    ports.serial.removeLast();
    EXPECT_FALSE(find());
    EXPECT_EQ(session.debugPort(), nullptr);

    // A debug port that does not open counts as none, without a message.
    ports.serial.append(serial("Cinterion EHx USB Com Port5 (ttyACM7)"));
    EXPECT_FALSE(find());
    EXPECT_EQ(session.debugPort(), nullptr);
    EXPECT_TRUE(host.errors.isEmpty());
}

// Nothing is scripted, so both AT candidates stay silent; discovery fails and leaves both of them
// closed.
TEST_F(FindModemPortsTest, WithoutAnAnsweringAtPortDiscoveryFails)
{
    EXPECT_FALSE(find());
    EXPECT_EQ(session.atPort(), nullptr);
    EXPECT_FALSE(factory.port("ttyACM2").isOpen());
    EXPECT_FALSE(factory.port("ttyACM3").isOpen());
}

// ttyACM0 answers nothing and is closed. The uppercase EHS entry on ttyACM9 serves the page and is
// accepted, so ttyACM6 is never created. The other vendor's device, the entry without a system
// name and Port2 are not created at all. A PX1 with the firmware the KA50 test had does query
// modem-class devices, and its web port gets no flow control and a 3000 ms timeout.
TEST_F(FindModemPortsTest, WebApplicationGetsTheFirstModemDeviceThatAnswers)
{
    identifies(factory.port("ttyACM2"), "PX1-ZEL", "1.1.20");
    ports.modem = {
        {ListedPortKind::Modem, QStringLiteral("Other vendor modem"), QStringLiteral("ttyACM8")},
        {ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem"), QString()},
        {ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Com Port2"),
         QStringLiteral("ttyACM1")},
        {ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem (ttyACM0)"),
         QStringLiteral("ttyACM0")},
        {ListedPortKind::Modem, QStringLiteral("CINTERION EHS USB MODEM"),
         QStringLiteral("ttyACM9")},
        {ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem 2"),
         QStringLiteral("ttyACM6")},
    };
    // ttyACM0 refuses both the start and the page probe; ttyACM9 serves the page.
    factory.port("ttyACM9").expect("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n", "\r\nERROR\r\n");
    factory.port("ttyACM9").expect("at^zel_html_get\r\n", "<html>status</html>");

    ASSERT_TRUE(find());
    EXPECT_EQ(factory.created, (QStringList{"ttyACM2", "ttyACM4", "ttyACM0", "ttyACM9"}));
    EXPECT_EQ(sink.accepted, QStringList{"ttyACM9"});
    EXPECT_FALSE(factory.port("ttyACM0").isOpen());
    EXPECT_EQ(factory.settingsOf["ttyACM9"].flowControl, FlowControl::None);
    EXPECT_EQ(factory.settingsOf["ttyACM9"].readTimeoutMs, 3000);
    EXPECT_TRUE(host.errors.isEmpty());
}

// A listing failure reaches the caller as a LinkError rather than counting as no modem found.
TEST_F(FindModemPortsTest, AFailingEnumerationReachesTheCaller)
{
    ports.failure = QStringLiteral("The serial ports could not be listed");
    EXPECT_THROW(find(), LinkError);
}

// The result is the text from the first "(" to the first ")" after it. "Port )x(COM4)" gives COM4
// and "Port ((COM5))" gives "(COM5"; with no closing bracket, or nothing between the brackets, it
// is empty.
TEST(SystemNameFromDeviceName, TakesTheTextInTheFirstParentheses)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Cinterion EHx USB Com Port3 (COM12)", "COM12"},
        {"Cinterion EHx USB Com Port3", ""},
        {"Port (COM3", ""},
        {"Port )x(COM4)", "COM4"},
        {"Port (a) (b)", "a"},
        {"Port ()", ""},
        {"Port ((COM5))", "(COM5"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(systemNameFromDeviceName(QString::fromLatin1(name)),
                  QString::fromLatin1(expected))
            << name;
}

// Port4 counts as an AT port in any letter case and Port5 as the debug port. A name with Modem
// counts as a web port, while a Com Port name does not.
TEST(PortNames, RolesAreFoundCaseInsensitively)
{
    EXPECT_TRUE(isAtPortName(QStringLiteral("CINTERION EHx USB Com Port4 (COM9)")));
    EXPECT_FALSE(isAtPortName(QStringLiteral("Cinterion EHx USB Com Port5 (COM9)")));
    EXPECT_TRUE(isDebugPortName(QStringLiteral("cinterion ehx usb com port5")));
    EXPECT_TRUE(isWebPortName(QStringLiteral("Cinterion EHS6 Modem")));
    EXPECT_FALSE(isWebPortName(QStringLiteral("Cinterion EHx USB Com Port3")));
}

// The simulated modem's pseudo-terminals, found through its listed-ports file and opened as
// real serial ports.
TEST(FindModemPortsOnTheSimulator, FindsAndIdentifiesTheModem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString portsFile = dir.filePath(QStringLiteral("ports.txt"));
    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator writes its listed ports to portsFile. The loop below polls every 10 ms, for up
    // to 10 s, until the file lists three entries.
    simulator.start(QStringLiteral(TELMARA_MODEM_SIM_PATH),
                    {QStringLiteral("--ports-file"), portsFile, QStringLiteral("--store"),
                     dir.filePath(QStringLiteral("store")), QStringLiteral("--time-scale"),
                     QStringLiteral("0.01")});
    ASSERT_TRUE(simulator.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (readPortsFile(portsFile).size() < 3 && waited.elapsed() < 10000) QThread::msleep(10);
    const QList<ListedPort> listed = readPortsFile(portsFile);
    ASSERT_EQ(listed.size(), 3);

    bool found = false;
    QString atPort, debugPort, firmware;
    TModemModel model = TModemModel::TNone;
    // Serial ports belong to the thread that made them: discovery runs in a worker, as in
    // the program.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // A steady clock and the Qt serial factory, so discovery runs in real time on the
        // simulator's pseudo-terminals.
        SteadyLinkClock clock;
        RecordingLinkHost host;
        ModemSession session(host, clock);
        QtSerialChannelFactory factory;
        CombinedPortEnumerator ports(nullptr, portsFile);
        found = FindModemPorts(session, factory, ports);
        if (session.atPort()) atPort = session.atPort()->systemName();
        if (session.debugPort()) debugPort = session.debugPort()->systemName();
        model = session.model();
        firmware = session.fwVersion();
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    // The simulator is killed only after the worker has finished with its ports.
    simulator.kill();
    simulator.waitForFinished();

    EXPECT_TRUE(found);
    // The first listed entry is expected to become the AT port and the second the debug port.
    EXPECT_EQ(atPort, listed[0].systemName);
    EXPECT_EQ(debugPort, listed[1].systemName);
    EXPECT_EQ(model, TModemModel::TModem_KA50_ZEL);
    EXPECT_EQ(firmware, QStringLiteral("1.1.20"));
}

}  // namespace
}  // namespace telmara
