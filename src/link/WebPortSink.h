#pragma once
// Where an accepted web port goes: the local HTTP proxy, which tunnels the browser's requests
// to the modem's web interface through it.

#include <memory>

#include "SerialChannel.h"

namespace telmara {

class WebPortSink {
public:
    virtual ~WebPortSink() = default;
    // Takes the port over; a port held before is freed. Null withdraws the port.
    virtual void setCPort(std::unique_ptr<SerialChannel> port) = 0;
    // The modem restarts: its ports vanish, so the proxy must let go of its port.
    void withdraw() { setCPort(nullptr); }
};

}  // namespace telmara
