/*
 * Builds the OBEX request packets byte for byte. Each builder wraps its headers in packet(), which
 * puts an opcode and a big-endian 2-byte total length in front. sequenceHeader() frames each
 * variable-length header the same way. Both throw std::length_error past 65535 bytes, so an
 * overlong name comes out as an exception from whichever request carries it. obexPutPacket is
 * called once per chunk with a running byte count, and that count alone decides whether the naming
 * headers are added and whether the packet is final.
 */
#include "ObexPackets.h"

#include <QDateTime>

#include <stdexcept>

namespace telmara {

namespace {

constexpr char kDisconnect = char(0x81);
constexpr char kPutFinal = char(0x82);
constexpr char kPutMore = 0x02;
constexpr char kGetFinal = char(0x83);
constexpr char kName = 0x01;
constexpr char kType = 0x42;
constexpr char kTime = 0x44;
constexpr char kBody = 0x48;
constexpr char kEndOfBody = 0x49;
constexpr char kLength = char(0xC3);
constexpr qsizetype kMaxPacket = 0xFFFF;
constexpr qsizetype kTimeTextSize = 15;

// The high byte comes first and only the low 16 bits are written, so callers check the range
// before calling.
void appendUint16(QByteArray& bytes, qsizetype value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

void appendUint32(QByteArray& bytes, qint64 value)
{
    // Four bytes, high byte first; for example 1000 gives 00 00 03 E8.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char((value >> shift) & 0xFF));
}

// An opcode, the total length and the headers.
QByteArray packet(char opcode, const QByteArray& headers)
{
    // The 3 counts the opcode and the two length bytes, so a request with no headers, such as the
    // disconnect, is exactly 3 bytes long.
    const qsizetype length = 3 + headers.size();
    if (length > kMaxPacket) throw std::length_error("OBEX packet longer than 65535 bytes");
    QByteArray bytes;
    bytes.reserve(length);
    bytes.append(opcode);
    appendUint16(bytes, length);
    bytes.append(headers);
    return bytes;
}

// A header with a 2-byte length that counts the identifier, the length and the content.
QByteArray sequenceHeader(char id, const QByteArray& content)
{
    const qsizetype length = 3 + content.size();
    if (length > kMaxPacket) throw std::length_error("OBEX header longer than 65535 bytes");
    QByteArray bytes;
    bytes.reserve(length);
    bytes.append(id);
    appendUint16(bytes, length);
    bytes.append(content);
    return bytes;
}

}  // namespace

QByteArray obexConnectPacket()
{
    static const unsigned char kBytes[] = {0x80, 0x00, 0x1A, 0x10, 0x00, 0x40, 0x06, 0x46, 0x00,
                                           0x13, 0x6B, 0x01, 0xCB, 0x31, 0x41, 0x06, 0x11, 0xD4,
                                           0x9A, 0x77, 0x00, 0x50, 0xDA, 0x3F, 0x47, 0x1F};
    static_assert(sizeof kBytes == 26);
    return QByteArray(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
}

QByteArray obexDisconnectPacket()
{
    return packet(kDisconnect, {});
}

QByteArray obexListingRequest(bool first)
{
    if (!first) return packet(kGetFinal, {});
    return packet(kGetFinal, sequenceHeader(kType, QByteArrayLiteral("x-obex/folder-listing")));
}

QByteArray obexNameHeader(const QString& name)
{
    QByteArray text;
    // Each UTF-16 code unit takes two bytes, so a character outside the Basic Multilingual Plane
    // adds its surrogate pair as four bytes.
    text.reserve(name.size() * 2);
    for (const QChar unit : name) {
        text.append(char(unit.unicode() >> 8));
        text.append(char(unit.unicode() & 0xFF));
    }
    return sequenceHeader(kName, text);
}

QByteArray obexGetRequest(const QString& name, bool withName)
{
    return packet(kGetFinal, withName ? obexNameHeader(name) : QByteArray());
}

QByteArray obexDeleteRequest(const QString& name)
{
    return packet(kPutFinal, obexNameHeader(name));
}

QByteArray obexTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
}

QByteArray obexPutPacket(const QString& name, qint64 fileSize, const QByteArray& timeText,
                         qint64 sentWithChunk, const QByteArray& chunk)
{
    if (chunk.size() > kObexChunkSize) throw std::invalid_argument("OBEX chunk too large");
    if (fileSize < 0 || fileSize > kObexMaxFileSize)
        throw std::invalid_argument("file size out of the Length header's range");
    if (timeText.size() != kTimeTextSize)
        throw std::invalid_argument("OBEX time text must have 15 characters");
    QByteArray headers;
    // Take a 1000-byte file. The first call has sentWithChunk 512 and gets the Name, Length and
    // Time headers plus a Body with the continuing opcode. The second call has 1000, so it gets no
    // naming headers, an End-of-Body and the final opcode. An empty file goes in one final packet
    // that carries the naming headers and an empty End-of-Body.
    if (sentWithChunk <= kObexChunkSize) {
        headers += obexNameHeader(name);
        headers.append(kLength);
        appendUint32(headers, fileSize);
        headers += sequenceHeader(kTime, timeText);
    }
    const bool more = sentWithChunk < fileSize;
    headers += sequenceHeader(more ? kBody : kEndOfBody, chunk);
    return packet(more ? kPutMore : kPutFinal, headers);
}

}  // namespace telmara
