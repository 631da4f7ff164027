#include "HttpProxyServer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <future>
#include <utility>
#include <vector>

#include <sys/socket.h>

#include "webbridge/HttpAnswerFraming.h"
#include "webbridge/HttpRequestReader.h"

namespace telmara {

namespace {

constexpr int kConnectionTimeoutMs = 120000;
// How often a waiting thread looks whether the server is stopping.
constexpr int kStopPollMs = 100;
constexpr qint64 kReadChunk = 64 * 1024;
constexpr int kLingerSeconds = 10;

// Hands accepted connections over as descriptors, so each gets a socket in its own thread.
class DescriptorServer : public QTcpServer {
public:
    std::vector<qintptr> takeAccepted() { return std::exchange(accepted_, {}); }

protected:
    void incomingConnection(qintptr descriptor) override { accepted_.push_back(descriptor); }

private:
    std::vector<qintptr> accepted_;
};

// An answer that was sent completely is still delivered when the connection is closed at
// once; Qt's socket options cannot say this.
void setLinger(qintptr descriptor)
{
    const linger value{1, kLingerSeconds};
    ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &value, sizeof value);
}

void refuse(qintptr descriptor)
{
    QTcpSocket socket;
    if (socket.setSocketDescriptor(descriptor)) socket.abort();
}

const QByteArray kNoResponsePage = QByteArrayLiteral(
    "<html>\r\n"
    "<head><meta charset=\"utf-8\"></head>\r\n"
    "<body>\r\n"
    "Error: No response\r\n"
    "</body>\r\n"
    "</html>\r\n");

}  // namespace

HttpProxyServer::HttpProxyServer(ProxyExchange exchange, quint16 port, LinkTiming timing)
    : exchange_(std::move(exchange)), requestedPort_(port), timing_(timing)
{
}

HttpProxyServer::~HttpProxyServer()
{
    stop();
}

QString HttpProxyServer::errorString() const
{
    const std::lock_guard lock(errorMutex_);
    return error_;
}

bool HttpProxyServer::start()
{
    if (listener_) return true;
    stopping_.store(false);
    std::promise<bool> listening;
    std::future<bool> result = listening.get_future();
    listener_.reset(QThread::create([this, &listening] {
        DescriptorServer server;
        if (!server.listen(QHostAddress::LocalHost, requestedPort_)) {
            {
                const std::lock_guard lock(errorMutex_);
                error_ = server.errorString();
            }
            listening.set_value(false);
            return;
        }
        boundPort_.store(server.serverPort());
        listening.set_value(true);
        serveListener(server);
    }));
    listener_->start();
    if (result.get()) return true;
    listener_->wait();
    listener_.reset();
    return false;
}

void HttpProxyServer::serveListener(QTcpServer& listener)
{
    auto& server = static_cast<DescriptorServer&>(listener);
    std::vector<std::unique_ptr<QThread>> handlers;
    const auto reap = [&handlers] {
        std::erase_if(handlers, [](const std::unique_ptr<QThread>& h) { return h->isFinished(); });
    };
    while (!stopping_.load()) {
        server.waitForNewConnection(kStopPollMs);
        reap();
        for (const qintptr descriptor : server.takeAccepted()) {
            // Idle clients must not be able to take every thread.
            if (handlers.size() >= static_cast<size_t>(kMaxConnections)) {
                refuse(descriptor);
                continue;
            }
            handlers.emplace_back(
                QThread::create([this, descriptor] { serveConnection(descriptor); }));
            handlers.back()->start();
        }
    }
    server.close();
    for (const std::unique_ptr<QThread>& handler : handlers) handler->wait();
}

void HttpProxyServer::stop()
{
    if (!listener_) return;
    stopping_.store(true);
    listener_->wait();
    listener_.reset();
    boundPort_.store(0);
}

void HttpProxyServer::serveConnection(qintptr descriptor)
{
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor)) return;
    if (!socket.peerAddress().isLoopback()) {
        socket.abort();
        return;
    }
    setLinger(descriptor);

    const int timeout = timing_.ms(kConnectionTimeoutMs);
    HttpRequestReader reader;
    qint64 parts = reader.partsCompleted();
    QDeadlineTimer deadline(timeout);
    while (!stopping_.load()) {
        HttpRequest request;
        const HttpRequestReader::Status status = reader.next(request);
        if (reader.partsCompleted() != parts) {
            parts = reader.partsCompleted();
            deadline.setRemainingTime(timeout);
        }
        if (status == HttpRequestReader::Status::Failed) break;
        if (status == HttpRequestReader::Status::Ready) {
            if (!answer(socket, request)) break;
            deadline.setRemainingTime(timeout);
            continue;
        }
        if (deadline.hasExpired()) break;
        if (socket.bytesAvailable() == 0) {
            const int wait = static_cast<int>(
                std::min<qint64>(kStopPollMs, std::max<qint64>(deadline.remainingTime(), 1)));
            if (!socket.waitForReadyRead(wait) && socket.bytesAvailable() == 0) {
                if (socket.state() != QAbstractSocket::ConnectedState) break;
                continue;
            }
        }
        reader.append(socket.read(kReadChunk));
    }
    socket.disconnectFromHost();
}

bool HttpProxyServer::isOwnAddress(const QString& host, const QString& origin) const
{
    const QString port = QString::number(boundPort_.load());
    const auto isOneOf = [&port](const QString& text, const QString& scheme) {
        for (const QString& name : {QStringLiteral("127.0.0.1:"), QStringLiteral("localhost:")}) {
            if (text.compare(scheme + name + port, Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    };
    return isOneOf(host, QString()) &&
           (origin.isNull() || isOneOf(origin, QStringLiteral("http://")));
}

bool HttpProxyServer::answer(QTcpSocket& socket, const HttpRequest& request)
{
    const QByteArray protocol =
        request.protocol.isEmpty() ? QByteArrayLiteral("HTTP/1.0") : request.protocol.toLatin1();
    if (request.repeatedHost || !isOwnAddress(request.host, request.origin)) {
        send(socket, protocol + " 403 Forbidden\r\n\r\n");
        return false;
    }
    QByteArray output;
    const int status = ProcessHttpRequest(request, output);
    if (!send(socket, output)) return false;
    // Our own error answers carry no length, and a modem answer without one ended at
    // "</html>": only the end of the connection shows the client where they end.
    return status == 200 && !request.closeAfter && answerKeepsConnectionUsable(output);
}

int HttpProxyServer::ProcessHttpRequest(const HttpRequest& request, QByteArray& OutputData)
{
    const QByteArray protocol =
        request.protocol.isEmpty() ? QByteArrayLiteral("HTTP/1.0") : request.protocol.toLatin1();
    if (request.method != QLatin1String("GET") && request.method != QLatin1String("POST")) {
        OutputData = protocol + " 504 Gateway Timeout\r\n\r\n";
        return 504;
    }
    OutputData = exchange_(request.headers, request.body);
    if (!OutputData.isEmpty()) return 200;
    OutputData =
        protocol + " 503 Service Unavailable\r\nContent-type: Text/Html\r\n\r\n" + kNoResponsePage;
    return 503;
}

bool HttpProxyServer::send(QTcpSocket& socket, const QByteArray& bytes) const
{
    if (socket.write(bytes) != bytes.size()) return false;
    const QDeadlineTimer deadline(timing_.ms(kConnectionTimeoutMs));
    while (socket.bytesToWrite() > 0) {
        if (stopping_.load() || deadline.hasExpired()) return false;
        if (!socket.waitForBytesWritten(kStopPollMs) &&
            socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
    return true;
}

}  // namespace telmara
