#pragma once
// Waiting for a modem reply: reads one byte at a time until the received bytes end with one
// of the awaited patterns.

#include <QByteArray>
#include <QList>

#include "LinkClock.h"
#include "SerialChannel.h"

namespace telmara {

// Match state of one awaited pattern.
struct TsearchContext {
    QByteArray SeachString;
    qsizetype SeachStringLen = 0;
    // How many leading bytes of the pattern the latest received bytes match.
    qsizetype currentIndex = 0;
};

// A reply that grows beyond this is a runaway port, not an answer.
constexpr qsizetype kMaxAnswerSize = 16 * 1024 * 1024;

// Moves the context on by one received byte; true once the received bytes end with the
// pattern. An empty pattern never matches.
bool advanceSearch(TsearchContext& context, char byte);

// Waits on `channel` until the received bytes end with one of `patterns` and returns true;
// `reply` then holds everything received, the pattern included. A read that brings nothing
// (the channel's read time-out T), more than 4 x T in all, or a runaway reply ends the wait
// with false: a strict wait leaves `reply` empty, a tolerant one leaves what was received.
// A tolerant wait drops every "~" it receives. Throws LinkError when the channel fails.
bool WaitForAnswer(SerialChannel& channel, const QList<QByteArray>& patterns, QByteArray& reply,
                   bool tolerant, LinkClock& clock);

}  // namespace telmara
