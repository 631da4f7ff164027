#include "ObexAnswers.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace telmara {

namespace {

constexpr unsigned char kLengthHeader = 0xC3;
constexpr unsigned char kBodyHeader = 0x48;
constexpr qsizetype kLengthHeaderSize = 5;
constexpr qsizetype kSequenceHeaderSize = 3;

unsigned char byteAt(QByteArrayView bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes[at]);
}

bool isEmptyAnswer(QByteArrayView answer, unsigned char code)
{
    return answer.size() == 3 && byteAt(answer, 0) == code && byteAt(answer, 1) == 0 &&
           byteAt(answer, 2) == 3;
}

}  // namespace

ObexBody obexBodyOfContinue(QByteArrayView payload)
{
    qsizetype at = 0;
    if (!payload.isEmpty() && byteAt(payload, 0) == kLengthHeader) at = kLengthHeaderSize;
    ObexBody body;
    if (at >= payload.size() || byteAt(payload, at) != kBodyHeader) return body;
    body.present = true;
    if (payload.size() - at < kSequenceHeaderSize) return body;
    body.declaredSize =
        static_cast<quint16>(byteAt(payload, at + 1) << 8 | byteAt(payload, at + 2));
    if (body.declaredSize <= kSequenceHeaderSize) return body;
    const qsizetype start = at + kSequenceHeaderSize;
    const qsizetype wanted = body.declaredSize - kSequenceHeaderSize;
    body.content = payload.sliced(start, std::min(wanted, payload.size() - start)).toByteArray();
    return body;
}

qint64 FileSizeFromListing(const QByteArray& listing, const QString& remoteName)
{
    if (listing.isEmpty()) return 0;
    // The reader stops at the first matching element: what follows it (a trailing NUL, bytes
    // of a cut or garbled packet) does not take back a size the module has already given;
    // only a listing broken before that element gives nothing. The bytes are handed over one
    // at a time because the reader rejects a whole buffer that holds a single byte which is
    // not UTF-8, before reading any element of it.
    QXmlStreamReader reader;
    qsizetype fed = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError &&
            fed < listing.size()) {
            reader.addData(listing.mid(fed++, 1));
            continue;
        }
        if (reader.hasError() || reader.atEnd()) return 0;
        if (token != QXmlStreamReader::StartElement || reader.name() != u"file") continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.value(QLatin1StringView("name")) != remoteName) continue;
        bool ok = false;
        const qint64 value = attributes.value(QLatin1StringView("size")).toLongLong(&ok);
        return ok && value > 0 ? value : 0;
    }
}

bool isObexPutAcknowledgement(QByteArrayView answer)
{
    return isEmptyAnswer(answer, kObexSuccess) || isEmptyAnswer(answer, kObexContinue);
}

bool isObexDeleteAcknowledgement(QByteArrayView answer)
{
    return isEmptyAnswer(answer, kObexSuccess);
}

}  // namespace telmara
