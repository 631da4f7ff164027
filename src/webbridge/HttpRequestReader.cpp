#include "HttpRequestReader.h"

#include <algorithm>

namespace telmara {

namespace {

// Bytes that end or split a line for one reader and not for another.
bool hasStrayControl(QByteArrayView line)
{
    return line.contains('\r') || line.contains('\0');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A length is one or more digits and nothing else; more digits than this cannot be a body we
// take, and would overflow.
constexpr qsizetype kMaxLengthDigits = 18;

bool parseLength(QByteArrayView text, qint64& length)
{
    if (text.isEmpty() || text.size() > kMaxLengthDigits) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    length = text.toLongLong();
    return true;
}

bool hasCloseToken(QByteArrayView value)
{
    for (const QByteArray& token : value.toByteArray().split(','))
        if (token.trimmed().compare("close", Qt::CaseInsensitive) == 0) return true;
    return false;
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
    lengthSeen_ = false;
    if (hasStrayControl(bytes)) return false;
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

bool HttpRequestReader::onHeaderLine(const QByteArray& line)
{
    // A folded line continues the previous header for some readers and starts a new one for
    // others; a name with blanks around it may or may not be the header it looks like.
    if (isBlank(line.front()) || hasStrayControl(line)) return false;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return false;
    const QByteArrayView name = QByteArrayView(line).first(colon);
    if (std::any_of(name.begin(), name.end(), isBlank)) return false;
    const QByteArrayView value = QByteArrayView(line).sliced(colon + 1).trimmed();
    const auto is = [&name](const char* wanted) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    };

    current_.headers.append(QString::fromLatin1(line));
    if (is("Content-Length")) {
        // Which of two lengths the modem would take is not ours to guess.
        if (lengthSeen_ || !parseLength(value, current_.contentLength)) return false;
        lengthSeen_ = true;
        return current_.contentLength <= kMaxBodySize;
    }
    // We pass bodies on by length only; a coded body would be read as further requests.
    if (is("Transfer-Encoding")) return false;
    if (is("Connection") && hasCloseToken(value)) current_.closeAfter = true;
    if (is("Host")) {
        current_.repeatedHost |= !current_.host.isNull();
        current_.host = QString::fromLatin1(value);
        if (current_.host.isNull()) current_.host = QStringLiteral("");
    } else if (is("Origin")) {
        current_.repeatedHost |= !current_.origin.isNull();
        current_.origin = QString::fromLatin1(value);
        if (current_.origin.isNull()) current_.origin = QStringLiteral("");
    }
    return true;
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

HttpRequestReader::Status HttpRequestReader::reject(HttpRequest& request)
{
    rejected_ = true;
    request = current_;
    return Status::Rejected;
}

HttpRequestReader::Status HttpRequestReader::next(HttpRequest& request)
{
    if (rejected_) return reject(request);
    while (!failed_) {
        if (stage_ == Stage::Body) {
            if (buffer_.size() < current_.contentLength) return Status::NeedMore;
            current_.body = buffer_.first(current_.contentLength);
            buffer_.remove(0, current_.contentLength);
            ++parts_;
            return finish(request);
        }
        QByteArray line;
        if (!takeLine(line)) {
            // An endless header line: the request line told us whom to answer.
            if (failed_ && stage_ == Stage::HeaderLines) {
                failed_ = false;
                return reject(request);
            }
            break;
        }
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
            if (current_.headers.size() > kMaxHeaderLines || !onHeaderLine(line))
                return reject(request);
            continue;
        }
        if (current_.contentLength < 0) return finish(request);
        stage_ = Stage::Body;
    }
    return failed_ ? Status::Failed : Status::NeedMore;
}

}  // namespace telmara
