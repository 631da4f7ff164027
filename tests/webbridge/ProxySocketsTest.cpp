// The stop signal of the local web server: one raise ends every wait at once, however long
// the wait was meant to last, so stopping the server never waits for a time-out.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "webbridge/ProxySockets.h"

namespace telmara {
namespace {

TEST(StopSignalTest, ARaiseEndsEveryWaitThatHasNoDeadline)
{
    int quiet[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, quiet), 0);
    StopSignal stop;
    std::vector<WaitResult> results(3, WaitResult::Ready);
    std::vector<std::thread> waiters;
    for (size_t i = 0; i < results.size(); ++i) {
        // Nothing ever arrives and the deadline never comes: only the signal ends these.
        waiters.emplace_back(
            [&, i] { results[i] = waitForSocket(quiet[0], false, stop, QDeadlineTimer::Forever); });
    }
    stop.raise();
    for (std::thread& waiter : waiters) waiter.join();
    for (const WaitResult result : results) EXPECT_EQ(result, WaitResult::Stopped);
    // It stays raised for whoever waits later.
    EXPECT_TRUE(stop.wait(QDeadlineTimer::Forever));
    ::close(quiet[0]);
    ::close(quiet[1]);
}

TEST(StopSignalTest, AWaitEndsAtItsDeadlineOrWhenTheSocketIsReady)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    StopSignal stop;
    EXPECT_EQ(waitForSocket(pair[0], false, stop, QDeadlineTimer(0)), WaitResult::TimedOut);
    EXPECT_FALSE(stop.wait(QDeadlineTimer(0)));
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    EXPECT_EQ(waitForSocket(pair[0], false, stop, QDeadlineTimer::Forever), WaitResult::Ready);
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
}  // namespace telmara
