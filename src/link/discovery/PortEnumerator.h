#pragma once
// The platform's list of devices that discovery looks through: serial-port devices, and
// modem-class devices that are present and on USB. Throwing LinkError means the enumeration
// itself failed, which fails the task that asked.

#include <QList>

#include "link/PortsFile.h"

namespace telmara {

class PortEnumerator {
public:
    virtual ~PortEnumerator() = default;
    // Serial-port devices (kind Serial) in a stable order.
    virtual QList<ListedPort> serialPorts() = 0;
    // Modem-class devices (kind Modem) that are present and on USB.
    virtual QList<ListedPort> modemPorts() = 0;
};

}  // namespace telmara
