// Requests through the local proxy (4 keep-alive clients at once over loopback TCP) against
// the same requests handed by one caller straight to the tunnel, both ending at a port that
// answers at once. Prints requests per second of both, their ratio, and the median latency
// the proxy adds to a request, with its target; exits with 1 when the target is missed.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "BenchTiming.h"
#include "link/SerialChannel.h"
#include "webbridge/HttpProxyServer.h"
#include "webbridge/WebTunnel.h"

using namespace telmara;
using namespace telmara::bench;

namespace {

// The exit status depends only on this limit, compared with the difference between the proxied and
// the direct median latency; the two request rates and their ratio are only printed.
constexpr double kTargetAddedMedianMs = 2.0;
constexpr int kClients = 4;
// Both runs time this many requests: the proxied run gives each client kRequests / kClients, here
// 2000 / 4 = 500, so a count not divisible by kClients would drop the remainder from the proxied
// run.
constexpr int kRequests = 2000;

const QByteArray kAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 64\r\n\r\n" +
    QByteArray(64, 'x');

// A web port whose modem answers every request at once.
class InstantChannel : public SerialChannel {
public:
    void open() override { open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setFlowControl(FlowControl) override {}
    QString systemName() const override { return QStringLiteral("instant"); }
    void setReadTimeout(int ms) override { timeout_ = ms; }
    int readTimeout() const override { return timeout_; }
    // Hands out what is left of the pending answer from at_, at most maxBytes; for example, with
    // 100 bytes pending, at_ at 90 and maxBytes 64 it returns 10 bytes, and afterwards an empty
    // array until the next request arms a new answer.
    QByteArray read(qsizetype maxBytes) override
    {
        const qsizetype count = std::min(maxBytes, pending_.size() - at_);
        const QByteArray bytes = pending_.sliced(at_, count);
        at_ += count;
        return bytes;
    }
    void write(QByteArrayView bytes) override
    {
        // Only a write ending in a blank line, the end of a request head, arms an answer; every
        // other write is dropped.
        if (bytes.endsWith("\r\n\r\n")) {
            // The size check in main expects the tunnel to return exactly kAnswer, so the tunnel
            // must strip this leading line.
            pending_ = "at^zel_http:\r\n" + kAnswer;
            at_ = 0;
        }
    }
    // Marks everything read, so reads return nothing until the next request head.
    void purge() override { at_ = pending_.size(); }

private:
    bool open_ = false;
    int timeout_ = 0;
    QByteArray pending_;
    qsizetype at_ = 0;
};

// Runs `requests` keep-alive requests on one connection; appends each one's latency in ms.
bool runClient(quint16 port, int requests, std::vector<double>& latencies)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) return false;
    const QByteArray request =
        "GET /status HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    QElapsedTimer timer;
    for (int i = 0; i < requests; ++i) {
        timer.start();
        socket.write(request);
        qsizetype received = 0;
        // Reads exactly kAnswer.size() bytes and asks only for the remainder, so it never takes
        // bytes of a later answer; it waits only on an empty buffer and gives up after 5 s of
        // silence.
        while (received < kAnswer.size()) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(5000)) return false;
            received += socket.read(kAnswer.size() - received).size();
        }
        latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return true;
}

}  // namespace

int main()
{
    // now() always returns 0 and sleep() returns at once, so any wait the tunnel makes through
    // this clock costs nothing.
    class : public LinkClock {
    public:
        qint64 now() const override { return 0; }
        void sleep(int) override {}
    } clock;
    WebTunnel tunnel(clock, LinkTiming{});
    tunnel.setCPort(std::make_unique<InstantChannel>());
    const QStringList head{QStringLiteral("GET /status HTTP/1.1"),
                           QStringLiteral("Host: 127.0.0.1:8181"), QString()};

    std::vector<double> direct;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < kRequests; ++i) {
        QElapsedTimer one;
        one.start();
        // An answer of the wrong size ends the run with 2, so a broken tunnel is never timed as a
        // fast one.
        if (tunnel.proxyToModem(head, {}, QStringLiteral("/status"), 0).size() != kAnswer.size()) {
            std::fprintf(stderr, "proxy_bench: the tunnel gave a wrong answer\n");
            return 2;
        }
        direct.push_back(static_cast<double>(one.nsecsElapsed()) / 1e6);
    }
    const double directRate = kRequests / (static_cast<double>(total.nsecsElapsed()) / 1e9);

    HttpProxyServer server(tunnel.exchange(), 0);
    if (!server.start()) {
        std::fprintf(stderr, "proxy_bench: %s\n", qPrintable(server.errorString()));
        return 2;
    }
    // Each thread fills only its own vector, chosen by the copied c; the failure flag is the only
    // shared state, and the mutex guards it.
    std::vector<std::vector<double>> perClient(kClients);
    std::vector<std::unique_ptr<QThread>> clients;
    std::mutex failureMutex;
    bool failed = false;
    total.restart();
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back(QThread::create([&, c] {
            if (runClient(server.port(), kRequests / kClients, perClient[c])) return;
            const std::lock_guard lock(failureMutex);
            failed = true;
        }));
        clients.back()->start();
    }
    // The clock is read after every client has finished, so the proxy rate includes the slowest
    // client.
    for (const auto& client : clients) client->wait();
    const double proxyRate = kRequests / (static_cast<double>(total.nsecsElapsed()) / 1e9);
    server.stop();
    if (failed) {
        std::fprintf(stderr, "proxy_bench: a client lost its connection\n");
        return 2;
    }

    std::vector<double> proxied;
    for (const auto& latencies : perClient)
        proxied.insert(proxied.end(), latencies.begin(), latencies.end());
    // This is a difference of two medians, not a per-request difference, and it can be negative;
    // for example, a proxied median of 0.9 ms and a direct median of 0.3 ms give 0.6 ms, which
    // meets the 2 ms target.
    const double added = median(proxied) - median(direct);
    std::printf("proxy: %.0f requests/s with %d keep-alive clients, direct: %.0f requests/s\n",
                proxyRate, kClients, directRate);
    std::printf("ratio proxy/direct: %.3f\n", proxyRate / directRate);
    std::printf("added median latency: %.3f ms (target < %.1f ms)\n", added, kTargetAddedMedianMs);
    return added < kTargetAddedMedianMs ? 0 : 1;
}
