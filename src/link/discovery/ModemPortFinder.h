#pragma once
// Finding the modem's ports among the system's devices: the AT port (the first candidate
// that answers and identifies a modem), the debug port and, for a modem that runs the web
// application, the web port that goes to the local proxy.

#include <QString>

#include "PortEnumerator.h"
#include "link/ModemSession.h"
#include "link/SerialChannel.h"

namespace telmara {

// True when the session holds both an AT and a debug port afterwards; the session then knows
// the modem's model, firmware version and IMEI. Ports that cannot be opened or do not answer
// are skipped without a word; a failing enumeration throws LinkError.
bool FindModemPorts(ModemSession& session, SerialChannelFactory& factory, PortEnumerator& ports);

// The system name inside a device name: the text between the first "(" and the next ")"
// after it, empty when there is no such pair.
QString systemNameFromDeviceName(const QString& name);
bool isAtPortName(const QString& name);
bool isDebugPortName(const QString& name);
bool isWebPortName(const QString& name);

}  // namespace telmara
