#pragma once
// The requests of the OBEX file-transfer client, byte for byte as the module takes them.
// Builders only: what is sent when is decided by ObexClient.

#include <QByteArray>
#include <QString>

namespace telmara {

// The largest file a data packet's 4-byte Length header can announce.
constexpr qint64 kObexMaxFileSize = 0xFFFFFFFFLL;
// Content bytes carried by one PUT data packet.
constexpr int kObexChunkSize = 512;

QByteArray obexConnectPacket();
QByteArray obexDisconnectPacket();
// The first listing request names the listing type; the following ones only ask for more.
QByteArray obexListingRequest(bool first);
// A Name header: the name in UTF-16 big-endian without a terminating zero. Throws
// std::length_error for a name no packet can carry.
QByteArray obexNameHeader(const QString& name);
// GET asks for the named file first and then for the rest without repeating the name.
QByteArray obexGetRequest(const QString& name, bool withName);
// A final PUT with a name and no body: the module deletes the named file.
QByteArray obexDeleteRequest(const QString& name);

// "yyyyMMddTHHmmss" of the local date and time, as the Time header carries it.
QByteArray obexTimeText();

// One PUT data packet. `sentWithChunk` counts the bytes sent so far including `chunk`; the
// packet that brings it to at most one chunk size is the first and carries the name, the
// file size and `timeText` (15 ASCII characters). Throws std::invalid_argument when the
// parts cannot form a packet (oversized chunk, size beyond 4 GiB, time text of another
// length).
QByteArray obexPutPacket(const QString& name, qint64 fileSize, const QByteArray& timeText,
                         qint64 sentWithChunk, const QByteArray& chunk);

}  // namespace telmara
