/*
 * Drives the scripted port from its writes and the virtual clock. A write that completes the first
 * waiting rule schedules that rule's answer pieces into arrivals_, kept sorted by time. Reads and
 * purges move the arrivals whose time has come into arrived_ and take bytes from there. Reads
 * advance the shared clock themselves.
 */
#include "ScriptedSerialChannel.h"

#include <algorithm>

#include "link/LinkError.h"

namespace telmara {

ScriptedSerialChannel::ScriptedSerialChannel(VirtualClock& clock, QString systemName)
    : clock_(clock), systemName_(std::move(systemName))
{
}

void ScriptedSerialChannel::expect(QByteArray whenWrittenEndsWith, QByteArray answer, int delayMs)
{
    expect(std::move(whenWrittenEndsWith), QList<ScriptedPiece>{{delayMs, std::move(answer)}});
}

void ScriptedSerialChannel::expect(QByteArray whenWrittenEndsWith, QList<ScriptedPiece> answer)
{
    rules_.append({std::move(whenWrittenEndsWith), std::move(answer)});
}

void ScriptedSerialChannel::feed(QByteArray bytes, int delayMs)
{
    schedule(clock_.now() + delayMs, std::move(bytes));
}

QByteArray ScriptedSerialChannel::written() const
{
    QByteArray all;
    for (const QByteArray& chunk : writes_) all += chunk;
    return all;
}

void ScriptedSerialChannel::open()
{
    if (!openError_.isEmpty()) throw LinkError(openError_);
    open_ = true;
}

void ScriptedSerialChannel::schedule(qint64 at, QByteArray bytes)
{
    // upper_bound places a new arrival after any already scheduled for the same time, so pieces
    // with equal times keep the order they were scheduled in.
    const auto later = std::upper_bound(arrivals_.begin(), arrivals_.end(), at,
                                        [](qint64 time, const Arrival& a) { return time < a.at; });
    arrivals_.insert(later, Arrival{at, std::move(bytes)});
}

void ScriptedSerialChannel::collectArrivals()
{
    while (!arrivals_.isEmpty() && arrivals_.front().at <= clock_.now())
        arrived_ += arrivals_.takeFirst().bytes;
}

void ScriptedSerialChannel::takeArrived(QByteArray& into, qsizetype maxBytes)
{
    collectArrivals();
    // Tops `into` up to at most maxBytes; what is left stays in arrived_ for the next read.
    const qsizetype count = std::min(maxBytes - into.size(), arrived_.size());
    into += arrived_.first(count);
    arrived_.remove(0, count);
}

QByteArray ScriptedSerialChannel::read(qsizetype maxBytes)
{
    if (!open_) throw LinkError(QStringLiteral("The port %1 is not open").arg(systemName_));
    const qint64 deadline = clock_.now() + readTimeout_;
    QByteArray got;
    for (;;) {
        takeArrived(got, maxBytes);
        if (got.size() >= maxBytes) return got;
        // A read that fills maxBytes returns at once. Otherwise it jumps the clock to each arrival
        // before the deadline, and once none is left it advances the clock to the full deadline.
        // For example, a 200 ms time-out with nothing scheduled moves the clock by 200 ms and
        // returns empty.
        if (arrivals_.isEmpty() || arrivals_.front().at > deadline) {
            clock_.advanceTo(deadline);
            return got;
        }
        clock_.advanceTo(arrivals_.front().at);
    }
}

void ScriptedSerialChannel::write(QByteArrayView bytes)
{
    if (!open_ || failWrites_)
        throw LinkError(QStringLiteral("Cannot write to %1").arg(systemName_));
    writes_.append(bytes.toByteArray());
    sinceLastRule_ += bytes;
    if (rules_.isEmpty() || !sinceLastRule_.endsWith(rules_.front().whenWrittenEndsWith)) return;
    const ScriptedRule rule = rules_.takeFirst();
    // Clearing restarts matching, so the next rule only sees bytes written after this one fired.
    sinceLastRule_.clear();
    qint64 at = clock_.now();
    for (const ScriptedPiece& piece : rule.answer) {
        // Delays add up: pieces with delays of 10 and 20 ms arrive 10 and 30 ms after the write.
        at += piece.delayMs;
        schedule(at, piece.bytes);
    }
}

void ScriptedSerialChannel::purge()
{
    ++purges_;
    collectArrivals();
    arrived_.clear();
}

}  // namespace telmara
