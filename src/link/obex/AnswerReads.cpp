/*
 * Reads an OBEX packet or an AT answer and returns as soon as it is complete, plus any bytes that
 * arrive within kAnswerQuietGapMs. Both readers save the port's time-out in a TimeoutRestorer and
 * spend it as one total budget, shrunk by the elapsed time across their reads. They then switch to
 * the short gap for trailing bytes, and the saved time-out comes back on every return or
 * exception.
 */
#include "AnswerReads.h"

#include <QElapsedTimer>

#include <algorithm>

namespace telmara {

namespace {

// Restores the port's time-out on every path.
class TimeoutRestorer {
public:
    explicit TimeoutRestorer(SerialChannel& port) : port_(port), timeout_(port.readTimeout()) {}
    ~TimeoutRestorer() { port_.setReadTimeout(timeout_); }
    TimeoutRestorer(const TimeoutRestorer&) = delete;
    TimeoutRestorer& operator=(const TimeoutRestorer&) = delete;

    int timeout() const { return timeout_; }

private:
    SerialChannel& port_;
    int timeout_;
};

// Whatever follows a complete answer without a pause.
void takeTrailingBytes(SerialChannel& port, QByteArray& answer, qsizetype maxBytes)
{
    // The port keeps this short time-out afterwards; the caller's TimeoutRestorer puts the saved
    // one back.
    port.setReadTimeout(kAnswerQuietGapMs);
    while (answer.size() < maxBytes) {
        const QByteArray more = port.read(maxBytes - answer.size());
        if (more.isEmpty()) return;
        answer += more;
    }
}

// The time left of the read's total time-out; at least 1 ms so a read still looks once.
int remainingMs(const QElapsedTimer& started, int timeout)
{
    // A 300 ms time-out with 320 ms already gone gives 1, not -20.
    return static_cast<int>(std::max<qint64>(1, timeout - started.elapsed()));
}

}  // namespace

QByteArray readObexAnswer(SerialChannel& port, qsizetype maxBytes)
{
    TimeoutRestorer restore(port);
    QElapsedTimer started;
    started.start();
    // The first three bytes are the code and a big-endian length that counts these three bytes
    // too; a shorter read is returned as it is.
    QByteArray answer = port.read(std::min<qsizetype>(3, maxBytes));
    if (answer.size() < 3) return answer;
    const qsizetype announced = static_cast<unsigned char>(answer[1]) << 8 |
                                static_cast<unsigned char>(answer[2]);
    // A length of 3 or less means the header was the whole packet. 0x0105 announces 261 bytes, so
    // 258 more are read, capped by maxBytes.
    if (announced > 3 && maxBytes > 3) {
        port.setReadTimeout(remainingMs(started, restore.timeout()));
        answer += port.read(std::min(announced, maxBytes) - 3);
        // A packet still short when the time runs out is returned without waiting for trailing
        // bytes.
        if (answer.size() < std::min(announced, maxBytes)) return answer;
    }
    takeTrailingBytes(port, answer, maxBytes);
    return answer;
}

QByteArray readCommandAnswer(SerialChannel& port, qsizetype maxBytes)
{
    TimeoutRestorer restore(port);
    QElapsedTimer started;
    started.start();
    QByteArray answer;
    while (answer.size() < maxBytes) {
        // One byte per read lets the end check below fire as soon as the last byte arrives; each
        // read gets only what is left of the total time-out.
        port.setReadTimeout(remainingMs(started, restore.timeout()));
        const QByteArray byte = port.read(1);
        if (byte.isEmpty()) return answer;
        answer += byte;
        if (answer.endsWith("OK\r\n") || answer.endsWith("ERROR\r\n")) {
            takeTrailingBytes(port, answer, maxBytes);
            return answer;
        }
    }
    return answer;
}

}  // namespace telmara
