/*
 * Decides from a finished answer whether the client can find its end while the connection stays
 * open. The head runs to the first blank line and must start with an HTTP/1.1 status line. Any
 * close token or Transfer-Encoding line settles it as false. Otherwise the body must be framed by
 * a matching length or by a bodyless status.
 */
#include "HttpAnswerFraming.h"

#include <QByteArray>
#include <QList>

namespace telmara {

namespace {

bool isDigits(QByteArrayView text)
{
    if (text.isEmpty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool hasToken(const QByteArray& list, const QByteArray& token)
{
    for (const QByteArray& item : list.split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Status codes whose answers never carry a body.
bool statusHasNoBody(QByteArrayView statusLine)
{
    const QList<QByteArray> parts = statusLine.toByteArray().split(' ');
    // Only a code of exactly three digits counts, so "HTTP/1.1 20 OK" is treated as having a body.
    if (parts.size() < 2 || parts[1].size() != 3 || !isDigits(parts[1])) return false;
    const int code = parts[1].toInt();
    return code / 100 == 1 || code == 204 || code == 304;
}

}  // namespace

bool answerKeepsConnectionUsable(QByteArrayView answer)
{
    const qsizetype headEnd = answer.indexOf(QByteArrayView("\r\n\r\n"));
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = answer.first(headEnd).toByteArray().split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    if (!statusLine.startsWith("HTTP/1.1 ")) return false;

    bool framed = statusHasNoBody(statusLine);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "connection" && hasToken(value, "close")) return false;
        // A chunked body is not what the tunnel frames; only a length counts.
        if (name == "transfer-encoding") return false;
        if (name == "content-length") {
            // A body the tunnel gave up on early leaves the client waiting for the rest.
            bool number = false;
            const qint64 length = value.toLongLong(&number);
            // The value must be digits only, because toLongLong would also accept a sign. If
            // headEnd is 100 in a 146-byte answer, the body is 146 - 100 - 4 = 42 bytes, so only
            // "42" passes. Every repeated length line must match as well.
            if (!isDigits(value) || !number || length != answer.size() - headEnd - 4)
                return false;
            framed = true;
        }
    }
    return framed;
}

}  // namespace telmara
