#pragma once
// The real modem behind the tasks: the system's ports and the listed ones for discovery,
// OBEX over the AT port for the settings file.

#include <functional>
#include <memory>

#include "link/SerialChannel.h"
#include "link/WebPortSink.h"
#include "link/discovery/PortEnumerator.h"
#include "link/tasks/Tasks.h"

namespace telmara {

struct ModemToolsSetup {
    // Where ports come from; called once per session, in the session's thread.
    std::function<std::unique_ptr<PortEnumerator>()> makeEnumerator;
    std::function<std::unique_ptr<SerialChannelFactory>()> makeFactory;
    WebPortSink* webPortSink = nullptr;  // the local proxy; none: web ports are not started
    WebTransfer* web = nullptr;
    ProgramDefaults defaults;
};

// The setup the program and the command-line tool use: sysfs and the listed-ports file at
// `portsFile` (empty: none), names per `usbPortNames` (the program setting's text), Qt serial
// ports.
ModemToolsSetup systemModemSetup(const QString& portsFile, const QString& usbPortNames,
                                 const ProgramDefaults& defaults);

// Tools bound to `session`; they keep what they were made from.
TaskTools makeModemTools(ModemSession& session, const ModemToolsSetup& setup);

}  // namespace telmara
