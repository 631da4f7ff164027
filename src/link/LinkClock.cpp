/*
 * Implements sleeping until a deadline and the steady clock, whose ticks count from its
 * construction.
 */
#include "LinkClock.h"

#include <QThread>
#include <algorithm>
#include <limits>

namespace telmara {

void LinkClock::sleepUntil(qint64 deadline)
{
    const qint64 remaining = deadline - now();
    if (remaining > 0)
        sleep(static_cast<int>(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
}

SteadyLinkClock::SteadyLinkClock()
{
    timer_.start();
}

qint64 SteadyLinkClock::now() const
{
    return timer_.elapsed();
}

void SteadyLinkClock::sleep(int ms)
{
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace telmara
