/*
 * Runs the module's OBEX file-transfer session. feed reassembles length-prefixed packets from
 * arbitrary chunks, handlePacket dispatches by opcode, and get and put keep at most one transfer,
 * in get_ or put_, across the packets of a multi-packet exchange. Files come from and go to the
 * shared store. One-shot faults in the shared state can cut a transfer short, refuse a chunk, lose
 * a delete or ask for an unplug. A CONNECT to the folder-browsing service must precede any GET or
 * PUT, and the escape between packets returns the port to command mode.
 */
#include "ObexServer.h"

#include "FolderListing.h"

#include <utility>

namespace telmara {

using namespace obex;

namespace {

constexpr quint8 kObexVersion = 0x10;
constexpr quint8 kServiceUnavailable = 0xD3;
const QByteArray kEscape = QByteArrayLiteral("+++");
const QByteArray kFolderListingType = QByteArrayLiteral("x-obex/folder-listing");

QByteArray answer(quint8 code)
{
    return packet(code);
}

}  // namespace

ObexServer::Result ObexServer::feed(QByteArrayView bytes)
{
    Result result;
    input_.append(bytes);
    // The loop stops once a request asks for a power event, so later bytes are not answered.
    while (state_.pendingEvent == PowerEvent::None) {
        // The escape is recognised only between packets, where no packet can start with it.
        if (input_.startsWith(kEscape)) {
            result.escaped = true;
            result.leftover = input_.mid(kEscape.size());
            input_.clear();
            return result;
        }
        // Opcode and length need three bytes; with fewer, input_ keeps the bytes for the next
        // call.
        if (input_.size() < 3) break;
        const quint16 length = bigEndian16(input_, 1);
        // kMaxPacket is the size announced in the CONNECT answer, so a longer packet cannot be
        // valid.
        if (length < 3 || length > kMaxPacket) {
            // The framing is lost; drop everything rather than read garbage as packets.
            input_.clear();
            resetTransfers();
            result.answer += answer(kBadRequest);
            break;
        }
        // Example: a buffered 0x82 0x00 0x10 with only 10 bytes present waits for the other 6 of
        // the 16-byte packet.
        if (input_.size() < length) break;
        const QByteArray request = input_.left(length);
        input_.remove(0, length);
        result.answer += handlePacket(request);
    }
    if (state_.pendingEvent != PowerEvent::None) input_.clear();
    return result;
}

QByteArray ObexServer::handlePacket(QByteArrayView request)
{
    const auto opcode = static_cast<quint8>(request[0]);
    switch (opcode) {
        case kConnect:
            // CONNECT, DISCONNECT and ABORT are answered whether or not a session exists; every
            // other opcode needs a successful CONNECT first.
            return connect(request);
        case kDisconnect:
            connected_ = false;
            resetTransfers();
            return answer(kSuccess);
        case kAbort:
            resetTransfers();
            return answer(kSuccess);
        default:
            break;
    }
    if (!connected_) return answer(kBadRequest);
    if (opcode != kGet && opcode != kGetFinal && opcode != kPut && opcode != kPutFinal)
        return answer(kNotImplemented);
    // Headers start after the opcode and the two length bytes; a malformed area also drops any
    // half-done transfer.
    const std::optional<QList<Header>> headers = parseHeaders(request.sliced(3));
    if (!headers) {
        resetTransfers();
        return answer(kBadRequest);
    }
    if (opcode == kGet || opcode == kGetFinal) return get(opcode, *headers);
    return put(opcode, *headers);
}

QByteArray ObexServer::connect(QByteArrayView request)
{
    constexpr qsizetype kConnectFields = 7;
    // CONNECT adds version, flags and a two-byte packet size after the three-byte prefix, so its
    // headers start at offset 7.
    if (request.size() < kConnectFields) return answer(kBadRequest);
    const std::optional<QList<Header>> headers = parseHeaders(request.sliced(kConnectFields));
    if (!headers) return answer(kBadRequest);
    const Header* target = findHeader(*headers, kTarget);
    // Any other or missing Target gets kServiceUnavailable and leaves connected_ as it was.
    if (!target || target->bytes != folderBrowsingUuid()) return answer(kServiceUnavailable);
    connected_ = true;
    resetTransfers();
    QByteArray rest;
    // The answer mirrors that layout: version, zero flags, kMaxPacket high then low byte, and a
    // Who header naming the same service.
    rest.append(static_cast<char>(kObexVersion));
    rest.append('\0');  // flags
    rest.append(static_cast<char>(kMaxPacket >> 8));
    rest.append(static_cast<char>(kMaxPacket & 0xFF));
    rest.append(bytesHeader(kWho, folderBrowsingUuid()));
    return packet(kSuccess, rest);
}

QByteArray ObexServer::get(quint8 opcode, const QList<Header>& headers)
{
    // A Name or Type header opens a new GET; a GET without them continues the current one.
    if (findHeader(headers, kName) || findHeader(headers, kType)) {
        const QByteArray refusal = startGet(headers);
        if (!refusal.isEmpty()) return refusal;
    } else if (!get_) {
        return answer(kBadRequest);
    } else if (get_->isFile && get_->contentAnswers > 0 && state_.fireOnce(SimFault::UnplugMid)) {
        get_.reset();
        state_.pendingEvent = PowerEvent::Unplug;
        return {};
    }
    // A non-final GET still brings request headers; the content follows the final one.
    if (opcode == kGet) return answer(kContinue);
    return nextGetAnswer();
}

QByteArray ObexServer::startGet(const QList<Header>& headers)
{
    put_.reset();
    get_.reset();
    const Header* type = findHeader(headers, kType);
    const Header* name = findHeader(headers, kName);
    GetTransfer transfer;
    // The folder-listing type takes precedence over a Name; any other type, or neither header, is
    // not found.
    if (type && typeText(type->bytes) == kFolderListingType) {
        transfer.data = folderListingXml(state_.store.files());
    } else if (type || !name) {
        return answer(kNotFound);
    } else {
        const std::optional<QString> text = nameText(name->bytes);
        // The name is checked here as well, so a bad name gets kForbidden rather than kNotFound.
        if (!text || !FileStore::isValidName(*text)) return answer(kForbidden);
        std::optional<QByteArray> content = state_.store.read(*text);
        if (!content) return answer(kNotFound);
        transfer.data = std::move(*content);
        transfer.isFile = true;
    }
    get_ = std::move(transfer);
    return {};
}

QByteArray ObexServer::nextGetAnswer()
{
    // The transfer ends with kSuccess on the request after the last chunk; an empty file answers
    // kSuccess at once, with no Length header.
    if (get_->sent >= get_->data.size()) {
        get_.reset();
        return answer(kSuccess);
    }
    QByteArray rest;
    if (get_->sent == 0) rest += uint32Header(kLength, static_cast<quint32>(get_->data.size()));
    // Example: if kAnswerBody were 1000, a 2500-byte file would go out as 1000, 1000 and 500
    // bytes.
    const QByteArray chunk = get_->data.mid(get_->sent, kAnswerBody);
    get_->sent += chunk.size();
    rest += bytesHeader(kBody, chunk);
    QByteArray continued = packet(kContinue, rest);
    if (get_->isFile) {
        ++get_->contentAnswers;
        // The announced length stays; half the content never arrives.
        if (state_.fireOnce(SimFault::ShortObex)) continued.chop((chunk.size() + 1) / 2);
    }
    return continued;
}

QByteArray ObexServer::put(quint8 opcode, const QList<Header>& headers)
{
    const Header* name = findHeader(headers, kName);
    std::optional<QString> text;
    if (name) {
        text = nameText(name->bytes);
        if (!text || !FileStore::isValidName(*text)) {
            put_.reset();
            return answer(kForbidden);
        }
    } else if (!put_) {
        // A PUT without a Name is valid only as a continuation of one already started.
        return answer(kBadRequest);
    }
    const bool carriesBody = findHeader(headers, kBody) || findHeader(headers, kEndOfBody);
    if (carriesBody && state_.fireOnce(SimFault::UnplugMid)) {
        put_.reset();
        state_.pendingEvent = PowerEvent::Unplug;
        return {};
    }
    // A refused packet changes nothing, so the client's resend is taken as if it were new.
    if (carriesBody && state_.fireOnce(SimFault::RefuseChunk)) return answer(kInternalError);
    if (text) {
        get_.reset();
        // A named packet starts a fresh transfer and drops any earlier PUT or GET.
        put_ = PutTransfer{*text, {}, false};
    }
    for (const Header& header : headers) {
        if (header.id != kBody && header.id != kEndOfBody) continue;
        // hasBody records that a body header came, even an empty one, which tells an empty file
        // from a delete.
        put_->data += header.bytes;
        put_->hasBody = true;
    }
    // The limit applies to the running total, so an oversized upload stops at the packet that
    // crosses it.
    if (put_->data.size() > FileStore::kMaxFileSize) {
        put_.reset();
        return answer(kEntityTooLarge);
    }
    if (opcode == kPut) return answer(kContinue);
    // put_ is cleared before storing, so the next PUT starts clean whatever finishPut answers.
    const PutTransfer done = std::move(*put_);
    put_.reset();
    return finishPut(done);
}

QByteArray ObexServer::finishPut(const PutTransfer& transfer)
{
    // A final PUT without any body is how OBEX deletes a file.
    if (!transfer.hasBody) {
        if (!state_.store.exists(transfer.name)) return answer(kNotFound);
        // With LostDelete, every delete is answered as done while the file stays and its name is
        // recorded.
        if (state_.config.hasFault(SimFault::LostDelete)) {
            state_.lostDeletes.insert(transfer.name);
            return answer(kSuccess);
        }
        return answer(state_.store.remove(transfer.name) ? kSuccess : kInternalError);
    }
    // A file whose deletion was lost is still open to the module's file system, which then
    // writes after its old content.
    const bool stored = state_.lostDeletes.remove(transfer.name)
                            ? state_.store.append(transfer.name, transfer.data)
                            : state_.store.write(transfer.name, transfer.data);
    // Example: after a lost delete of a 100-byte file, uploading 50 bytes under that name leaves
    // 150 bytes and clears the record.
    return answer(stored ? kSuccess : kInternalError);
}

void ObexServer::resetTransfers()
{
    // connected_ is left alone; only DISCONNECT and CONNECT change it.
    get_.reset();
    put_.reset();
}

}  // namespace telmara
