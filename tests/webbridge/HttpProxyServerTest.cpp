// The local web server with real clients: what it passes to the modem, what it answers
// itself, and which requests never reach the modem.

#include <gtest/gtest.h>

#include <QTcpSocket>

#include "ProxyServerFixture.h"
#include "link/testing/VirtualClock.h"
#include "webbridge/WebTunnel.h"

namespace telmara {
namespace {

using HttpProxyServerTest = ProxyServerFixture;

// kModemAnswer is framed by its Content-Length, so the same socket serves two requests and stays
// connected. Each head reaches the modem as its lines: the request line, then the headers, then an
// empty string for the blank line.
TEST_F(HttpProxyServerTest, KeepsHttp11ConnectionOpenForTheNextRequest)
{
    auto client = connectClient();
    EXPECT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    EXPECT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);

    ASSERT_EQ(heads().size(), 2);
    EXPECT_EQ(heads()[0], (QStringList{"GET /status HTTP/1.1", "Host: " + host(), ""}));
}

TEST_F(HttpProxyServerTest, ClosesAfterAnswerWhenTheClientAsks)
{
    // An HTTP/1.0 request line and an HTTP/1.1 request with Connection: close each get the full
    // answer, and then the server closes the connection.
    for (const QByteArray& request : {get("HTTP/1.0"), get("HTTP/1.1", "Connection: close\r\n")}) {
        auto client = connectClient();
        EXPECT_EQ(exchange(*client, request, kModemAnswer.size()), kModemAnswer)
            << request.constData();
        EXPECT_TRUE(closedByServer(*client)) << request.constData();
    }
}

TEST_F(HttpProxyServerTest, ClosesAfterAnAnswerOnlyTheConnectionEndCanFrame)
{
    // This answer has no Content-Length. Only the end of the connection can mark where its body
    // ends.
    const QByteArray unframed = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html></html>";
    setModemAnswer(unframed);
    auto client = connectClient();
    // The read asks for 1000 bytes, which is more than the answer holds. It still returns the
    // whole answer, because receive stops once the server has closed.
    EXPECT_EQ(exchange(*client, get(), 1000), unframed);
    EXPECT_TRUE(closedByServer(*client));
}

// A lower-case method is answered by the server itself with a bare 504 head.
TEST_F(HttpProxyServerTest, LowerCaseMethodGets504WithoutReachingTheModem)
{
    auto client = connectClient();
    const QByteArray request = "get /status HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    EXPECT_EQ(exchange(*client, request, 1000), "HTTP/1.1 504 Gateway Timeout\r\n\r\n");
    // An empty bodies() shows that the fake modem was never called.
    EXPECT_TRUE(bodies().isEmpty());
}

// The 10 bytes framed by Content-Length reach the modem as the body, separate from the head lines.
TEST_F(HttpProxyServerTest, PostBodyReachesTheModem)
{
    auto client = connectClient();
    const QByteArray request =
        "POST /up HTTP/1.1\r\nHost: " + host() + "\r\nContent-Length: 10\r\n\r\n0123456789";
    EXPECT_EQ(exchange(*client, request, kModemAnswer.size()), kModemAnswer);
    EXPECT_EQ(bodies(), QList<QByteArray>{"0123456789"});
}

struct AddressCase {
    const char* name;
    QByteArray headers;  // {port} stands for the server's port
    // True when the request should reach the modem and get kModemAnswer. False when the server
    // should refuse it with 403 and close.
    bool served;
};

class HttpProxyServerAddressTest : public HttpProxyServerTest,
                                   public ::testing::WithParamInterface<AddressCase> {};

TEST_P(HttpProxyServerAddressTest, ServesOnlyRequestsAddressedToItself)
{
    QByteArray headers = GetParam().headers;
    headers.replace("{port}", QByteArray::number(server->port()));
    auto client = connectClient();
    // A served case reads exactly the answer's size. A refused case asks for 1000 bytes, so the
    // read ends when the server closes.
    const QByteArray answer = exchange(*client, "GET / HTTP/1.1\r\n" + headers + "\r\n",
                                       GetParam().served ? kModemAnswer.size() : 1000);
    if (GetParam().served) {
        EXPECT_EQ(answer, kModemAnswer);
        EXPECT_EQ(bodies().size(), 1);
    } else {
        EXPECT_EQ(answer, "HTTP/1.1 403 Forbidden\r\n\r\n");
        EXPECT_TRUE(closedByServer(*client));
        EXPECT_TRUE(bodies().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpProxyServerAddressTest,
    ::testing::Values(
        AddressCase{"Localhost", "Host: LocalHost:{port}\r\n", true},
        AddressCase{"OwnOrigin", "Host: 127.0.0.1:{port}\r\nOrigin: http://localhost:{port}\r\n",
                    true},
        AddressCase{"NoHost", "", false},
        AddressCase{"ForeignHost", "Host: rebound.example:{port}\r\n", false},
        AddressCase{"OtherPort", "Host: 127.0.0.1:1{port}\r\n", false},
        AddressCase{"TwoHosts", "Host: 127.0.0.1:{port}\r\nHost: evil.example\r\n", false},
        AddressCase{"ForeignOrigin", "Host: 127.0.0.1:{port}\r\nOrigin: http://evil.example\r\n",
                    false},
        AddressCase{"NullOrigin", "Host: 127.0.0.1:{port}\r\nOrigin: null\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SmugglingCase {
    const char* name;
    // The head lines that follow the POST request line. The test adds the blank line and then the
    // smuggled request.
    QByteArray head;  // after the request line; {host} stands for the server's address
};

class HttpProxyServerSmugglingTest : public HttpProxyServerTest,
                                     public ::testing::WithParamInterface<SmugglingCase> {};

// Each head is followed by a second request that a modem framing the first one differently
// would take as its own.
TEST_P(HttpProxyServerSmugglingTest, RefusesHeadsTheModemCouldFrameOtherwise)
{
    QByteArray head = GetParam().head;
    head.replace("{host}", host());
    const QByteArray smuggled = "GET /admin HTTP/1.1\r\nHost: evil.example\r\n\r\n";
    auto client = connectClient();
    // Whatever the head is, the server must answer a bare 400 and close the connection.
    const QByteArray answer =
        exchange(*client, "POST /up HTTP/1.1\r\n" + head + "\r\n" + smuggled, 1000);
    EXPECT_EQ(answer, "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_TRUE(closedByServer(*client));
    // An empty heads() shows that neither the POST nor the GET /admin behind it reached the modem.
    EXPECT_TRUE(heads().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Heads, HttpProxyServerSmugglingTest,
    ::testing::Values(
        SmugglingCase{"TwoLengths", "Host: {host}\r\nContent-Length: 0\r\nContent-Length: 4\r\n"},
        SmugglingCase{"LengthAndChunked",
                      "Host: {host}\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n"},
        SmugglingCase{"Chunked", "Host: {host}\r\nTransfer-Encoding: chunked\r\n"},
        SmugglingCase{"MalformedLength", "Host: {host}\r\nContent-Length: 0x10\r\n"},
        SmugglingCase{"SpaceBeforeColon", "Host: {host}\r\nContent-Length : 5\r\n"},
        SmugglingCase{"FoldedLength", "Host: {host}\r\nX-A: b\r\n Content-Length: 5\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A keep-alive connection idle after its answer is closed by stop(), and isRunning() then reports
// false.
TEST_F(HttpProxyServerTest, StopEndsIdleConnections)
{
    auto client = connectClient();
    ASSERT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    server->stop();
    EXPECT_TRUE(closedByServer(*client));
    EXPECT_FALSE(server->isRunning());
}

// Here the fixture's fake modem is not used: a WebTunnel run by a VirtualClock supplies the
// exchange. Since no web port was ever handed to the tunnel, the server answers with its own 503
// HTML page.
TEST(HttpProxyServerTunnelTest, AnswersNoResponsePageWithoutWebPort)
{
    VirtualClock clock;
    WebTunnel tunnel(clock, LinkTiming{});
    HttpProxyServer server(tunnel.exchange(), 0, kRelaxedTiming);
    ASSERT_TRUE(server.start());
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("GET / HTTP/1.1\r\nHost: localhost:" + QByteArray::number(server.port()) +
                 "\r\n\r\n");
    QByteArray answer;
    while (client.waitForReadyRead(5000)) answer += client.readAll();
    answer += client.readAll();
    EXPECT_EQ(answer,
              "HTTP/1.1 503 Service Unavailable\r\nContent-type: Text/Html\r\n\r\n"
              "<html>\r\n<head><meta charset=\"utf-8\"></head>\r\n<body>\r\n"
              "Error: No response\r\n</body>\r\n</html>\r\n");
}

}  // namespace
}  // namespace telmara
