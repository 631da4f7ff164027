/*
 * Drives the simulated modem's AT port through ModemSimFixture. at() sends bytes and returns what
 * the port answers, config_ is set before the first call, and device() gives access to echo state,
 * power events and the start log. The tests cover echo across split reads, simple commands,
 * Userware settings kept in a state file across power cycles and new runs, the restart command,
 * and SIM PIN and network lists. parseSimNetworks turns the networks option text into a list.
 */
#include <gtest/gtest.h>

#include "ModemSimFixture.h"

namespace telmara {
namespace {

using AtCommands = ModemSimFixture;

// What a client reads from the application listing: the fourth quoted field of the first line
// that mentions "zel".
QByteArray listedVersion(const QByteArray& answer)
{
    // Splitting on quotes puts the fourth quoted field at index 7; the marker strings make a
    // failing comparison show what went wrong.
    for (const QByteArray& line : answer.split('\n')) {
        if (!line.contains("zel")) continue;
        const QList<QByteArray> fields = line.split('"');
        return fields.size() > 7 ? fields[7] : QByteArray("<short line>");
    }
    return "<no zel line>";
}

TEST_F(AtCommands, IdentificationAndSimpleCommands)
{
    config_.model = QStringLiteral("PX2-ZEL");
    config_.firmware = QStringLiteral("1.0.4");
    config_.imei = QStringLiteral("123456789012345");
    EXPECT_EQ(at("ATE0\r\n"), "ATE0\r\r\nOK\r\n");  // the echo stops after this command

    const struct {
        QByteArray command;
        QByteArray answer;
    } cases[] = {
        {"AT+CGMM\r\n", "\r\nPX2-ZEL\r\n\r\nOK\r\n"},
        {"AT+GSN\r\n", "\r\n123456789012345\r\n\r\nOK\r\n"},
        {"AT\r", "\r\nOK\r\n"},
        {"at+cgmm\r", "\r\nPX2-ZEL\r\n\r\nOK\r\n"},
        {"AT+CSCS=\"GSM\"\r", "\r\nOK\r\n"},
        {"AT+CSCS=\"KOI8\"\r", "\r\nERROR\r\n"},
        {"AT\\Q3\r", "\r\nOK\r\n"},
        {"AT^SQWE=100\r", "\r\nOK\r\n"},
        {"AT+CFUN=0\r", "\r\nERROR\r\n"},
        {"AT+XYZ\r", "\r\nERROR\r\n"},
        {"hello\r", ""},            // no AT prefix: no command at all
        {"+++AT\r", "\r\nOK\r\n"},  // an escape sent in command mode is noise before "AT"
    };
    // The command is streamed so a failure names it.
    for (const auto& c : cases) EXPECT_EQ(at(c.command), c.answer) << c.command.constData();

    const QByteArray listing = at("AT^SJAM=4\r\n");
    EXPECT_TRUE(listing.endsWith("\r\nOK\r\n"));
    EXPECT_EQ(listedVersion(listing), "1.0.4");
}

TEST_F(AtCommands, EchoesLikeAModuleUntilAte0)
{
    // Split across reads, and with the line feed of "\r\n" swallowed rather than echoed.
    EXPECT_EQ(at("AT+CG"), "AT+CG");
    // With no model configured the simulator reports KA50-ZEL; the echo of "MM\r" comes before the
    // answer.
    EXPECT_EQ(at("MM\r"), "MM\r\r\nKA50-ZEL\r\n\r\nOK\r\n");
    // The line feed left over from the previous line is swallowed rather than echoed.
    EXPECT_EQ(at("\nAT\r\n"), "AT\r\r\nOK\r\n");
    EXPECT_TRUE(device().atPort().echo());
    at("ATE0\r");
    EXPECT_EQ(at("AT+CGMM\r"), "\r\nKA50-ZEL\r\n\r\nOK\r\n");
    // ATE1 arrives while echo is off, so only the AT after it is echoed.
    EXPECT_EQ(at("ATE1\rAT\r"), "\r\nOK\r\nAT\r\r\nOK\r\n");
}

TEST_F(AtCommands, UserwareSettingsAreKeptAcrossRestartsAndRuns)
{
    config_.stateFile = dir_.filePath(QStringLiteral("state.json"));
    at("ATE0\r");
    const QByteArray before = at("AT^SCFG?\r");
    EXPECT_FALSE(before.contains("^SCFG: \"Userware/Autostart\",\"1\""));
    EXPECT_EQ(device().startLogDelayMs(), std::nullopt);

    // The Delay setting is answered with its new value.
    EXPECT_EQ(at("AT^SCFG=\"Userware/Autostart/Delay\",\"\",\"120\"\r"),
              "\r\n^SCFG: \"Userware/Autostart/Delay\",\"120\"\r\n\r\nOK\r\n");
    EXPECT_TRUE(at("AT^SCFG=\"Userware/Autostart\",\"\",\"1\"\r").endsWith("OK\r\n"));
    EXPECT_TRUE(at("AT^SCFG=\"Userware/Stdout\",\"USB5\"\r").endsWith("OK\r\n"));
    // Values the module refuses leave the setting alone.
    EXPECT_EQ(at("AT^SCFG=\"Userware/Autostart\",\"\",\"7\"\r"), "\r\nERROR\r\n");
    EXPECT_EQ(at("AT^SCFG=\"Userware/Nothing\",\"1\"\r"), "\r\nERROR\r\n");

    const auto expectConfigured = [](const QByteArray& listing) {
        EXPECT_TRUE(listing.contains("^SCFG: \"Userware/Autostart/Delay\",\"120\""));
        EXPECT_TRUE(listing.contains("^SCFG: \"Userware/Autostart\",\"1\""));
        EXPECT_TRUE(listing.contains("^SCFG: \"Userware/Stdout\",\"USB5\""));
        EXPECT_TRUE(listing.endsWith("\r\nOK\r\n"));
    };
    expectConfigured(at("AT^SCFG?\r"));
    device().powerCycle();
    at("ATE0\r");
    expectConfigured(at("AT^SCFG?\r"));

    // Resetting the device starts a new run that reads the same state file.
    device_.reset();  // a new run with the same state file
    at("ATE0\r");
    expectConfigured(at("AT^SCFG?\r"));
    // A delay of 120 gives 1000 + 12000 = 13000 ms; before it is configured there is none.
    EXPECT_EQ(device().startLogDelayMs(), 1000 + 120 * 100);
    EXPECT_TRUE(device().startLog().endsWith("Program started\r\n"));
}

TEST_F(AtCommands, RestartAsksForThePortsToVanishAndForgetsTheSession)
{
    config_.pin = QStringLiteral("1234");
    at("ATE0\r");
    at("AT+CPIN=1234\r");
    // Starts the web application, which the restart must forget.
    device().webInput("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n");
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::None);

    // Whatever follows the restart command is never answered.
    EXPECT_EQ(at("AT+CFUN=1,1\rAT+CGMM\r"), "\r\nOK\r\n");
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::Restart);
    // Taking the event consumes it, so a second take gives None.
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::None);
    EXPECT_TRUE(device().returnsAfterPowerCycle());

    device().powerCycle();
    // After the power cycle echo is back on and the SIM asks for its PIN again.
    EXPECT_TRUE(device().atPort().echo());
    EXPECT_FALSE(device().state().webApplicationStarted);
    EXPECT_EQ(at("AT+CPIN?\r"), "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
}

TEST_F(AtCommands, SimPinAndNetworkLists)
{
    config_.pin = QStringLiteral("1234");
    config_.networks = *parseSimNetworks(u"Home Net=25001, Roam=25002");
    at("ATE0\r");
    EXPECT_EQ(at("AT+CPIN?\r"), "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    EXPECT_EQ(at("AT+COPS?\r"), "\r\n+CME ERROR: SIM PIN required\r\n");
    EXPECT_EQ(at("AT+CPIN=0000\r"), "\r\n+CME ERROR: incorrect password\r\n");
    EXPECT_EQ(at("AT+CPIN=1234\r"), "\r\nOK\r\n");
    EXPECT_EQ(at("AT+CPIN?\r"), "\r\n+CPIN: READY\r\n\r\nOK\r\n");
    // The first listed network is the one reported as registered.
    EXPECT_EQ(at("AT+COPS?\r"), "\r\n+COPS: 0,0,\"Home Net\",2\r\n\r\nOK\r\n");
    EXPECT_EQ(at("AT+COPS=?\r"),
              "\r\n+COPS: (2,\"Home Net\",\"Home Net\",\"25001\",2),"
              "(1,\"Roam\",\"Roam\",\"25002\",2),,(0-4),(0-2)\r\n\r\nOK\r\n");
}

TEST(SimNetworks, ParsesTheOptionAndRefusesWhatCannotBeListed)
{
    const std::optional<QList<SimNetwork>> parsed = parseSimNetworks(u"A=25001,B b=260011");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (QList<SimNetwork>{{QStringLiteral("A"), QStringLiteral("25001")},
                                          {QStringLiteral("B b"), QStringLiteral("260011")}}));
    // Refused inputs: no '=', an empty name, a letter in the code, a quote in the name, and a
    // three-digit code.
    for (const char16_t* bad : {u"A", u"=25001", u"A=2500x", u"A\"x=25001", u"A=123"})
        EXPECT_FALSE(parseSimNetworks(bad)) << QString::fromUtf16(bad).toStdString();
}

}  // namespace
}  // namespace telmara
