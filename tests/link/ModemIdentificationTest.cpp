/*
 * Checks ModemSession's identification over a scripted AT port on a virtual clock. It covers the
 * model query alone, the full read of model, firmware and IMEI, the +++ escape after a failure,
 * and starting the web application on a separate port handed to a web-port sink. Each test checks
 * the parsed answers, the exact commands written and how often the port's input is purged.
 */
#include <gtest/gtest.h>

#include "RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/ModemSession.h"
#include "link/testing/ScriptedSerialChannel.h"

namespace telmara {
namespace {

// Two application entries; only the zelmodem line supplies the firmware, here 1.1.27, and the
// other's 9.9.9 is ignored.
const QByteArray kListing =
    "\r\n^SJAM: \"a:/other.jar\",\"other\",\"Maker\",\"9.9.9\",0,0\r\n"
    "^SJAM: \"a:/zelmodem.jar\",\"zelmodem\",\"Maker\",\"1.1.27\",0,0\r\n\r\nOK\r\n";

class Identification : public testing::Test {
protected:
    // The session owns the port, while port keeps a raw pointer so the tests can script and
    // inspect it.
    Identification()
    {
        auto channel = std::make_unique<ScriptedSerialChannel>(clock);
        port = channel.get();
        port->open();
        port->setReadTimeout(3000);
        session.setAtPort(std::move(channel));
    }

    VirtualClock clock;
    RecordingLinkHost host;
    ModemSession session{host, clock};
    ScriptedSerialChannel* port = nullptr;  // owned by the session
};

struct ModelCase {
    const char* name;
    QByteArray answer;
    TModemModel model;
};

class DetectModelCases : public Identification, public testing::WithParamInterface<ModelCase> {};

// One detection writes a single command and purges once.
TEST_P(DetectModelCases, ReadsTheModelString)
{
    port->expect("AT+CGMM\r\n", GetParam().answer);
    EXPECT_EQ(session.DetectModel(), GetParam().model);
    EXPECT_EQ(session.model(), GetParam().model);
    EXPECT_EQ(port->writes(), QList<QByteArray>{"AT+CGMM\r\n"});
    EXPECT_EQ(port->purgeCount(), 1);
}

// An echo before the answer and a missing leading line break are accepted. Lower case, another
// model, a missing OK or silence all give TNone.
INSTANTIATE_TEST_SUITE_P(
    Answers, DetectModelCases,
    testing::Values(ModelCase{"EchoAndLineBreaks", "AT+CGMM\r\r\nKA50-ZEL\r\n\r\nOK\r\n",
                              TModemModel::TModem_KA50_ZEL},
                    ModelCase{"Px1", "\r\nPX1-ZEL\r\n\r\nOK\r\n", TModemModel::TModem_PX1_ZEL},
                    ModelCase{"Px2", "PX2-ZEL\r\nOK\r\n", TModemModel::TModem_PX2_ZEL},
                    ModelCase{"LowerCase", "\r\nka50-zel\r\n\r\nOK\r\n", TModemModel::TNone},
                    ModelCase{"OtherModel", "\r\nEHS6\r\n\r\nOK\r\n", TModemModel::TNone},
                    ModelCase{"NoOk", "\r\nKA50-ZEL\r\n", TModemModel::TNone},
                    ModelCase{"Silent", "", TModemModel::TNone}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// Model, application list and IMEI are asked in that order, with one purge per command.
TEST_F(Identification, ReadModemInfoCollectsModelFirmwareAndImei)
{
    port->expect("AT+CGMM\r\n", "\r\nPX2-ZEL\r\n\r\nOK\r\n");
    port->expect("AT^SJAM=4\r\n", kListing);
    port->expect("AT+GSN\r\n", "\r\n356789012345678\r\n\r\nOK\r\n");
    session.ReadModemInfo();
    EXPECT_EQ(session.model(), TModemModel::TModem_PX2_ZEL);
    EXPECT_EQ(session.fwVersion(), QStringLiteral("1.1.27"));
    EXPECT_EQ(session.Imei(), QStringLiteral("356789012345678"));
    EXPECT_EQ(port->writes(), (QList<QByteArray>{"AT+CGMM\r\n", "AT^SJAM=4\r\n", "AT+GSN\r\n"}));
    EXPECT_EQ(port->purgeCount(), 3);
}

// Three listings that all yield the firmware "Error": no zel entry, a zel entry too short to hold
// a version (the later, longer one is not used), and a listing without OK. The IMEI answer lacks
// OK, so the IMEI stays empty.
TEST_F(Identification, MissingVersionReadsErrorAndMissingImeiStaysEmpty)
{
    const QList<QByteArray> listings{
        "\r\n^SJAM: \"a:/other.jar\",\"other\",\"Maker\",\"9.9.9\"\r\n\r\nOK\r\n",
        // The first line with "zel" decides, even when it is too short.
        "\r\n^SJAM: \"a:/zel.jar\",\"zel\",\"Maker\"\r\n^SJAM: "
        "\"zel\",\"\",\"\",\"1.0.0\"\r\nOK\r\n",
        kListing.chopped(4),  // no OK: the strict wait yields nothing
    };
    // The same session and port are reused, and each round scripts its answers anew.
    for (const QByteArray& listing : listings) {
        SCOPED_TRACE(listing.toStdString());
        port->expect("AT+CGMM\r\n", "KA50-ZEL\r\nOK\r\n");
        port->expect("AT^SJAM=4\r\n", listing);
        port->expect("AT+GSN\r\n", "\r\n356789012345678\r\n");
        session.ReadModemInfo();
        EXPECT_EQ(session.fwVersion(), QStringLiteral("Error"));
        EXPECT_EQ(session.Imei(), QString());
    }
}

// An unknown model throws at once, before the firmware or IMEI is asked for.
TEST_F(Identification, UnknownModelStopsIdentification)
{
    port->expect("AT+CGMM\r\n", "\r\nka50-zel\r\n\r\nOK\r\n");
    try {
        session.ReadModemInfo();
        FAIL() << "no error";
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Error obtaining modem model"));
    }
    EXPECT_EQ(port->writes().size(), 1);
}

// The escape first waits 500 ms on the virtual clock and then writes +++. A write failing during
// the escape does not escape as an exception.
TEST_F(Identification, EscapeAfterFailureWaitsThenWritesPlusPlusPlus)
{
    session.escapeOnFailure();
    EXPECT_EQ(clock.now(), 500);
    EXPECT_EQ(port->writes(), QList<QByteArray>{"+++"});
    port->failWrites(true);
    EXPECT_NO_THROW(session.escapeOnFailure());
}

// Takes ownership of the web port the session accepts, so the test can compare it with the channel
// it handed in.
class RecordingSink : public WebPortSink {
public:
    void setCPort(std::unique_ptr<SerialChannel> port) override { held = std::move(port); }
    std::unique_ptr<SerialChannel> held;
};

struct ServletCase {
    const char* name;
    QByteArray startAnswer;
    QByteArray pageAnswer;
    bool failWrites;
    bool accepted;
    QList<QByteArray> writes;
};

class StartServletCases : public Identification, public testing::WithParamInterface<ServletCase> {};

// An accepted port reaches the sink still open, with exactly the listed writes; a rejected one
// never reaches the sink.
TEST_P(StartServletCases, AcceptsAnAnsweringPortOnly)
{
    const ServletCase& c = GetParam();
    RecordingSink sink;
    session.setWebPortSink(&sink);
    auto web = std::make_unique<ScriptedSerialChannel>(clock, QStringLiteral("/dev/web"));
    ScriptedSerialChannel* webPort = web.get();
    web->open();
    web->setReadTimeout(3000);
    web->failWrites(c.failWrites);
    web->expect("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n", c.startAnswer);
    web->expect("at^zel_html_get\r\n", c.pageAnswer);
    EXPECT_EQ(session.StartServlet(std::move(web)), c.accepted);
    EXPECT_EQ(sink.held != nullptr, c.accepted);
    if (c.accepted) {
        EXPECT_EQ(sink.held.get(), webPort);
        EXPECT_EQ(webPort->writes(), c.writes);
        EXPECT_TRUE(webPort->isOpen());
    }
}

const QByteArray kStart = "AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n";

// OK to the start command is enough on its own. After ERROR, the page query decides, and any
// answer, even a near-blank page, is accepted. No answer, or a failing write, rejects the port.
INSTANTIATE_TEST_SUITE_P(
    Answers, StartServletCases,
    testing::Values(ServletCase{"Started", "\r\nOK\r\n", "", false, true, {kStart}},
                    ServletCase{"AlreadyRunning",
                                "\r\nERROR\r\n",
                                "<html><body>status</body></html>",
                                false,
                                true,
                                {kStart, "at^zel_html_get\r\n"}},
                    ServletCase{"NoAnswer", "", "", false, false, {}},
                    ServletCase{"BlankPage",
                                "\r\nERROR\r\n",
                                " \r\n</html>",
                                false,
                                true,
                                {kStart, "at^zel_html_get\r\n"}},
                    ServletCase{"WriteFails", "\r\nOK\r\n", "", true, false, {}}),
    [](const testing::TestParamInfo<ServletCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace telmara
