// Fuzz entry for the modem's AT answers: the reply wait in both modes, model detection and
// identification, all through a scripted port on a virtual clock. NUL bytes split the input
// into answers; each answer arrives in two pieces, the second after a pause of up to 255 ms
// (the port waits 200), so short, split, late and missing answers are all reached.

#include <cstddef>
#include <cstdint>

#include "link/LinkError.h"
#include "link/LinkHost.h"
#include "link/ModemReplies.h"
#include "link/ModemSession.h"
#include "link/WaitForAnswer.h"
#include "link/testing/ScriptedSerialChannel.h"
#include "link/testing/SilentLinkHost.h"

namespace {

using namespace telmara;

// The first byte of an answer is its pause; the rest splits in the middle.
QList<ScriptedPiece> piecesOf(const QByteArray& answer)
{
    if (answer.isEmpty()) return {};
    const int pause = static_cast<unsigned char>(answer[0]);
    const QByteArray text = answer.mid(1);
    const qsizetype half = text.size() / 2;
    return {{0, text.left(half)}, {pause, text.mid(half)}};
}

void checkWait(const QByteArray& answer, bool tolerant)
{
    VirtualClock clock;
    ScriptedSerialChannel port(clock);
    port.open();
    port.expect("?", piecesOf(answer));
    port.write("?");
    const QList<QByteArray> patterns{"OK\r\n", "\r\n", "Program started"};
    QByteArray reply;
    const bool found = WaitForAnswer(port, patterns, reply, tolerant, clock);
    bool endsWithPattern = false;
    for (const QByteArray& pattern : patterns) endsWithPattern |= reply.endsWith(pattern);
    if (found != endsWithPattern && !(found && reply.isEmpty())) __builtin_trap();
    if (!tolerant && !found && !reply.isEmpty()) __builtin_trap();
    if (tolerant && reply.contains('~')) __builtin_trap();
    if (clock.now() > 5 * port.readTimeout()) __builtin_trap();
}

void identify(const QList<QByteArray>& answers)
{
    VirtualClock clock;
    SilentLinkHost host;
    ModemSession session(host, clock);
    auto channel = std::make_unique<ScriptedSerialChannel>(clock);
    channel->open();
    channel->setReadTimeout(3000);
    const char* commands[] = {"AT+CGMM\r\n", "AT^SJAM=4\r\n", "AT+GSN\r\n"};
    for (int i = 0; i < 3; ++i) channel->expect(commands[i], piecesOf(answers.value(i)));
    session.setAtPort(std::move(channel));
    try {
        session.ReadModemInfo();
        if (!isLinkModel(session.model()) || session.fwVersion().isEmpty()) __builtin_trap();
    } catch (const LinkError&) {
        if (session.model() != TModemModel::TNone) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> answers = input.split('\0');
    checkWait(answers.value(0), false);
    checkWait(answers.value(0), true);
    identify(answers);
    modelFromReply(input);
    firmwareFromListing(input);
    imeiFromReply(input);
    startLogFromReply(input);
    return 0;
}
