#pragma once
// A clock that moves only when told to: sleeping advances it, and the scripted channel
// advances it by the time a read waits. Lets tests check time-outs of minutes instantly.

#include "link/LinkClock.h"

namespace telmara {

class VirtualClock : public LinkClock {
public:
    qint64 now() const override { return now_; }
    void sleep(int ms) override { advance(ms); }
    void advance(qint64 ms)
    {
        if (ms > 0) now_ += ms;
    }
    void advanceTo(qint64 time)
    {
        if (time > now_) now_ = time;
    }

private:
    qint64 now_ = 0;
};

}  // namespace telmara
