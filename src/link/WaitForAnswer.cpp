#include "WaitForAnswer.h"

#include <algorithm>

namespace telmara {

bool advanceSearch(TsearchContext& context, char byte)
{
    const QByteArray& pattern = context.SeachString;
    if (context.SeachStringLen <= 0 || context.SeachStringLen > pattern.size()) return false;
    // Kept inside the pattern even for a context that was already complete.
    const qsizetype matched =
        std::clamp<qsizetype>(context.currentIndex, 0, context.SeachStringLen - 1);
    // The longest prefix of the pattern that the matched prefix plus the new byte ends with;
    // a plain reset to 0 would miss "\r\n" in "\r\r\n" and "OK\r\n" in "OOK\r\n".
    for (qsizetype length = matched + 1; length > 0; --length) {
        if (pattern[length - 1] != byte) continue;
        const QByteArrayView head(pattern.constData(), length - 1);
        const QByteArrayView tail(pattern.constData() + matched - (length - 1), length - 1);
        if (head == tail) {
            context.currentIndex = length;
            return length == context.SeachStringLen;
        }
    }
    context.currentIndex = 0;
    return false;
}

bool WaitForAnswer(SerialChannel& channel, const QList<QByteArray>& patterns, QByteArray& reply,
                   bool tolerant, LinkClock& clock)
{
    reply.clear();
    QList<TsearchContext> contexts;
    for (const QByteArray& pattern : patterns) contexts.append({pattern, pattern.size(), 0});
    const qint64 start = clock.now();
    const qint64 limit = 4 * static_cast<qint64>(channel.readTimeout());

    const auto giveUp = [&] {
        if (!tolerant) reply.clear();
        return false;
    };
    for (;;) {
        const QByteArray received = channel.read(1);
        if (received.isEmpty()) return giveUp();
        // Checked before a "~" is dropped too, so an endless stream of them still ends.
        if (clock.now() - start > limit) return giveUp();
        const char byte = received.front();
        if (tolerant && byte == '~') continue;
        if (reply.size() >= kMaxAnswerSize) return giveUp();
        reply.append(byte);
        bool found = false;
        for (TsearchContext& context : contexts) found = advanceSearch(context, byte) || found;
        if (found) return true;
    }
}

}  // namespace telmara
