#pragma once
// Turns SIGINT and SIGTERM into a call in the event loop, so the simulator can withdraw its
// ports file before it ends.

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace telmara {

class SignalWatcher {
public:
    explicit SignalWatcher(std::function<void()> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    int sockets_[2] = {-1, -1};
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace telmara
