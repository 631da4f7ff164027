#pragma once
// Reads of the module's answers that end as soon as the answer is whole. A plain read of "up
// to N bytes" waits out the port's whole time-out whenever the answer is shorter than N,
// which for a file of 120 chunks adds half a minute of idle waiting. These reads return
// what a plain read would: the complete answer plus anything that follows it at once; only a
// quiet moment after a complete answer ends them early.

#include <QByteArray>

#include "link/SerialChannel.h"

namespace telmara {

// After a complete answer, bytes that follow within this gap still belong to it.
constexpr int kAnswerQuietGapMs = 2;

// An OBEX packet: complete once its announced length has arrived.
QByteArray readObexAnswer(SerialChannel& port, qsizetype maxBytes);
// An AT command's answer: complete once it ends with "OK\r\n" or "ERROR\r\n".
QByteArray readCommandAnswer(SerialChannel& port, qsizetype maxBytes);

}  // namespace telmara
