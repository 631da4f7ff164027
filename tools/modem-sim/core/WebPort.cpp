#include "WebPort.h"

#include "AtCommands.h"

namespace telmara {

namespace {

constexpr qsizetype kMaxCommandLength = 1024;
constexpr qsizetype kMaxRequestHead = 64 * 1024;
constexpr qsizetype kMaxRequestBody = 16 * 1024 * 1024;

const QByteArray kError = QByteArrayLiteral("\r\nERROR\r\n");

QByteArray probePage()
{
    return QByteArrayLiteral(
        "<html><head><title>ZelModem</title></head>"
        "<body>ZelModem web interface</body></html>");
}

// -1 when the head carries no usable Content-Length, 0 when it carries none.
qsizetype contentLength(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0 || lines[i].left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qlonglong length = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 && length <= kMaxRequestBody ? length : -1;
    }
    return 0;
}

QByteArray htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

}  // namespace

QByteArray WebPort::feed(QByteArrayView bytes)
{
    buffer_.append(bytes);
    QByteArray out;
    bool progress = true;
    while (progress) {
        if (skipLineFeed_ && !buffer_.isEmpty()) {
            skipLineFeed_ = false;
            if (buffer_.startsWith('\n')) buffer_.remove(0, 1);
        }
        switch (stage_) {
            case Stage::Command:
                progress = takeCommand(out);
                break;
            case Stage::RequestHead:
                progress = takeRequestHead(out);
                break;
            case Stage::RequestBody:
                progress = takeRequestBody(out);
                break;
        }
    }
    return out;
}

bool WebPort::takeCommand(QByteArray& out)
{
    const qsizetype end = buffer_.indexOf('\r');
    if (end < 0) {
        if (buffer_.size() > kMaxCommandLength) buffer_.clear();
        return false;
    }
    QByteArray line = buffer_.left(end);
    buffer_.remove(0, end + 1);
    skipLineFeed_ = true;
    line.replace('\n', QByteArray());
    out += commandAnswer(line.trimmed());
    return true;
}

QByteArray WebPort::commandAnswer(const QByteArray& line)
{
    const QByteArray lower = line.toLower();
    if (lower == "at^zel_html_get") return probePage();
    if (lower == "at^zel_http") {
        stage_ = Stage::RequestHead;
        return {};
    }
    if (lower.startsWith("at^sjam=1,")) {
        const QList<QByteArray> params = splitAtParameters(QByteArrayView(line).sliced(10));
        if (params.isEmpty() || params[0] != "a:/servlet.jad") return kError;
        state_.webApplicationStarted = true;
        return QByteArrayLiteral("\r\nOK\r\n");
    }
    if (lower == "at") return QByteArrayLiteral("\r\nOK\r\n");
    if (lower.startsWith("at")) return kError;
    return {};
}

bool WebPort::takeRequestHead(QByteArray& out)
{
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer_.size() > kMaxRequestHead) {
            buffer_.clear();
            stage_ = Stage::Command;
            out += kError;
        }
        return false;
    }
    requestHead_ = buffer_.left(end + 4);
    buffer_.remove(0, end + 4);
    bodyLength_ = contentLength(requestHead_);
    if (bodyLength_ < 0) {
        stage_ = Stage::Command;
        out += kError;
        return true;
    }
    stage_ = Stage::RequestBody;
    return true;
}

bool WebPort::takeRequestBody(QByteArray& out)
{
    if (buffer_.size() < bodyLength_) return false;
    const QByteArray body = buffer_.left(bodyLength_);
    buffer_.remove(0, bodyLength_);
    stage_ = Stage::Command;
    out += tunnelAnswer(requestHead_, body);
    return true;
}

QByteArray WebPort::tunnelAnswer(const QByteArray& head, const QByteArray& body) const
{
    Q_UNUSED(head);
    Q_UNUSED(body);
    if (!state_.webApplicationStarted) return kError;
    const SimConfig& config = state_.config;
    const QByteArray page =
        "<html><head><title>Device status</title></head><body>"
        "<h1>Device status</h1><table>"
        "<tr><td>Model</td><td>" +
        htmlEscaped(config.model) + "</td></tr><tr><td>Firmware</td><td>" +
        htmlEscaped(config.firmware) + "</td></tr><tr><td>IMEI</td><td>" +
        htmlEscaped(config.imei) + "</td></tr></table></body></html>";
    return "at^zel_http:\r\nHTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
           "Content-Length: " +
           QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
}

}  // namespace telmara
