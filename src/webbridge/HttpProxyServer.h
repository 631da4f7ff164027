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

#include "link/LinkTiming.h"
#include "webbridge/ProxyExchange.h"

class QThread;
class QTcpServer;
class QTcpSocket;

namespace telmara {

struct HttpRequest;

class HttpProxyServer {
public:
    static constexpr quint16 kDefaultPort = 8181;
    static constexpr int kMaxConnections = 16;

    // `port` 0 takes any free port (tests). `timing` scales the connection time-outs.
    explicit HttpProxyServer(ProxyExchange exchange, quint16 port = kDefaultPort,
                             LinkTiming timing = {});
    ~HttpProxyServer();
    HttpProxyServer(const HttpProxyServer&) = delete;
    HttpProxyServer& operator=(const HttpProxyServer&) = delete;

    // Starts listening; false with errorString() when the port cannot be taken.
    bool start();
    // Ends the listener and every connection within about a tenth of a second; a connection
    // waiting for the modem ends when that exchange is over. Returns when all have ended.
    void stop();
    bool isRunning() const { return listener_ != nullptr; }
    // The port actually listened on.
    quint16 port() const { return boundPort_.load(); }
    QString errorString() const;

private:
    void serveListener(QTcpServer& server);
    void serveConnection(qintptr descriptor);
    // Answers one request; false when the connection is to end after the answer.
    bool answer(QTcpSocket& socket, const HttpRequest& request);
    // Fills `OutputData` with the answer to a request from a trusted page; returns its status.
    int ProcessHttpRequest(const HttpRequest& request, QByteArray& OutputData);
    bool send(QTcpSocket& socket, const QByteArray& bytes) const;
    bool isOwnAddress(const QString& host, const QString& origin) const;

    ProxyExchange exchange_;
    const quint16 requestedPort_;
    const LinkTiming timing_;
    std::unique_ptr<QThread> listener_;
    std::atomic<quint16> boundPort_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex errorMutex_;
    QString error_;
};

}  // namespace telmara
