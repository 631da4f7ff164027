/*
 * Reads and writes the OBEX wire format. parseHeaders walks a header area by the kind held in the
 * top two bits of each identifier. packet and bytesHeader build answers with a big-endian length
 * that counts its three prefix bytes too. Reads go through bigEndian16, which returns 0 past the
 * end, so callers check sizes themselves.
 */
#include "ObexPacket.h"

namespace telmara::obex {

namespace {

// The top two bits of a header identifier choose its encoding; the remaining kind 0xC0 is a
// four-byte number.
constexpr quint8 kHeaderKindMask = 0xC0;
constexpr quint8 kUnicodeKind = 0x00;
constexpr quint8 kBytesKind = 0x40;
constexpr quint8 kByteKind = 0x80;

void appendBigEndian16(QByteArray& out, qsizetype value)
{
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

}  // namespace

QByteArray folderBrowsingUuid()
{
    return QByteArray::fromHex("6B01CB31410611D49A770050DA3F471F");
}

quint16 bigEndian16(QByteArrayView bytes, qsizetype at)
{
    // Out-of-range positions give 0 instead of reading past the view.
    if (at < 0 || at + 2 > bytes.size()) return 0;
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) |
                                static_cast<quint8>(bytes[at + 1]));
}

std::optional<QList<Header>> parseHeaders(QByteArrayView area)
{
    QList<Header> headers;
    qsizetype at = 0;
    while (at < area.size()) {
        Header header;
        header.id = static_cast<quint8>(area[at]);
        const quint8 kind = header.id & kHeaderKindMask;
        if (kind == kUnicodeKind || kind == kBytesKind) {
            const quint16 length = bigEndian16(area, at + 1);
            // The length includes the identifier and its two length bytes, so it must be at least
            // 3. Example: a header of length 9 at offset 0 carries 6 content bytes, and the next
            // header starts at 9.
            if (at + 3 > area.size() || length < 3 || at + length > area.size())
                return std::nullopt;
            header.bytes = area.sliced(at + 3, length - 3).toByteArray();
            at += length;
        } else if (kind == kByteKind) {
            if (at + 2 > area.size()) return std::nullopt;
            header.number = static_cast<quint8>(area[at + 1]);
            at += 2;
        } else {
            if (at + 5 > area.size()) return std::nullopt;
            // The two 16-bit halves form the four-byte value, high half first.
            header.number = (quint32{bigEndian16(area, at + 1)} << 16) | bigEndian16(area, at + 3);
            at += 5;
        }
        headers.append(header);
    }
    return headers;
}

const Header* findHeader(const QList<Header>& headers, quint8 id)
{
    for (const Header& header : headers)
        if (header.id == id) return &header;
    return nullptr;
}

std::optional<QString> nameText(QByteArrayView utf16BigEndian)
{
    // UTF-16 needs whole two-byte units, so an odd byte count is rejected.
    if (utf16BigEndian.size() % 2 != 0) return std::nullopt;
    QString text;
    for (qsizetype at = 0; at < utf16BigEndian.size(); at += 2)
        text.append(QChar(bigEndian16(utf16BigEndian, at)));
    while (text.endsWith(QChar(u'\0'))) text.chop(1);
    return text;
}

QByteArray typeText(QByteArrayView bytes)
{
    QByteArray text = bytes.toByteArray();
    while (text.endsWith('\0')) text.chop(1);
    return text;
}

QByteArray packet(quint8 code, QByteArrayView rest)
{
    QByteArray out;
    out.append(static_cast<char>(code));
    // The length counts the code and itself: an empty rest gives 3, the size of a bare response.
    appendBigEndian16(out, rest.size() + 3);
    out.append(rest);
    return out;
}

QByteArray bytesHeader(quint8 id, QByteArrayView content)
{
    QByteArray out;
    out.append(static_cast<char>(id));
    appendBigEndian16(out, content.size() + 3);
    out.append(content);
    return out;
}

QByteArray uint32Header(quint8 id, quint32 value)
{
    QByteArray out;
    out.append(static_cast<char>(id));
    // Unlike bytesHeader there is no length field; four value bytes follow the identifier
    // directly, high half first.
    appendBigEndian16(out, (value >> 16) & 0xFFFF);
    appendBigEndian16(out, value & 0xFFFF);
    return out;
}

}  // namespace telmara::obex
