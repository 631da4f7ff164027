#pragma once
// Keeps the local web server supplied with the modem's web port where no window watches the
// ports (the command-line tool): as the main window does, it looks at the serial ports now and
// then and, when their set changed, runs the connect step, whose discovery hands the web port
// of a modem that came back (after a restart, or plugged in again) to the tunnel.

#include <QStringList>
#include <functional>

namespace telmara {

class WebPortWatch {
public:
    // `listPorts` names the serial ports present now, in the enumeration's order, and throws
    // UserError when the enumeration fails. `connect` runs the connect step.
    WebPortWatch(std::function<QStringList()> listPorts, std::function<void()> connect);

    // One look: true when the set differs from the last look and the connect step ran. The
    // first look sees a change as soon as there is any port. A failed enumeration leaves the
    // last set as it was, so the next look tries again.
    bool check();

private:
    std::function<QStringList()> listPorts_;
    std::function<void()> connect_;
    QStringList fPortNames;  // the set seen at the last look
};

}  // namespace telmara
