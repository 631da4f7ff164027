#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <memory>
#include <mutex>
#include <vector>

#include "link/testing/VirtualClock.h"
#include "webbridge/HttpProxyServer.h"
#include "webbridge/HttpRequestReader.h"
#include "webbridge/WebTunnel.h"

namespace telmara {
namespace {

// ---- What a client sends, read piece by piece ----

struct ReaderCase {
    const char* name;
    QByteArray input;
    HttpRequestReader::Status status;
    QString method = {}, uri = {}, protocol = {};
    qint64 contentLength = -1;
    bool closeAfter = false;
    QByteArray body = {};
};

class HttpRequestReaderTest : public ::testing::TestWithParam<ReaderCase> {};
using S = HttpRequestReader::Status;

TEST_P(HttpRequestReaderTest, ReadsTheRequestAlsoByteByByte)
{
    const ReaderCase& c = GetParam();
    for (const bool byteByByte : {false, true}) {
        HttpRequestReader reader;
        HttpRequest request;
        S status = S::NeedMore;
        if (byteByByte) {
            for (qsizetype i = 0; i < c.input.size() && status == S::NeedMore; ++i) {
                reader.append(c.input.sliced(i, 1));
                status = reader.next(request);
            }
        } else {
            reader.append(c.input);
            status = reader.next(request);
        }
        ASSERT_EQ(status, c.status) << byteByByte;
        if (status != HttpRequestReader::Status::Ready) continue;
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.uri, c.uri);
        EXPECT_EQ(request.protocol, c.protocol);
        EXPECT_EQ(request.contentLength, c.contentLength);
        EXPECT_EQ(request.closeAfter, c.closeAfter);
        EXPECT_EQ(request.body, c.body);
        EXPECT_TRUE(request.headers.last().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HttpRequestReaderTest,
    ::testing::Values(
        ReaderCase{"ProtocolIsTheRest",
                   "GET /a HTTP/1.1 x\r\n\r\n",
                   S::Ready,
                   "GET",
                   "/a",
                   "HTTP/1.1 x",
                   -1,
                   false,
                   {}},
        ReaderCase{"Http11",
                   "GET /a HTTP/1.1\r\nHost: h\r\n\r\n",
                   S::Ready,
                   "GET",
                   "/a",
                   "HTTP/1.1",
                   -1,
                   false,
                   {}},
        ReaderCase{
            "Http10", "GET / HTTP/1.0\r\n\r\n", S::Ready, "GET", "/", "HTTP/1.0", -1, true, {}},
        ReaderCase{"ConnectionClose",
                   "GET / HTTP/1.1\r\nconnection: close\r\n\r\n",
                   S::Ready,
                   "GET",
                   "/",
                   "HTTP/1.1",
                   -1,
                   true,
                   {}},
        ReaderCase{"NoProtocolNoHeaders", "get /x\r\n", S::Ready, "get", "/x", "", -1, true, {}},
        ReaderCase{"BareLineFeeds", "POST / HTTP/1.1\nContent-Length: 2\n\nabc", S::Ready, "POST",
                   "/", "HTTP/1.1", 2, false, "ab"},
        ReaderCase{"LengthNotANumber",
                   "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n",
                   S::Ready,
                   "POST",
                   "/",
                   "HTTP/1.1",
                   -1,
                   false,
                   {}},
        ReaderCase{"LengthWithoutSpace",
                   "POST / HTTP/1.1\r\nContent-Length:4\r\n\r\n",
                   S::Ready,
                   "POST",
                   "/",
                   "HTTP/1.1",
                   -1,
                   false,
                   {}},
        ReaderCase{"BodyNotYetComplete", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nab",
                   S::NeedMore},
        ReaderCase{"EmptyRequestLine", "\r\n", S::Failed},
        ReaderCase{"NoUri", "GET\r\n", S::Failed},
        ReaderCase{"NotHttp", "GET / FTP/1.0\r\n", S::Failed},
        ReaderCase{"LineTooLong", "GET /" + QByteArray(9000, 'a'), S::Failed},
        ReaderCase{"TooManyHeaderLines",
                   "GET / HTTP/1.1\r\n" + QByteArray("X: y\r\n").repeated(101), S::Failed},
        ReaderCase{"BodyTooLarge", "POST / HTTP/1.1\r\nContent-Length: 16777217\r\n\r\n",
                   S::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequestReaderPipelineTest, KeepsWhatFollowsForTheNextRequest)
{
    HttpRequestReader reader;
    reader.append("POST /1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /2 HTTP/1.1\r\n\r\n");
    HttpRequest first, second;
    ASSERT_EQ(reader.next(first), S::Ready);
    ASSERT_EQ(reader.next(second), S::Ready);
    EXPECT_EQ(first.body, "abc");
    EXPECT_EQ(first.headers, (QStringList{"POST /1 HTTP/1.1", "Content-Length: 3", ""}));
    EXPECT_EQ(second.uri, "/2");
    EXPECT_EQ(reader.next(first), S::NeedMore);
}

// ---- The server with a real client ----

const QByteArray kModemAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

class HttpProxyServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << qPrintable(server.errorString()); }

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server.port()); }
    QByteArray get(const QByteArray& protocol = "HTTP/1.1", const QByteArray& extra = {}) const
    {
        return "GET /status " + protocol + "\r\nHost: " + host() + "\r\n" + extra + "\r\n";
    }

    std::unique_ptr<QTcpSocket> connectClient() const
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), server.port());
        EXPECT_TRUE(socket->waitForConnected(5000));
        return socket;
    }

    // Sends `request` and reads `size` bytes of answer, or what came until the server closed.
    static QByteArray exchange(QTcpSocket& socket, const QByteArray& request, qsizetype size)
    {
        socket.write(request);
        socket.waitForBytesWritten(5000);
        QByteArray answer;
        const QDeadlineTimer deadline(5000);
        while (answer.size() < size && !deadline.hasExpired()) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(50) &&
                socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
                break;
            answer += socket.read(size - answer.size());
        }
        return answer;
    }

    static bool closedByServer(QTcpSocket& socket)
    {
        return socket.state() == QAbstractSocket::UnconnectedState ||
               socket.waitForDisconnected(5000);
    }

    QList<QByteArray> bodies() const
    {
        const std::lock_guard lock(mutex);
        return seenBodies;
    }

    mutable std::mutex mutex;
    QList<QStringList> seenHeads;
    QList<QByteArray> seenBodies;
    QByteArray modemAnswer = kModemAnswer;
    HttpProxyServer server{[this](const QStringList& head, const QByteArray& body) {
                               const std::lock_guard lock(mutex);
                               seenHeads.append(head);
                               seenBodies.append(body);
                               return modemAnswer;
                           },
                           0, LinkTiming{0.01}};
};

TEST_F(HttpProxyServerTest, KeepsHttp11ConnectionOpenForTheNextRequest)
{
    auto client = connectClient();
    EXPECT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    EXPECT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);

    const std::lock_guard lock(mutex);
    ASSERT_EQ(seenHeads.size(), 2);
    EXPECT_EQ(seenHeads[0], (QStringList{"GET /status HTTP/1.1", "Host: " + host(), ""}));
}

TEST_F(HttpProxyServerTest, ClosesAfterAnswerWhenTheClientAsks)
{
    for (const QByteArray& request : {get("HTTP/1.0"), get("HTTP/1.1", "Connection: close\r\n")}) {
        auto client = connectClient();
        EXPECT_EQ(exchange(*client, request, kModemAnswer.size()), kModemAnswer)
            << request.constData();
        EXPECT_TRUE(closedByServer(*client)) << request.constData();
    }
}

TEST_F(HttpProxyServerTest, ClosesAfterAnAnswerOnlyTheConnectionEndCanFrame)
{
    {
        const std::lock_guard lock(mutex);
        modemAnswer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html></html>";
    }
    auto client = connectClient();
    EXPECT_EQ(exchange(*client, get(), 1000), modemAnswer);
    EXPECT_TRUE(closedByServer(*client));
}

TEST_F(HttpProxyServerTest, LowerCaseMethodGets504WithoutReachingTheModem)
{
    auto client = connectClient();
    const QByteArray request = "get /status HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    EXPECT_EQ(exchange(*client, request, 1000), "HTTP/1.1 504 Gateway Timeout\r\n\r\n");
    EXPECT_TRUE(bodies().isEmpty());
}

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
    bool served;
};

class HttpProxyServerAddressTest : public HttpProxyServerTest,
                                   public ::testing::WithParamInterface<AddressCase> {};

TEST_P(HttpProxyServerAddressTest, ServesOnlyRequestsAddressedToItself)
{
    QByteArray headers = GetParam().headers;
    headers.replace("{port}", QByteArray::number(server.port()));
    auto client = connectClient();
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

TEST_F(HttpProxyServerTest, RefusesConnectionsBeyondTheLimitUntilOneEnds)
{
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < HttpProxyServer::kMaxConnections; ++i) {
        clients.push_back(connectClient());
        ASSERT_EQ(exchange(*clients.back(), get(), kModemAnswer.size()), kModemAnswer);
    }
    auto extra = connectClient();
    EXPECT_TRUE(closedByServer(*extra));

    clients.front()->disconnectFromHost();
    clients.erase(clients.begin());
    QByteArray answer;
    for (const QDeadlineTimer deadline(5000); answer.isEmpty() && !deadline.hasExpired();) {
        auto retry = connectClient();
        answer = exchange(*retry, get(), kModemAnswer.size());
    }
    EXPECT_EQ(answer, kModemAnswer);
}

TEST_F(HttpProxyServerTest, StopEndsIdleConnections)
{
    auto client = connectClient();
    ASSERT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    server.stop();
    EXPECT_TRUE(closedByServer(*client));
    EXPECT_FALSE(server.isRunning());
}

TEST(HttpProxyServerTunnelTest, AnswersNoResponsePageWithoutWebPort)
{
    VirtualClock clock;
    WebTunnel tunnel(clock, LinkTiming{});
    HttpProxyServer server(tunnel.exchange(), 0, LinkTiming{0.01});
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
