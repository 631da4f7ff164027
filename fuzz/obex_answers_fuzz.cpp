// Fuzz entry for what the module sends in OBEX mode. The first byte picks the mode:
//  - even: the rest goes to the answer readers and the folder-listing reader as it is;
//  - odd: the rest is the module's side of a whole file read on a scripted port, as pieces
//    of [pause in 10 ms steps][length][bytes] that arrive one after the other, so short,
//    long, split, late, garbled and never-ending answers are all reached.

#include <cstddef>
#include <cstdint>

#include "link/LinkError.h"
#include "link/LinkHost.h"
#include "link/ModemSession.h"
#include "link/obex/ObexAnswers.h"
#include "link/obex/ObexClient.h"
#include "link/testing/ScriptedSerialChannel.h"
#include "link/testing/SilentLinkHost.h"

namespace {

using namespace telmara;

const QString kRemote = QStringLiteral("settings.dat");

void readAnswers(const QByteArray& bytes)
{
    const ObexBody body = obexBodyOfContinue(bytes);
    if (body.content.size() > bytes.size()) __builtin_trap();
    if (!body.present && body.declaredSize != 0) __builtin_trap();
    if (isObexDeleteAcknowledgement(bytes) && !isObexPutAcknowledgement(bytes)) __builtin_trap();
    const qint64 size = FileSizeFromListing(bytes, kRemote);
    if (size < 0) __builtin_trap();
    // Bytes after the element that gave a size never take it back.
    if (size > 0 && FileSizeFromListing(bytes + QByteArray("\0\xff<", 3), kRemote) != size)
        __builtin_trap();
}

void readFile(const QByteArray& script)
{
    VirtualClock clock;
    SilentLinkHost host;
    ModemSession session(host, clock);
    ScriptedSerialChannel port(clock);
    port.open();
    qint64 at = 0;
    for (qsizetype i = 0; i + 1 < script.size();) {
        at += 10 * static_cast<unsigned char>(script[i]);
        const qsizetype length = static_cast<unsigned char>(script[i + 1]);
        port.feed(script.mid(i + 2, length), static_cast<int>(at));
        i += 2 + length;
    }
    qint64 lastDone = 0;
    try {
        const bool received = ObexGetFile(session, kRemote, QStringLiteral("/dev/null"), port,
                                          [&](qint64 done, qint64 total) {
                                              if (done < lastDone || total < 0) __builtin_trap();
                                              lastDone = done;
                                          });
        if (received != (lastDone > 0)) __builtin_trap();
        if (!port.written().endsWith("+++")) __builtin_trap();
    } catch (const LinkError&) {
        // Too much data: refused with a message, which is the point.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0)
        readAnswers(rest);
    else
        readFile(rest);
    return 0;
}
