/*
 * Tests WebTunnel over a ScriptedSerialChannel, where each expect pairs a write with its scripted
 * reply. The cases cover framing the request with "at^zel_http" and dropping the echo from the
 * answer. They also cover repeating once after ERROR, with the web application started in between,
 * and repeating once after a missing echo. Further cases end an answer by its Content-Length or by
 * "</html>", drop tildes outside a length-framed body, and refuse oversized answers. Every
 * dialogue expects the port closed again afterwards.
 */
#include <gtest/gtest.h>

#include "link/testing/ScriptedSerialChannel.h"
#include "webbridge/WebTunnel.h"

namespace telmara {
namespace {

// The final empty string produces the blank line that closes kGetFrame.
const QStringList kGetHead{QStringLiteral("GET /status HTTP/1.1"),
                           QStringLiteral("Host: 127.0.0.1:8181"), QString()};
const QByteArray kGetFrame = "at^zel_http\r\nGET /status HTTP/1.1\r\nHost: 127.0.0.1:8181\r\n\r\n";
const QByteArray kStartApplication = "AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n";
// Every answer must begin with this echo; what follows it is returned.
const QByteArray kEcho = "at^zel_http:\r\n";
const QByteArray kEmptyAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

class WebTunnelTest : public ::testing::Test {
protected:
    WebTunnelTest()
    {
        auto channel = std::make_unique<ScriptedSerialChannel>(clock);
        // A raw pointer is kept before ownership moves, so the test can still script and inspect
        // the port the tunnel owns.
        port = channel.get();
        tunnel.setCPort(std::move(channel));
    }

    QByteArray get() { return tunnel.proxyToModem(kGetHead, {}, QStringLiteral("/status"), 0); }

    VirtualClock clock;
    WebTunnel tunnel{clock, LinkTiming{}};
    ScriptedSerialChannel* port = nullptr;  // owned by the tunnel
};

TEST_F(WebTunnelTest, FramesRequestAndReturnsAnswerWithoutEcho)
{
    // Default timing gives a 15000 ms read time-out, and the port stays closed until an exchange
    // needs it.
    EXPECT_EQ(port->readTimeout(), 15000);
    EXPECT_FALSE(port->isOpen());
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    port->expect(kGetFrame, kEcho + answer);

    EXPECT_EQ(get(), answer);
    EXPECT_EQ(port->written(), kGetFrame);
    // The port is purged at least once before the request is written.
    EXPECT_GE(port->purgeCount(), 1);
    EXPECT_FALSE(port->isOpen());
}

TEST_F(WebTunnelTest, PostSendsItsBodyAfterTheHead)
{
    const QStringList head{QStringLiteral("POST /general/upload_configuration/ HTTP/1.1"),
                           QStringLiteral("Content-length: 10"), QString()};
    port->expect("0123456789", kEcho + kEmptyAnswer);

    // The body follows the head's blank line directly, with nothing added after it.
    EXPECT_EQ(tunnel.exchange()(head, "0123456789"), kEmptyAnswer);
    EXPECT_EQ(port->written(),
              "at^zel_http\r\nPOST /general/upload_configuration/ HTTP/1.1\r\n"
              "Content-length: 10\r\n\r\n0123456789");
}

TEST_F(WebTunnelTest, RefusedCommandStartsTheApplicationAndRepeatsOnce)
{
    // After ERROR, the tunnel writes the application start command and then repeats the same frame
    // once.
    port->expect(kGetFrame, "ERROR\r\n");
    port->expect(kStartApplication, "OK\r\n");
    port->expect(kGetFrame, kEcho + kEmptyAnswer);

    EXPECT_EQ(get(), kEmptyAnswer);
    EXPECT_EQ(port->written(), kGetFrame + kStartApplication + kGetFrame);
    // The virtual clock moved on by at least 1000 ms between the start command and the repeat.
    EXPECT_GE(clock.now(), 1000);
    EXPECT_FALSE(port->isOpen());
}

struct FailingDialogue {
    const char* name;
    // Answers pair with expectedWrites by index; value(i) past the end yields an empty reply.
    QList<QByteArray> answers;  // to the request, then to whatever follows
    QList<QByteArray> expectedWrites;
};

class WebTunnelFailureTest : public WebTunnelTest,
                             public ::testing::WithParamInterface<FailingDialogue> {};

TEST_P(WebTunnelFailureTest, GivesNoAnswerAfterOneRepetition)
{
    const FailingDialogue& dialogue = GetParam();
    for (qsizetype i = 0; i < dialogue.expectedWrites.size(); ++i)
        port->expect(dialogue.expectedWrites[i], dialogue.answers.value(i));

    EXPECT_TRUE(get().isEmpty());
    EXPECT_EQ(port->writes(), dialogue.expectedWrites);
    EXPECT_FALSE(port->isOpen());
}

// Two refusals, a refused or unanswered application start, two echo-less answers and total silence
// each end with no answer. A failed start is not followed by a repeat of the request.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, WebTunnelFailureTest,
    ::testing::Values(
        FailingDialogue{"RefusedTwice",
                        {"ERROR\r\n", "OK\r\n", "ERROR\r\n"},
                        {kGetFrame, kStartApplication, kGetFrame}},
        FailingDialogue{
            "ApplicationDoesNotStart", {"ERROR\r\n", "ERROR\r\n"}, {kGetFrame, kStartApplication}},
        FailingDialogue{"ApplicationSilent", {"ERROR\r\n"}, {kGetFrame, kStartApplication}},
        FailingDialogue{"NoEchoTwice", {"HTTP/1.1 200 OK\r\n", "\r\n"}, {kGetFrame, kGetFrame}},
        FailingDialogue{"Silent", {}, {kGetFrame, kGetFrame}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTunnelTest, MissingEchoIsRepeatedOnce)
{
    port->expect(kGetFrame, "garbage\r\n");
    port->expect(kGetFrame, kEcho + kEmptyAnswer);
    EXPECT_EQ(get(), kEmptyAnswer);
}

TEST_F(WebTunnelTest, PageWithoutLengthEndsAtHtmlEndAndRestIsClearedBeforeNextExchange)
{
    // In a page without Content-Length, tildes are removed ("~1~" becomes "1") and reading stops
    // at the first "</html>". The trailing "LEFTOVER</html>" is not returned, and the next
    // exchange is answered normally.
    const QByteArray page = "HTTP/1.1 200 OK\r\n\r\n<html><b>~1~</b></html>";
    port->expect(kGetFrame, kEcho + page + "LEFTOVER</html>");
    port->expect(kGetFrame, kEcho + kEmptyAnswer);

    EXPECT_EQ(get(), "HTTP/1.1 200 OK\r\n\r\n<html><b>1</b></html>");
    EXPECT_EQ(get(), kEmptyAnswer);
}

TEST_F(WebTunnelTest, TildesDroppedFromHeadButKeptInLengthBody)
{
    // Tildes are removed from the head (X-~Id becomes X-Id), but the three-byte body announced by
    // Content-Length is kept as sent.
    port->expect(kGetFrame, kEcho + "HTTP/1.1 200 OK\r\nX-~Id: 7\r\nContent-Length: 3\r\n\r\n~~~");
    EXPECT_EQ(get(), "HTTP/1.1 200 OK\r\nX-Id: 7\r\nContent-Length: 3\r\n\r\n~~~");
}

TEST_F(WebTunnelTest, LengthBodyWaitsForLatePiecesAndGivesUpAfterFiveEmptyReads)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
    // A pause shorter than the port's time-out is not a miss.
    port->expect(kGetFrame, {{0, kEcho + head + "0123"}, {14000, "4567"}});
    // Only 4 of the 10 announced bytes arrive. After five reads that return nothing, each waiting
    // the 15000 ms time-out, the tunnel returns what it has, so at least 75000 ms pass.
    port->expect(kGetFrame, {{0, kEcho + head + "abcd"}});

    EXPECT_EQ(get(), head + "01234567");
    const qint64 start = clock.now();
    EXPECT_EQ(get(), head + "abcd");
    EXPECT_GE(clock.now() - start, 5 * 15000);
}

TEST_F(WebTunnelTest, RunawayAnswersCountAsNoAnswer)
{
    QByteArray longHead = "HTTP/1.1 200 OK\r\n";
    // 100-byte filler lines are added until the head exceeds kMaxHeadSize; the answer is then
    // refused even though its head closes properly.
    while (longHead.size() <= WebTunnel::kMaxHeadSize)
        longHead += "X-Filler: " + QByteArray(100, 'x') + "\r\n";
    port->expect(kGetFrame, kEcho + longHead + "\r\n");
    // A declared body length of 67108865 bytes is refused as well, though only three bytes follow.
    port->expect(kGetFrame, kEcho + "HTTP/1.1 200 OK\r\nContent-Length: 67108865\r\n\r\nabc");

    EXPECT_TRUE(get().isEmpty());
    EXPECT_TRUE(get().isEmpty());
}

TEST(WebTunnelPortTest, NoPortOrFailingPortGivesNoAnswer)
{
    VirtualClock clock;
    // A timing factor of 0.01 scales the 15000 ms read time-out down to the 150 checked below.
    WebTunnel tunnel(clock, LinkTiming{0.01});
    EXPECT_FALSE(tunnel.hasCPort());
    EXPECT_TRUE(tunnel.proxyToModem(kGetHead, {}, QStringLiteral("/status"), 0).isEmpty());

    auto channel = std::make_unique<ScriptedSerialChannel>(clock);
    ScriptedSerialChannel* port = channel.get();
    // A port that fails to open still counts as present for hasCPort, yet every request through it
    // gets no answer.
    channel->failOpenWith(QStringLiteral("Port is gone"));
    tunnel.setCPort(std::move(channel));
    EXPECT_TRUE(tunnel.hasCPort());
    EXPECT_EQ(port->readTimeout(), 150);
    EXPECT_TRUE(tunnel.proxyToModem(kGetHead, {}, QStringLiteral("/status"), 0).isEmpty());

    // withdraw removes the port, so hasCPort turns false again.
    tunnel.withdraw();
    EXPECT_FALSE(tunnel.hasCPort());
}

}  // namespace
}  // namespace telmara
