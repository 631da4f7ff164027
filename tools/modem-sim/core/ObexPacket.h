#pragma once
// OBEX packet pieces: the codes the file-transfer dialogue uses, a bounds-checked header
// splitter and builders for the module's answers. Numbers are big-endian on the wire.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace telmara::obex {

enum Opcode : quint8 {
    kConnect = 0x80,
    kDisconnect = 0x81,
    kPut = 0x02,
    kPutFinal = 0x82,
    kGet = 0x03,
    kGetFinal = 0x83,
    kSetPathFinal = 0x85,
    kAbort = 0xFF,
};

enum Response : quint8 {
    kContinue = 0x90,
    kSuccess = 0xA0,
    kBadRequest = 0xC0,
    kForbidden = 0xC3,
    kNotFound = 0xC4,
    kEntityTooLarge = 0xCD,
    kInternalError = 0xD0,
    kNotImplemented = 0xD1,
};

enum HeaderId : quint8 {
    kName = 0x01,
    kType = 0x42,
    kTime = 0x44,
    kTarget = 0x46,
    kBody = 0x48,
    kEndOfBody = 0x49,
    kWho = 0x4A,
    kLength = 0xC3,
    kConnectionId = 0xCB,
};

// The folder-browsing service a file-transfer CONNECT names in its Target header.
QByteArray folderBrowsingUuid();

struct Header {
    quint8 id = 0;
    QByteArray bytes;    // content of text and byte-sequence headers
    quint32 number = 0;  // value of one- and four-byte headers
};

quint16 bigEndian16(QByteArrayView bytes, qsizetype at);
// Nothing when a header runs past the end or announces an impossible length.
std::optional<QList<Header>> parseHeaders(QByteArrayView area);
const Header* findHeader(const QList<Header>& headers, quint8 id);
// A Name header's UTF-16 text without a terminating zero; nothing when it is not UTF-16.
std::optional<QString> nameText(QByteArrayView utf16BigEndian);
// A Type header's ASCII text without a terminating zero.
QByteArray typeText(QByteArrayView bytes);

QByteArray packet(quint8 code, QByteArrayView rest = {});
QByteArray bytesHeader(quint8 id, QByteArrayView content);
QByteArray uint32Header(quint8 id, quint32 value);

}  // namespace telmara::obex
