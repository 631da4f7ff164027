#pragma once
// The local web server on a free port with a fake modem that records what reaches it, and
// real TCP clients. The server's time-outs are a test's choice.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "webbridge/HttpProxyServer.h"

namespace telmara {

// Framed by Content-Length 2, so a keep-alive connection stays usable after it.
inline const QByteArray kModemAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// Long enough that no time-out ends a connection a test still uses.
inline constexpr ProxyTiming kRelaxedTiming{5000, 5000, 5000, 1000};

class ProxyServerFixture : public ::testing::Test {
protected:
    // One hour in milliseconds, too long for any test to reach.
    static constexpr int kHourMs = 3600 * 1000;

    void SetUp() override { startServer(kRelaxedTiming); }

    void startServer(ProxyTiming timing)
    {
        // Port 0, with port() read afterwards. The lambda captures this, so the server must be
        // destroyed before the fixture's members, which TearDown does.
        server = std::make_unique<HttpProxyServer>(
            [this](const QStringList& head, const QByteArray& body) { return onModem(head, body); },
            0, timing);
        ASSERT_TRUE(server->start()) << qPrintable(server->errorString());
    }

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server->port()); }
    // Any extra header lines go before the closing blank line and must end with their own CRLF.
    QByteArray get(const QByteArray& protocol = "HTTP/1.1", const QByteArray& extra = {}) const
    {
        return "GET /status " + protocol + "\r\nHost: " + host() + "\r\n" + extra + "\r\n";
    }

    std::unique_ptr<QTcpSocket> connectClient() const
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), server->port());
        EXPECT_TRUE(socket->waitForConnected(5000));
        return socket;
    }

    // Sends `request` and reads `size` bytes of answer, or what came until the server closed.
    static QByteArray exchange(QTcpSocket& socket, const QByteArray& request, qsizetype size)
    {
        socket.write(request);
        socket.waitForBytesWritten(5000);
        return receive(socket, size);
    }
    static QByteArray receive(QTcpSocket& socket, qsizetype size)
    {
        QByteArray answer;
        const QDeadlineTimer deadline(5000);
        // Each read asks only for the bytes still missing. The loop gives up after 5 seconds
        // overall. It also stops early when nothing is buffered, nothing arrives within 50 ms, the
        // socket is no longer connected, and still nothing is buffered. A closed connection
        // therefore returns what came before the close.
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
        // True if the socket is already unconnected, or if it disconnects within 5 seconds.
        return socket.state() == QAbstractSocket::UnconnectedState ||
               socket.waitForDisconnected(5000);
    }

    QList<QStringList> heads() const
    {
        const std::lock_guard lock(mutex);
        return seenHeads;
    }
    QList<QByteArray> bodies() const
    {
        const std::lock_guard lock(mutex);
        return seenBodies;
    }
    void setModemAnswer(const QByteArray& answer)
    {
        const std::lock_guard lock(mutex);
        modemAnswer = answer;
    }

    // The modem keeps every request until release(); waits for `count` to be held.
    void holdRequests()
    {
        const std::lock_guard lock(mutex);
        holding = true;
    }
    bool waitUntilHeld(int count)
    {
        std::unique_lock lock(mutex);
        // The count compares against every head recorded since the server started, not only the
        // held ones. It returns false after 10 seconds.
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return seenHeads.size() >= count; });
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }

    void TearDown() override
    {
        // Unblocks any held exchange first, so that destroying the server does not wait on it.
        release();
        server.reset();
    }

    std::unique_ptr<HttpProxyServer> server;

private:
    QByteArray onModem(const QStringList& head, const QByteArray& body)
    {
        std::unique_lock lock(mutex);
        // The request is recorded and notified before the wait. This lets waitUntilHeld count it
        // while it is still held.
        seenHeads.append(head);
        seenBodies.append(body);
        changed.notify_all();
        // Blocks the calling thread for as long as holding is set.
        changed.wait(lock, [this] { return !holding; });
        return modemAnswer;
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    QList<QStringList> seenHeads;
    QList<QByteArray> seenBodies;
    QByteArray modemAnswer = kModemAnswer;
    bool holding = false;
};

}  // namespace telmara
