#include "HttpRequestReader.h"

namespace telmara {

namespace {

// A header's value when `line` is that header (name compared in upper case).
bool headerValue(const QString& line, QLatin1StringView upperName, QString& value)
{
    if (!line.toUpper().startsWith(upperName)) return false;
    value = line.mid(upperName.size()).trimmed();
    return true;
}

}  // namespace

bool HttpRequestReader::takeLine(QByteArray& line)
{
    const qsizetype end = buffer_.indexOf('\n');
    // Room for the line and its CR LF.
    if (end > kMaxLineLength + 1 || (end < 0 && buffer_.size() > kMaxLineLength + 1)) {
        failed_ = true;
        return false;
    }
    if (end < 0) return false;
    line = buffer_.first(end);
    if (line.endsWith('\r')) line.chop(1);
    buffer_.remove(0, end + 1);
    ++parts_;
    return true;
}

bool HttpRequestReader::onRequestLine(const QByteArray& bytes)
{
    current_ = HttpRequest{};
    const QString line = QString::fromLatin1(bytes);
    current_.headers.append(line);
    const qsizetype methodEnd = line.indexOf(QLatin1Char(' '));
    if (methodEnd <= 0) return false;
    current_.method = line.left(methodEnd);
    const qsizetype uriEnd = line.indexOf(QLatin1Char(' '), methodEnd + 1);
    current_.uri =
        uriEnd < 0 ? line.mid(methodEnd + 1) : line.mid(methodEnd + 1, uriEnd - methodEnd - 1);
    current_.protocol = uriEnd < 0 ? QString() : line.mid(uriEnd + 1);
    if (current_.uri.isEmpty()) return false;
    if (!current_.protocol.isEmpty() && !current_.protocol.startsWith(QLatin1String("HTTP/")))
        return false;
    current_.closeAfter = !current_.protocol.startsWith(QLatin1String("HTTP/1.1"));
    return true;
}

void HttpRequestReader::onHeaderLine(const QString& line)
{
    current_.headers.append(line);
    const QString upper = line.toUpper();
    if (upper.startsWith(QLatin1String("CONTENT-LENGTH:"))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        const qint64 length = space < 0 ? -1 : line.mid(space + 1).trimmed().toLongLong(&ok);
        current_.contentLength = ok ? length : -1;
    }
    if (upper.startsWith(QLatin1String("CONNECTION: CLOSE"))) current_.closeAfter = true;
    QString value;
    if (headerValue(line, QLatin1StringView("HOST:"), value)) {
        current_.repeatedHost |= !current_.host.isNull();
        current_.host = value.isNull() ? QStringLiteral("") : value;
    } else if (headerValue(line, QLatin1StringView("ORIGIN:"), value)) {
        current_.repeatedHost |= !current_.origin.isNull();
        current_.origin = value.isNull() ? QStringLiteral("") : value;
    }
}

HttpRequestReader::Status HttpRequestReader::finish(HttpRequest& request)
{
    // The modem reads the head up to a blank line.
    current_.headers.append(QString());
    request = std::move(current_);
    current_ = HttpRequest{};
    stage_ = Stage::RequestLine;
    return Status::Ready;
}

HttpRequestReader::Status HttpRequestReader::next(HttpRequest& request)
{
    while (!failed_) {
        if (stage_ == Stage::Body) {
            if (buffer_.size() < current_.contentLength) return Status::NeedMore;
            current_.body = buffer_.first(current_.contentLength);
            buffer_.remove(0, current_.contentLength);
            ++parts_;
            return finish(request);
        }
        QByteArray line;
        if (!takeLine(line)) break;
        if (stage_ == Stage::RequestLine) {
            if (!onRequestLine(line)) {
                failed_ = true;
                break;
            }
            if (current_.protocol.isEmpty()) return finish(request);
            stage_ = Stage::HeaderLines;
            continue;
        }
        if (!line.isEmpty()) {
            if (current_.headers.size() > kMaxHeaderLines) {
                failed_ = true;
                break;
            }
            onHeaderLine(QString::fromLatin1(line));
            continue;
        }
        if (current_.contentLength > kMaxBodySize) {
            failed_ = true;
            break;
        }
        if (current_.contentLength < 0) return finish(request);
        stage_ = Stage::Body;
    }
    return failed_ ? Status::Failed : Status::NeedMore;
}

}  // namespace telmara
