/*
 * Runs each HTTP exchange over the serial port under one recursive lock. The port is opened,
 * purged and sent "at^zel_http" with the head and body, and the first answer line decides what
 * follows. An ERROR line leads to one attempt to start the modem application and then a retry; a
 * line without the echo leads to a plain retry. Retries pass attempt 1, so each happens at most
 * once. The head is read line by line to the blank line, and the body by its Content-Length or up
 * to "</html>".
 */
#include "WebTunnel.h"

#include <QMutexLocker>

#include "link/LinkError.h"
#include "link/WaitForAnswer.h"

namespace telmara {

namespace {

constexpr int kReadTimeoutMs = 15000;
constexpr int kApplicationStartPauseMs = 1000;
constexpr int kMissesBeforeShortBody = 5;

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QByteArray kEcho = QByteArrayLiteral("at^zel_http:\r\n");

// The announced length of the answer's body from one head line, or `current` when the line
// carries none that reads as a number.
qint64 contentLengthFrom(const QByteArray& line, qint64 current)
{
    const qsizetype at = line.toUpper().indexOf("CONTENT-LENGTH");
    if (at < 0) return current;
    // Skips the name and its colon.
    bool ok = false;
    // 15 skips the 14-letter name and its colon: "Content-Length: 1234\r\n" leaves " 1234\r\n",
    // which trims to 1234.
    const qint64 length = line.mid(at + 15).trimmed().toLongLong(&ok);
    // A later head line with a number overrides an earlier one; a line whose value is not a number
    // keeps the current length.
    return ok ? length : current;
}

}  // namespace

WebTunnel::WebTunnel(LinkClock& clock, LinkTiming timing) : clock_(clock), timing_(timing) {}

WebTunnel::~WebTunnel()
{
    const QMutexLocker lock(&critSect_);
    fcPort_.reset();
}

void WebTunnel::setCPort(std::unique_ptr<SerialChannel> port)
{
    const QMutexLocker lock(&critSect_);
    fcPort_ = std::move(port);
    if (fcPort_) {
        fcPort_->setReadTimeout(timing_.ms(kReadTimeoutMs));
        // The port is closed at once; exchangeOnPort opens it again when needed.
        fcPort_->close();
    }
    // The flag is atomic so hasCPort can answer without the lock, which an exchange in progress
    // holds.
    hasPort_.store(fcPort_ != nullptr);
}

QByteArray WebTunnel::proxyToModem(const QStringList& headers, const QByteArray& inputData,
                                   const QString& request, int attempt)
{
    const QMutexLocker lock(&critSect_);
    if (!fcPort_) return {};
    SerialChannel& port = *fcPort_;
    QByteArray result;
    try {
        result = exchangeOnPort(port, headers, inputData, request, attempt);
    } catch (const LinkError&) {
        // A port that fails mid-exchange is the same as a modem that does not answer.
        result.clear();
    }
    // The port is closed after failed exchanges too, so the next one starts from a fresh open.
    port.close();
    return result;
}

QByteArray WebTunnel::exchangeOnPort(SerialChannel& port, const QStringList& headers,
                                     const QByteArray& inputData, const QString& request,
                                     int attempt)
{
    if (!port.isOpen()) port.open();
    // Leftover bytes are dropped so the first line read belongs to this request.
    port.purge();
    port.write("at^zel_http\r\n" + (headers.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    if (!inputData.isEmpty()) port.write(inputData);

    QByteArray firstLine;
    WaitForAnswer(port, {kLineEnd}, firstLine, true, clock_);
    if (firstLine.contains("ERROR\r\n")) {
        if (attempt != 0 || !startApplication(port)) return {};
        clock_.sleep(timing_.ms(kApplicationStartPauseMs));
        // The retry re-enters proxyToModem in the same thread, which the recursive mutex allows.
        return proxyToModem(headers, inputData, request, attempt + 1);
    }
    if (!firstLine.contains(kEcho)) {
        if (attempt != 0) return {};
        return proxyToModem(headers, inputData, request, attempt + 1);
    }
    return readAnswer(port);
}

bool WebTunnel::startApplication(SerialChannel& port)
{
    port.purge();
    port.write("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n");
    QByteArray reply;
    const QList<QByteArray> patterns{QByteArrayLiteral("OK\r\n"), QByteArrayLiteral("ERROR\r\n")};
    WaitForAnswer(port, patterns, reply, false, clock_);
    return reply.contains("OK");
}

QByteArray WebTunnel::readAnswer(SerialChannel& port)
{
    QByteArray result;
    qint64 contentLength = -1;
    for (;;) {
        QByteArray line;
        WaitForAnswer(port, {kLineEnd}, line, true, clock_);
        result += line;
        // The head limit is checked after every line, so a modem that never sends the blank line
        // stops at just over 64 KiB.
        if (result.size() > kMaxHeadSize) return {};
        contentLength = contentLengthFrom(line, contentLength);
        if (line.trimmed().isEmpty()) break;
    }

    if (contentLength < 0) {
        QByteArray body;
        WaitForAnswer(port, {QByteArrayLiteral("</html>")}, body, true, clock_);
        // The wait gives up on a runaway answer with what it had; that is not a page.
        if (body.size() >= kMaxAnswerSize) return {};
        return result + body;
    }
    if (contentLength > kMaxBodySize) return {};

    const qsizetype headSize = result.size();
    int misses = 0;
    // Misses are never reset, so five empty reads in total end the body short: with a length of
    // 1000, 600 bytes and then five empty reads return the head plus those 600 bytes.
    while (result.size() - headSize < contentLength) {
        const QByteArray got = port.read(contentLength - (result.size() - headSize));
        if (got.isEmpty() && ++misses >= kMissesBeforeShortBody) break;
        result += got;
    }
    return result;
}

ProxyExchange WebTunnel::exchange()
{
    return [this](const QStringList& head, const QByteArray& body) {
        const QString requestLine = head.value(0);
        // Field 1 of "GET /index.html HTTP/1.1" is "/index.html"; an empty head gives an empty
        // path.
        const QString path = requestLine.section(QLatin1Char(' '), 1, 1);
        return proxyToModem(head, body, path, 0);
    };
}

}  // namespace telmara
