#pragma once
// Builds the OBEX requests a file-transfer client sends, byte by byte, and takes the module's
// answers apart, independently of the module's own packet code.

#include <QByteArray>
#include <QString>

namespace telmara::obextest {

inline QByteArray be16(int value)
{
    QByteArray out;
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
    return out;
}

inline QByteArray be32(quint32 value)
{
    return be16(static_cast<int>(value >> 16)) + be16(static_cast<int>(value & 0xFFFF));
}

inline QByteArray withLength(char opcode, const QByteArray& rest)
{
    return opcode + be16(static_cast<int>(rest.size()) + 3) + rest;
}

inline QByteArray connectRequest()
{
    return QByteArray::fromHex("80001A100040064600136B01CB31410611D49A770050DA3F471F");
}

inline QByteArray disconnectRequest()
{
    return QByteArray::fromHex("810003");
}

inline QByteArray listingRequest()
{
    return QByteArray::fromHex("83001B420018") + QByteArray("x-obex/folder-listing");
}

inline QByteArray nextGetRequest()
{
    return QByteArray::fromHex("830003");
}

inline QByteArray nameHeader(const QString& name)
{
    QByteArray utf16;
    for (QChar c : name) utf16 += be16(c.unicode());
    return '\x01' + be16(static_cast<int>(utf16.size()) + 3) + utf16;
}

inline QByteArray getRequest(const QString& name)
{
    return withLength('\x83', nameHeader(name));
}

inline QByteArray deleteRequest(const QString& name)
{
    return withLength('\x82', nameHeader(name));
}

// The data packet of a client's PUT: the first one names the file and announces its size.
inline QByteArray putRequest(const QString& name, quint32 fileSize, const QByteArray& chunk,
                             bool first, bool last)
{
    QByteArray rest;
    if (first)
        rest += nameHeader(name) + '\xC3' + be32(fileSize) + QByteArray::fromHex("440012") +
                QByteArray("20240131T235959");
    rest += (last ? '\x49' : '\x48') + be16(static_cast<int>(chunk.size()) + 3) + chunk;
    return withLength(last ? '\x82' : '\x02', rest);
}

inline int announcedLength(const QByteArray& packet)
{
    if (packet.size() < 3) return -1;
    return (static_cast<quint8>(packet[1]) << 8) | static_cast<quint8>(packet[2]);
}

// The Body content of a continue answer, after an optional leading Length header.
inline QByteArray bodyOf(const QByteArray& packet)
{
    qsizetype at = 3;
    if (packet.size() > at && static_cast<quint8>(packet[at]) == 0xC3) at += 5;
    if (packet.size() < at + 3 || packet[at] != '\x48') return {};
    const int length = announcedLength(packet.mid(at));
    return packet.mid(at + 3, length - 3);
}

}  // namespace telmara::obextest
