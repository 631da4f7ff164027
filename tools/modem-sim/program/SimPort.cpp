#include "SimPort.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace telmara {

namespace {

// Nobody may be reading the port (the debug port usually is not); beyond this the oldest
// output is dropped, as a module's full USB buffer would.
constexpr qsizetype kMaxPending = 1024 * 1024;

}  // namespace

SimPort::SimPort(InputHandler onInput)
    : onInput_(std::move(onInput)),
      readNotifier_(terminal_.masterFd(), QSocketNotifier::Read),
      writeNotifier_(terminal_.masterFd(), QSocketNotifier::Write)
{
    writeNotifier_.setEnabled(false);
    QObject::connect(&readNotifier_, &QSocketNotifier::activated, [this] { readAvailable(); });
    QObject::connect(&writeNotifier_, &QSocketNotifier::activated, [this] { flush(); });
}

void SimPort::write(QByteArrayView bytes)
{
    pending_.append(bytes);
    if (pending_.size() > kMaxPending) pending_.remove(0, pending_.size() - kMaxPending);
    flush();
}

void SimPort::readAvailable()
{
    char buffer[4096];
    const ssize_t count = ::read(terminal_.masterFd(), buffer, sizeof buffer);
    if (count > 0) onInput_(QByteArrayView(buffer, count));
}

void SimPort::flush()
{
    while (!pending_.isEmpty()) {
        const ssize_t written = ::write(terminal_.masterFd(), pending_.constData(),
                                        static_cast<size_t>(pending_.size()));
        if (written < 0) {
            if (errno == EINTR) continue;
            break;  // EAGAIN: the terminal is full; the write notifier resumes
        }
        pending_.remove(0, written);
    }
    writeNotifier_.setEnabled(!pending_.isEmpty());
}

}  // namespace telmara
