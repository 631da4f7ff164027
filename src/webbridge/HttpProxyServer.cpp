#include "HttpProxyServer.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

#include "webbridge/HttpAnswerFraming.h"
#include "webbridge/HttpRequestReader.h"
#include "webbridge/ProxySockets.h"

namespace telmara {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;
// After the system refused to hand over a connection, the listener tries again this much later.
constexpr int kAcceptRetryMs = 100;

const QByteArray kNoResponsePage = QByteArrayLiteral(
    "<html>\r\n"
    "<head><meta charset=\"utf-8\"></head>\r\n"
    "<body>\r\n"
    "Error: No response\r\n"
    "</body>\r\n"
    "</html>\r\n");

QByteArray protocolOf(const HttpRequest& request)
{
    return request.protocol.isEmpty() ? QByteArrayLiteral("HTTP/1.0") : request.protocol.toLatin1();
}

}  // namespace

ProxyTiming ProxyTiming::scaled(const LinkTiming& timing)
{
    const ProxyTiming nominal;
    return {timing.ms(nominal.idleMs), timing.ms(nominal.requestMs), timing.ms(nominal.sendMs),
            timing.ms(nominal.closeLingerMs)};
}

// One accepted connection, shared by its own thread and the listener, which may end it to make
// room while it waits for a request.
struct HttpProxyServer::Connection {
    explicit Connection(int fd) : descriptor(fd) {}

    std::mutex mutex;      // guards the fields below
    int descriptor;        // -1 once closed
    bool serving = false;  // a request is with the modem or its answer on the way
    bool evicted = false;
    std::chrono::steady_clock::time_point waitingSince = std::chrono::steady_clock::now();

    std::atomic<bool> done{false};
    std::unique_ptr<QThread> thread;

    // Ends the connection if it is only waiting for its client; false when it is serving.
    bool evict()
    {
        const std::lock_guard lock(mutex);
        if (serving || evicted || descriptor < 0) return false;
        evicted = true;
        // Wakes its thread, which then finds the connection closed.
        ::shutdown(descriptor, SHUT_RDWR);
        return true;
    }
    // False when the listener ended the connection before its request could be served.
    bool beginServing()
    {
        const std::lock_guard lock(mutex);
        serving = !evicted;
        return serving;
    }
    void endServing()
    {
        const std::lock_guard lock(mutex);
        serving = false;
        waitingSince = std::chrono::steady_clock::now();
    }
};

HttpProxyServer::HttpProxyServer(ProxyExchange exchange, quint16 port, ProxyTiming timing)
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
    auto socket = std::make_unique<LoopbackListener>();
    if (!socket->listen(requestedPort_)) {
        const std::lock_guard lock(errorMutex_);
        error_ = socket->errorString();
        return false;
    }
    socket_ = std::move(socket);
    stop_ = std::make_unique<StopSignal>();
    stopping_.store(false);
    boundPort_.store(socket_->port());
    listener_.reset(QThread::create([this] { serveListener(); }));
    listener_->start();
    return true;
}

void HttpProxyServer::stop()
{
    if (!listener_) return;
    stopping_.store(true);
    stop_->raise();
    listener_->wait();
    listener_.reset();
    socket_.reset();
    stop_.reset();
    boundPort_.store(0);
}

void HttpProxyServer::serveListener()
{
    Connections connections;
    for (;;) {
        const WaitResult waited =
            waitForSocket(socket_->descriptor(), false, *stop_, QDeadlineTimer::Forever);
        if (waited == WaitResult::Stopped) break;
        bool failed = false;
        for (int descriptor; (descriptor = socket_->accept(failed)) >= 0;)
            admit(descriptor, connections);
        // Out of descriptors, say: the waiting client stays queued until some are free.
        if (failed && stop_->wait(QDeadlineTimer(kAcceptRetryMs))) break;
    }
    // Nobody can connect any more while the connections wind down.
    socket_.reset();
    for (const std::unique_ptr<Connection>& connection : connections) connection->thread->wait();
}

void HttpProxyServer::admit(int descriptor, Connections& connections)
{
    std::erase_if(connections, [](const std::unique_ptr<Connection>& connection) {
        if (!connection->done.load()) return false;
        connection->thread->wait();
        return true;
    });
    const auto holdsSlot = [](const std::unique_ptr<Connection>& connection) {
        const std::lock_guard lock(connection->mutex);
        return !connection->evicted;
    };
    if (std::count_if(connections.begin(), connections.end(), holdsSlot) >= kMaxConnections) {
        // Slow and idle clients must not keep others out: the one that has waited longest for
        // a request makes room. Only when every connection is being served is there none.
        std::vector<std::pair<std::chrono::steady_clock::time_point, Connection*>> waiting;
        for (const std::unique_ptr<Connection>& connection : connections) {
            const std::lock_guard lock(connection->mutex);
            if (!connection->serving && !connection->evicted)
                waiting.emplace_back(connection->waitingSince, connection.get());
        }
        std::stable_sort(waiting.begin(), waiting.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const bool madeRoom = std::any_of(waiting.begin(), waiting.end(),
                                          [](const auto& entry) { return entry.second->evict(); });
        if (!madeRoom) {
            abortSocket(descriptor);
            return;
        }
    }
    auto connection = std::make_unique<Connection>(descriptor);
    Connection* raw = connection.get();
    connection->thread.reset(QThread::create([this, raw] { serveConnection(*raw); }));
    connections.push_back(std::move(connection));
    raw->thread->start();
}

void HttpProxyServer::serveConnection(Connection& connection)
{
    // Only this thread closes the descriptor, so it stays valid here.
    const int descriptor = connection.descriptor;
    HttpRequestReader reader;
    QDeadlineTimer deadline(timing_.idleMs);
    bool requestClockRuns = false;
    for (;;) {
        HttpRequest request;
        const HttpRequestReader::Status status = reader.next(request);
        if (status == HttpRequestReader::Status::Failed) break;
        if (status == HttpRequestReader::Status::Rejected) {
            send(descriptor, protocolOf(request) + " 400 Bad Request\r\n\r\n");
            break;
        }
        if (status == HttpRequestReader::Status::Ready) {
            if (!connection.beginServing()) break;
            const bool keepOpen = answer(descriptor, request);
            connection.endServing();
            if (!keepOpen) break;
            requestClockRuns = false;
            deadline.setRemainingTime(timing_.idleMs);
            continue;
        }
        // A request's time runs from its first byte however the client paces the rest.
        if (reader.requestStarted() && !requestClockRuns) {
            requestClockRuns = true;
            deadline.setRemainingTime(timing_.requestMs);
        }
        if (waitForSocket(descriptor, false, *stop_, deadline) != WaitResult::Ready) break;
        QByteArray received;
        if (!receiveSome(descriptor, kReadChunk, received)) break;
        reader.append(received);
    }
    finishConnection(connection);
}

void HttpProxyServer::finishConnection(Connection& connection)
{
    const int descriptor = connection.descriptor;
    if (!stopping_.load()) {
        // Closing with unread bytes from the client would reset the connection and could
        // destroy the last answer on its way: say we are done, and take what the client still
        // sends until it hangs up.
        ::shutdown(descriptor, SHUT_WR);
        const QDeadlineTimer linger(timing_.closeLingerMs);
        QByteArray discarded;
        while (waitForSocket(descriptor, false, *stop_, linger) == WaitResult::Ready) {
            discarded.clear();
            if (!receiveSome(descriptor, kReadChunk, discarded)) break;
        }
    }
    {
        const std::lock_guard lock(connection.mutex);
        ::close(descriptor);
        connection.descriptor = -1;
    }
    connection.done.store(true);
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

bool HttpProxyServer::answer(int descriptor, const HttpRequest& request)
{
    if (request.repeatedHost || !isOwnAddress(request.host, request.origin)) {
        send(descriptor, protocolOf(request) + " 403 Forbidden\r\n\r\n");
        return false;
    }
    QByteArray output;
    const int status = ProcessHttpRequest(request, output);
    if (!send(descriptor, output)) return false;
    // Our own error answers carry no length, and a modem answer without one ended at
    // "</html>": only the end of the connection shows the client where they end.
    return status == 200 && !request.closeAfter && answerKeepsConnectionUsable(output);
}

int HttpProxyServer::ProcessHttpRequest(const HttpRequest& request, QByteArray& OutputData)
{
    const QByteArray protocol = protocolOf(request);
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

bool HttpProxyServer::send(int descriptor, const QByteArray& bytes) const
{
    return sendAll(descriptor, bytes, *stop_, QDeadlineTimer(timing_.sendMs));
}

}  // namespace telmara
