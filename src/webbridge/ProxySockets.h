#pragma once
// The local web server's sockets at the system level, where a wait can be woken at once: every
// wait of the listener and of the connections also watches one stop signal, so stopping the
// server never waits for a poll interval or a time-out to pass.

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

namespace telmara {

// Raised once, seen by every wait at the same moment; stays raised.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void raise();
    // Waits until the signal is raised or `deadline` passes; true when raised.
    bool wait(const QDeadlineTimer& deadline) const;
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

enum class WaitResult { Ready, TimedOut, Stopped };

// Waits until `fd` is ready for reading (or writing), `stop` is raised or `deadline` passes.
// A socket that hung up or failed counts as ready: the next read or write tells how.
WaitResult waitForSocket(int fd, bool forWriting, const StopSignal& stop,
                         const QDeadlineTimer& deadline);

// A listening TCP socket on 127.0.0.1.
class LoopbackListener {
public:
    LoopbackListener() = default;
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // `port` 0 takes any free port. False with errorString() when the port cannot be taken.
    bool listen(quint16 port);
    quint16 port() const { return port_; }
    QString errorString() const { return error_; }
    int descriptor() const { return fd_; }
    // A waiting connection as a non-blocking socket, or -1 when none is waiting; `failed` tells
    // whether the system refused to take one (out of descriptors, say). Connections from
    // outside the loopback network are closed here.
    int accept(bool& failed);

private:
    int fd_ = -1;
    quint16 port_ = 0;
    QString error_;
};

// Reads what has arrived on the non-blocking socket `fd`, at most `maxBytes`. Returns false
// when the client closed its side or the connection failed.
bool receiveSome(int fd, qsizetype maxBytes, QByteArray& received);
// Sends all of `bytes` on the non-blocking socket `fd`; false when the client does not take
// them before `deadline`, the connection fails or `stop` is raised.
bool sendAll(int fd, QByteArrayView bytes, const StopSignal& stop, const QDeadlineTimer& deadline);
// Ends a connection without delay: the client sees it reset.
void abortSocket(int fd);

}  // namespace telmara
