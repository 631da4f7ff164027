/*
 * Holds thin POSIX wrappers for the proxy's non-blocking sockets. A StopSignal is an eventfd that
 * stays readable once raised, so every waitForSocket polling it returns Stopped. LoopbackListener
 * binds to the loopback address and drains pending connections until the queue is empty, resetting
 * any peer that is not local. receiveSome and sendAll read and write non-blocking sockets, and
 * abortSocket closes a socket with a reset.
 */
#include "ProxySockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace telmara {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isLoopback(const sockaddr_in& address)
{
    return (ntohl(address.sin_addr.s_addr) >> 24) == 127;
}

}  // namespace

StopSignal::StopSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0) throw std::runtime_error("eventfd failed");
}

StopSignal::~StopSignal()
{
    ::close(fd_);
}

void StopSignal::raise()
{
    // The counter is never read back, so the descriptor stays readable for every waiter.
    const quint64 one = 1;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool StopSignal::wait(const QDeadlineTimer& deadline) const
{
    // True once the signal is raised before the deadline, and false only when the time runs out.
    return waitForSocket(fd_, false, *this, deadline) != WaitResult::TimedOut;
}

WaitResult waitForSocket(int fd, bool forWriting, const StopSignal& stop,
                         const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd fds[2] = {{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0},
                         {stop.descriptor(), POLLIN, 0}};
        const qint64 remaining = deadline.remainingTime();  // -1: forever
        const int timeout =
            remaining < 0 ? -1 : static_cast<int>(std::min<qint64>(remaining, 1 << 30));
        const int count = ::poll(fds, 2, timeout);
        if (count < 0 && errno == EINTR) continue;
        // Stop is checked before readiness, so a raised signal wins even when data has arrived.
        if (fds[1].revents != 0) return WaitResult::Stopped;
        // A poll failure other than an interruption is reported as Ready. The caller's next read,
        // write or accept then meets the error itself.
        if (count < 0 || fds[0].revents != 0) return WaitResult::Ready;
        if (deadline.hasExpired()) return WaitResult::TimedOut;
    }
}

LoopbackListener::~LoopbackListener()
{
    if (fd_ >= 0) ::close(fd_);
}

bool LoopbackListener::listen(quint16 port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        error_ = systemError(errno);
        return false;
    }
    // A restarted program takes its port back while old connections still wind down.
    const int reuse = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // With port 0 the system picks a free port, and getsockname reads back the one actually bound.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, SOMAXCONN) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error_ = systemError(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

int LoopbackListener::accept(bool& failed)
{
    failed = false;
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &length,
                                 SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // A connection that was reset before it was taken is simply gone.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // EAGAIN only means the queue is drained. Any other error sets `failed` so the caller
            // backs off.
            failed = errno != EAGAIN && errno != EWOULDBLOCK;
            return -1;
        }
        if (peer.sin_family == AF_INET && isLoopback(peer)) return fd;
        // A non-local peer is reset, and the loop goes on to the next pending connection.
        abortSocket(fd);
    }
}

bool receiveSome(int fd, qsizetype maxBytes, QByteArray& received)
{
    const qsizetype before = received.size();
    // The buffer grows by maxBytes and then shrinks to what actually arrived, so bytes received
    // earlier stay in place.
    received.resize(before + maxBytes);
    for (;;) {
        const ssize_t count =
            ::recv(fd, received.data() + before, static_cast<size_t>(maxBytes), 0);
        const int error = errno;  // resizing may change it
        if (count < 0 && error == EINTR) continue;
        received.resize(before + std::max<ssize_t>(count, 0));
        if (count > 0) return true;
        // True when bytes arrived, or when none are available yet (EAGAIN). False when the peer
        // closed (count 0) or on any other error.
        return count < 0 && (error == EAGAIN || error == EWOULDBLOCK);
    }
}

bool sendAll(int fd, QByteArrayView bytes, const StopSignal& stop, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(fd, bytes.data() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // One deadline covers the whole send, not each partial write.
        if (waitForSocket(fd, true, stop, deadline) != WaitResult::Ready) return false;
    }
    return true;
}

void abortSocket(int fd)
{
    // Lingering on with a zero timeout makes close discard unsent data and send a reset.
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
}

}  // namespace telmara
