// How the local web server shares its connections: slow and idle clients lose theirs within
// the server's time-outs or to a newcomer, and stopping the server ends every wait at once.

#include <gtest/gtest.h>

#include <vector>

#include "ProxyServerFixture.h"

namespace telmara {
namespace {

using HttpProxyServerDeadlineTest = ProxyServerFixture;

// With time-outs of an hour, only the server's own rules can end a connection.
class HttpProxyServerSlotsTest : public ProxyServerFixture {
protected:
    void SetUp() override { startServer({kHourMs, kHourMs, kHourMs, kHourMs}); }

    // Fills every slot with a client that sent `sent` and waits for the rest of its request.
    std::vector<std::unique_ptr<QTcpSocket>> fillSlots(const QByteArray& sent)
    {
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < HttpProxyServer::kMaxConnections; ++i) {
            clients.push_back(connectClient());
            clients.back()->write(sent);
            clients.back()->waitForBytesWritten(5000);
        }
        return clients;
    }
};

TEST_F(HttpProxyServerDeadlineTest, ASlowRequestLosesItsConnectionWithinTheRequestTime)
{
    startServer({5000, 300, 5000, 1000});
    auto client = connectClient();
    client->write("GET /status HTTP/1.1\r\nHost: " + host() + "\r\n");
    // One complete header line at a time, each well within any per-line time-out: only a
    // deadline for the whole request ends this before the client is done.
    constexpr int kLines = 90;
    int sent = 0;
    for (; sent < kLines && client->state() == QAbstractSocket::ConnectedState; ++sent) {
        client->write("X-Slow: " + QByteArray::number(sent) + "\r\n");
        client->waitForBytesWritten(1000);
        if (client->waitForDisconnected(20)) break;
    }
    EXPECT_LT(sent, kLines);
    EXPECT_TRUE(closedByServer(*client));
    EXPECT_TRUE(client->readAll().isEmpty());
    EXPECT_TRUE(heads().isEmpty());
}

TEST_F(HttpProxyServerDeadlineTest, AnIdleConnectionIsClosedAfterTheIdleTime)
{
    startServer({200, 5000, 5000, 1000});
    auto client = connectClient();
    ASSERT_EQ(exchange(*client, get(), kModemAnswer.size()), kModemAnswer);
    EXPECT_TRUE(closedByServer(*client));
}

TEST_F(HttpProxyServerSlotsTest, ANewcomerReplacesTheConnectionThatWaitedLongest)
{
    // None of them has a whole request to serve yet.
    auto clients = fillSlots("GET /status HTTP/1.1\r\n");
    auto newcomer = connectClient();
    EXPECT_EQ(exchange(*newcomer, get(), kModemAnswer.size()), kModemAnswer);
    EXPECT_TRUE(closedByServer(*clients.front()));
    for (size_t i = 1; i < clients.size(); ++i)
        EXPECT_EQ(clients[i]->state(), QAbstractSocket::ConnectedState) << i;

    // A client that was not replaced still gets its request served.
    EXPECT_EQ(exchange(*clients[2], "Host: " + host() + "\r\n\r\n", kModemAnswer.size()),
              kModemAnswer);
}

TEST_F(HttpProxyServerSlotsTest, RefusesNewcomersOnlyWhileEverySlotIsServed)
{
    holdRequests();
    auto clients = fillSlots(get());
    ASSERT_TRUE(waitUntilHeld(HttpProxyServer::kMaxConnections));

    // Turned away at once: the connection may already be gone when the client looks.
    QTcpSocket refused;
    refused.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    if (refused.waitForConnected(5000)) refused.write(get());
    EXPECT_TRUE(closedByServer(refused));
    EXPECT_TRUE(refused.readAll().isEmpty());

    release();
    for (const auto& client : clients)
        EXPECT_EQ(receive(*client, kModemAnswer.size()), kModemAnswer);
    auto later = connectClient();
    EXPECT_EQ(exchange(*later, get(), kModemAnswer.size()), kModemAnswer);
}

TEST_F(HttpProxyServerSlotsTest, StopEndsWaitsThatWouldLastAnHour)
{
    auto idle = connectClient();
    auto halfway = connectClient();
    halfway->write("GET /status HTTP/1.1\r\nHost: ");
    ASSERT_TRUE(halfway->waitForBytesWritten(5000));
    auto answered = connectClient();
    ASSERT_EQ(exchange(*answered, get(), kModemAnswer.size()), kModemAnswer);

    // Returns only because stopping wakes the listener and every connection.
    server->stop();
    for (QTcpSocket* client : {idle.get(), halfway.get(), answered.get()})
        EXPECT_TRUE(closedByServer(*client));
    EXPECT_TRUE(server->start());
}

}  // namespace
}  // namespace telmara
