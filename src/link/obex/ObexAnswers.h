#pragma once
// Readers of what the module answers in OBEX mode. Every reader takes the bytes that
// actually arrived and never looks past them, whatever lengths those bytes announce.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace telmara {

constexpr unsigned char kObexContinue = 0x90;
constexpr unsigned char kObexSuccess = 0xA0;

// The Body header found in a continue answer.
struct ObexBody {
    bool present = false;      // a Body header starts where one is expected
    quint16 declaredSize = 0;  // its length field, header bytes included
    QByteArray content;        // what of its content arrived (only when the length is > 3)
};

// `payload` is a continue answer after its 3-byte code and length: a leading Length header
// (C3 and four bytes) is skipped, then a Body header (48, 2-byte length B) gives B-3 bytes.
ObexBody obexBodyOfContinue(QByteArrayView payload);

// The size of the file named exactly `remoteName` in a folder listing: its first "file"
// element of that name, read up to that element only, so bytes after it never matter. 0 when
// the listing is empty, breaks before such an element, names no such file, or gives no usable
// size.
qint64 FileSizeFromListing(const QByteArray& listing, const QString& remoteName);

// A data packet is taken when the answer is exactly A0 00 03 or 90 00 03.
bool isObexPutAcknowledgement(QByteArrayView answer);
// A deletion is done only on exactly A0 00 03.
bool isObexDeleteAcknowledgement(QByteArrayView answer);

}  // namespace telmara
