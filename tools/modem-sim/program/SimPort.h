#pragma once
// A pseudo-terminal carrying one of the module's ports in the event loop: what the PC writes
// goes to the input handler, and answers are queued until the terminal takes them.

#include <QByteArray>
#include <QSocketNotifier>

#include <functional>

#include "PseudoTerminal.h"

namespace telmara {

class SimPort {
public:
    using InputHandler = std::function<void(QByteArrayView)>;

    explicit SimPort(InputHandler onInput);

    const QString& path() const { return terminal_.slavePath(); }
    void write(QByteArrayView bytes);

private:
    void readAvailable();
    void flush();

    PseudoTerminal terminal_;
    InputHandler onInput_;
    QByteArray pending_;
    QSocketNotifier readNotifier_;
    QSocketNotifier writeNotifier_;
};

}  // namespace telmara
