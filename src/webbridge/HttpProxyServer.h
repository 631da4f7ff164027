#pragma once
// The local web server that makes the modem's web interface reachable from a browser: it
// listens on the loopback interface only and hands every request to the tunnel. Because the
// modem ships with a default password, it serves only requests addressed to itself by a
// loopback name (no DNS rebinding) and none that a foreign page sends (no cross-site form).

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "link/LinkTiming.h"
#include "webbridge/ProxyExchange.h"

class QThread;

namespace telmara {

struct HttpRequest;
class LoopbackListener;
class StopSignal;

// How long the server waits for its clients. A client that is slow or silent must not keep a
// connection for long: every request gets one deadline for its whole head and body.
struct ProxyTiming {
    int idleMs = 10000;         // for the first byte of the next request on an open connection
    int requestMs = 30000;      // for a request's head and body, from its first byte
    int sendMs = 120000;        // for the client to take an answer
    int closeLingerMs = 10000;  // for the client to take the last answer and hang up

    // The program's values scaled as the modem dialogue is (tests and the simulator).
    static ProxyTiming scaled(const LinkTiming& timing);
};

class HttpProxyServer {
public:
    static constexpr quint16 kDefaultPort = 8181;
    // Connections served at once. When all are taken, a newcomer replaces the connection that
    // has waited longest for a request; only connections whose requests are being answered
    // keep a newcomer out.
    static constexpr int kMaxConnections = 16;

    // `port` 0 takes any free port (tests).
    explicit HttpProxyServer(ProxyExchange exchange, quint16 port = kDefaultPort,
                             ProxyTiming timing = {});
    ~HttpProxyServer();
    HttpProxyServer(const HttpProxyServer&) = delete;
    HttpProxyServer& operator=(const HttpProxyServer&) = delete;

    // Starts listening; false with errorString() when the port cannot be taken.
    bool start();
    // Ends the listener and every connection at once; a connection whose request is with the
    // modem ends when that exchange is over. Returns when all have ended.
    void stop();
    bool isRunning() const { return listener_ != nullptr; }
    // The port actually listened on.
    quint16 port() const { return boundPort_.load(); }
    QString errorString() const;

private:
    struct Connection;
    using Connections = std::vector<std::unique_ptr<Connection>>;

    void serveListener();
    void admit(int descriptor, Connections& connections);
    void serveConnection(Connection& connection);
    void finishConnection(Connection& connection);
    // Answers one request; false when the connection is to end after the answer.
    bool answer(int descriptor, const HttpRequest& request);
    // Fills `OutputData` with the answer to a request from a trusted page; returns its status.
    int ProcessHttpRequest(const HttpRequest& request, QByteArray& OutputData);
    bool send(int descriptor, const QByteArray& bytes) const;
    bool isOwnAddress(const QString& host, const QString& origin) const;

    ProxyExchange exchange_;
    const quint16 requestedPort_;
    const ProxyTiming timing_;
    std::unique_ptr<LoopbackListener> socket_;
    std::unique_ptr<StopSignal> stop_;
    std::unique_ptr<QThread> listener_;
    std::atomic<quint16> boundPort_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex errorMutex_;
    QString error_;
};

}  // namespace telmara
