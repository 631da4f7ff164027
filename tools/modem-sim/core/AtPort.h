#pragma once
// The module's AT port: command lines with echo, and the OBEX mode it switches into.

#include <QByteArray>

#include <memory>

#include "ModemState.h"
#include "ObexServer.h"

namespace telmara {

class AtPort {
public:
    explicit AtPort(ModemState& state) : state_(state) {}

    // Bytes from the PC in, the module's answer out.
    QByteArray feed(QByteArrayView bytes);

    bool echo() const { return echo_; }
    bool inObexMode() const { return obex_ != nullptr; }

private:
    // Takes command-mode bytes until a command switches to OBEX mode; returns how many.
    qsizetype feedCommandMode(QByteArrayView bytes, QByteArray& out);
    QByteArray executeLine();

    static constexpr qsizetype kMaxLineLength = 1024;

    ModemState& state_;  // not owned
    std::unique_ptr<ObexServer> obex_;
    QByteArray line_;
    bool lineOverflow_ = false;
    bool echo_ = true;
    bool skipLineFeed_ = false;
};

}  // namespace telmara
