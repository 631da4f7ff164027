/*
 * Splits the PC's bytes between command mode and OBEX mode. Command bytes build a line that
 * executeLine passes to runAtCommand, and an EnterObex reply creates an ObexServer that takes
 * every later byte until it reports the escape. Any pending power event in the shared ModemState
 * stops all processing, so bytes after that point are dropped.
 */
#include "AtPort.h"

#include "AtCommands.h"

namespace telmara {

QByteArray AtPort::feed(QByteArrayView bytes)
{
    QByteArray out;
    QByteArray pending = bytes.toByteArray();
    // Each pass either hands all pending bytes to OBEX or consumes a prefix in command mode;
    // feedCommandMode returns early on a mode switch so the rest reaches the server on the next
    // pass.
    while (!pending.isEmpty() && state_.pendingEvent == PowerEvent::None) {
        if (obex_) {
            // "\r\n" may end the command that entered OBEX mode; the LF is no packet byte.
            if (skipLineFeed_ && pending.startsWith('\n')) pending.remove(0, 1);
            skipLineFeed_ = false;
            ObexServer::Result result = obex_->feed(pending);
            out += result.answer;
            pending.clear();
            if (result.escaped) {
                obex_.reset();
                out += "\r\nOK\r\n";
                // Bytes after the escape are command input again, so the next pass runs them
                // through feedCommandMode.
                pending = result.leftover;
            }
            continue;
        }
        pending.remove(0, feedCommandMode(pending, out));
    }
    return out;
}

qsizetype AtPort::feedCommandMode(QByteArrayView bytes, QByteArray& out)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A CR sets this flag, so a following LF, even one arriving in the next call, is neither
        // echoed nor stored; other LFs are echoed but never stored.
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (c == '\n') continue;
        }
        if (echo_) out += c;
        if (c == '\n') continue;
        if (c != '\r') {
            // Characters past kMaxLineLength are dropped but remembered, so the line answers ERROR
            // instead of running truncated.
            if (line_.size() < kMaxLineLength)
                line_ += c;
            else
                lineOverflow_ = true;
            continue;
        }
        skipLineFeed_ = true;
        out += executeLine();
        // Returning i + 1 leaves the bytes after this CR for OBEX mode, or unprocessed once a
        // power event is pending.
        if (obex_ || state_.pendingEvent != PowerEvent::None) return i + 1;
    }
    return bytes.size();
}

QByteArray AtPort::executeLine()
{
    const QByteArray line = line_;
    const bool overflow = lineOverflow_;
    line_.clear();
    lineOverflow_ = false;
    // Like the module, anything before the "AT" prefix (such as a stray "+++") is noise, and
    // a line without the prefix is no command at all.
    const qsizetype prefix = line.toUpper().indexOf("AT");
    if (prefix < 0) return {};
    if (overflow) return QByteArrayLiteral("\r\nERROR\r\n");
    const AtReply reply = runAtCommand(QByteArrayView(line).sliced(prefix + 2), state_);
    switch (reply.action) {
        case AtReply::Action::EchoOn:
            echo_ = true;
            break;
        case AtReply::Action::EchoOff:
            echo_ = false;
            break;
        case AtReply::Action::EnterObex:
            obex_ = std::make_unique<ObexServer>(state_);
            break;
        case AtReply::Action::None:
            break;
    }
    return reply.answer;
}

}  // namespace telmara
