#pragma once
// The millisecond tick counter and the pauses of the modem dialogue. The program uses the
// steady clock; tests use a virtual one, so time-outs of minutes are checked at once.

#include <QElapsedTimer>
#include <QtGlobal>

namespace telmara {

class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Milliseconds since an arbitrary fixed start; never goes backwards.
    virtual qint64 now() const = 0;
    virtual void sleep(int ms) = 0;

    // Pauses until `deadline` (a value of now()); returns at once when it has passed.
    void sleepUntil(qint64 deadline);
};

class SteadyLinkClock : public LinkClock {
public:
    SteadyLinkClock();
    qint64 now() const override;
    void sleep(int ms) override;

private:
    QElapsedTimer timer_;
};

}  // namespace telmara
