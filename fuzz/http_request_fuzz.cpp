// Fuzz entry for the bytes the local proxy reads from outside: what a client sends on a
// connection, fed in pieces of varying size, and what the modem answers through the tunnel
// (NUL bytes split the input into the modem's successive answers), and how that answer is
// framed for the client.

#include <cstddef>
#include <cstdint>

#include "link/testing/ScriptedSerialChannel.h"
#include "webbridge/HttpAnswerFraming.h"
#include "webbridge/HttpRequestReader.h"
#include "webbridge/WebTunnel.h"

namespace {

using namespace telmara;

void readRequests(const QByteArray& input)
{
    if (input.isEmpty()) return;
    const qsizetype piece = 1 + static_cast<unsigned char>(input[0]) % 64;
    HttpRequestReader reader;
    HttpRequest request;
    for (qsizetype at = 1; at < input.size(); at += piece) {
        reader.append(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)));
        HttpRequestReader::Status status;
        while ((status = reader.next(request)) == HttpRequestReader::Status::Ready) {
            if (request.headers.isEmpty() || !request.headers.last().isEmpty()) __builtin_trap();
            if (request.uri.isEmpty() || request.method.isEmpty()) __builtin_trap();
            if (request.contentLength > HttpRequestReader::kMaxBodySize) __builtin_trap();
            if (request.contentLength >= 0 && request.body.size() != request.contentLength)
                __builtin_trap();
            if (request.headers.size() > HttpRequestReader::kMaxHeaderLines + 2) __builtin_trap();
        }
        if (status == HttpRequestReader::Status::Failed) return;
        if (status == HttpRequestReader::Status::Rejected) {
            // Refused for good: later bytes never make a request of it.
            reader.append("GET / HTTP/1.1\r\n\r\n");
            if (reader.next(request) != HttpRequestReader::Status::Rejected) __builtin_trap();
            return;
        }
        // A request still incomplete holds at most one line, or its announced body.
        if (reader.pending() > HttpRequestReader::kMaxBodySize + 64) __builtin_trap();
    }
}

void tunnelAnswers(const QByteArray& input)
{
    VirtualClock clock;
    WebTunnel tunnel(clock, LinkTiming{});
    auto channel = std::make_unique<ScriptedSerialChannel>(clock);
    const QList<QByteArray> answers = input.split('\0');
    for (int i = 0; i < 3; ++i) channel->expect("\n", answers.value(i));
    tunnel.setCPort(std::move(channel));
    const QStringList head{QStringLiteral("GET / HTTP/1.1"), QString()};
    const QByteArray result = tunnel.proxyToModem(head, {}, QStringLiteral("/"), 0);
    if (result.size() > input.size()) __builtin_trap();
    // What the proxy decides about the connection after relaying the modem's answer.
    answerKeepsConnectionUsable(input);
    answerKeepsConnectionUsable(result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readRequests(input);
    tunnelAnswers(input);
    return 0;
}
