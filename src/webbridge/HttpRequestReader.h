#pragma once
// Reads the requests a client sends on one proxy connection, one after another, from the bytes
// as they arrive. Everything is bounded: a client that sends an endless line, endless header
// lines or a huge body makes the reader fail, and the connection is closed. A head that the
// modem could frame differently from us (two lengths, a transfer coding, a length that is not
// a number, folded or misnamed header lines) is refused, so no request can hide inside the
// body of another on its way to the modem.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace telmara {

struct HttpRequest {
    QString method;
    QString uri;
    QString protocol;  // may be empty: then the request has no header lines
    // The request line, the header lines, and a final empty line, as the modem expects them.
    QStringList headers;
    QByteArray body;
    qint64 contentLength = -1;  // -1: the request announced no usable length
    bool closeAfter = false;    // the connection ends after the answer
    QString host;               // empty when missing
    QString origin;             // empty when missing
    bool repeatedHost = false;  // two Host or two Origin lines: trust neither
};

class HttpRequestReader {
public:
    static constexpr qsizetype kMaxLineLength = 8 * 1024;
    static constexpr int kMaxHeaderLines = 100;
    static constexpr qint64 kMaxBodySize = 16 * 1024 * 1024;

    enum class Status {
        NeedMore,  // the request is not complete yet
        Ready,     // a complete request was taken
        Failed,    // no request line could be read; the connection is to be closed
        Rejected   // the head is unsafe to pass on: answer 400, then close the connection
    };

    // Adds bytes received from the client.
    void append(QByteArrayView bytes) { buffer_.append(bytes); }
    // Takes the next complete request from what was received. After Rejected, `request` holds
    // what was read of the refused request (its protocol for the answer). After Failed or
    // Rejected the reader stays so.
    Status next(HttpRequest& request);
    // Grows by one for every line and body completed: the connection's time-out restarts then.
    qint64 partsCompleted() const { return parts_; }
    // Bytes received and not yet taken.
    qsizetype pending() const { return buffer_.size(); }
    // Whether part of a request has arrived: the time the client has for the rest runs.
    bool requestStarted() const { return !buffer_.isEmpty() || stage_ != Stage::RequestLine; }

private:
    enum class Stage { RequestLine, HeaderLines, Body };

    // The next line without its end, or false when none is complete (or one is too long).
    bool takeLine(QByteArray& line);
    bool onRequestLine(const QByteArray& line);
    // False when the line makes the request unsafe to pass on.
    bool onHeaderLine(const QByteArray& line);
    Status finish(HttpRequest& request);
    Status reject(HttpRequest& request);

    QByteArray buffer_;
    Stage stage_ = Stage::RequestLine;
    bool failed_ = false;
    bool rejected_ = false;
    bool lengthSeen_ = false;
    qint64 parts_ = 0;
    HttpRequest current_;
};

}  // namespace telmara
