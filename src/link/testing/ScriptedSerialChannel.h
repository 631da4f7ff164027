#pragma once
// An in-process stand-in for a modem port. It records every write and answers from a script:
// a queue of rules "when what was written ends with X, make Y readable", each answer possibly
// in pieces that arrive after simulated delays. Reads run on a virtual clock, so a read
// that finds nothing advances the clock by its time-out instead of waiting.

#include <QList>

#include "link/SerialChannel.h"
#include "link/testing/VirtualClock.h"

namespace telmara {

struct ScriptedPiece {
    int delayMs = 0;  // after the previous piece (the first: after the triggering write)
    QByteArray bytes;
};

struct ScriptedRule {
    QByteArray whenWrittenEndsWith;
    QList<ScriptedPiece> answer;
};

class ScriptedSerialChannel : public SerialChannel {
public:
    explicit ScriptedSerialChannel(VirtualClock& clock,
                                   QString systemName = QStringLiteral("/dev/scripted"));

    // Rules are matched in order: only the first waiting rule can fire, and it fires on
    // the write that makes everything written since the last fired rule end with its text.
    void expect(QByteArray whenWrittenEndsWith, QByteArray answer, int delayMs = 0);
    void expect(QByteArray whenWrittenEndsWith, QList<ScriptedPiece> answer);
    // Bytes that arrive `delayMs` from now without being asked for (a start log).
    void feed(QByteArray bytes, int delayMs = 0);

    void failOpenWith(QString message) { openError_ = std::move(message); }
    void failWrites(bool fail) { failWrites_ = fail; }

    const QList<QByteArray>& writes() const { return writes_; }
    QByteArray written() const;
    qsizetype pendingRules() const { return rules_.size(); }
    int purgeCount() const { return purges_; }

    void open() override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setFlowControl(FlowControl flow) override { flowControl_ = flow; }
    FlowControl flowControl() const { return flowControl_; }
    QString systemName() const override { return systemName_; }
    void setReadTimeout(int ms) override { readTimeout_ = ms; }
    int readTimeout() const override { return readTimeout_; }
    QByteArray read(qsizetype maxBytes) override;
    void write(QByteArrayView bytes) override;
    // Drops the bytes that have arrived; pieces still on their way arrive later.
    void purge() override;

private:
    FlowControl flowControl_ = FlowControl::RtsCts;
    struct Arrival {
        qint64 at = 0;
        QByteArray bytes;
    };

    void schedule(qint64 at, QByteArray bytes);
    void collectArrivals();
    void takeArrived(QByteArray& into, qsizetype maxBytes);

    VirtualClock& clock_;  // not owned
    QString systemName_;
    QString openError_;
    bool open_ = false;
    bool failWrites_ = false;
    int readTimeout_ = 200;
    int purges_ = 0;
    QList<ScriptedRule> rules_;
    QList<QByteArray> writes_;
    QByteArray sinceLastRule_;
    QList<Arrival> arrivals_;  // sorted by time of arrival
    QByteArray arrived_;       // arrived and not read yet
};

}  // namespace telmara
