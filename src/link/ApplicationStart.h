#pragma once
// Starting the modem's application after a new configuration was put on it: the module's
// start-up settings, the restart, finding the modem again and collecting its start log.

#include <functional>

#include "ModemSession.h"

namespace telmara {

// Port discovery as the restart waits need it: true once the AT and the debug port are held
// (and the modem identified) again.
using FindPorts = std::function<bool()>;

// Runs the step after `session.fStep` (the caller sets it to -1 first) and the steps that
// follow it. Never throws: a failing step sets fExceptionMode and shows
// "Connection error: " with the message. Success sets jobResult to Ok; the start log goes
// into the session's result list when it has one.
void StartApplication(ModemSession& session, const FindPorts& findPorts);

// After a configuration went in through the web interface: frees the ports, then waits for
// the modem to come back. Throws LinkError when it does not.
void WaitForRestart(ModemSession& session, const FindPorts& findPorts);

}  // namespace telmara
