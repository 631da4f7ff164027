#pragma once
// The simulated module as a whole, without any device files: bytes for its AT and web ports
// go in, its answers come out, and it tells its carrier when its ports must vanish.

#include <QByteArray>

#include <memory>
#include <optional>

#include "AtPort.h"
#include "ModemState.h"
#include "WebPort.h"

namespace telmara {

class ModemDevice {
public:
    explicit ModemDevice(SimConfig config);
    ~ModemDevice();

    QByteArray atInput(QByteArrayView bytes);
    QByteArray webInput(QByteArrayView bytes);

    // Restart or unplug asked for by the latest input; None once taken.
    PowerEvent takePowerEvent();
    // The ports went away: the module forgets its session (echo, OBEX mode, PIN entry, the
    // web application) and keeps its settings and files.
    void powerCycle();
    bool returnsAfterPowerCycle() const;

    // Nominal time from the ports' return until the Java application has written its start
    // log to the debug port; nothing when it does not start or writes elsewhere.
    std::optional<int> startLogDelayMs() const;
    QByteArray startLog() const;
    // The application wrote its start log: its web interface answers from now on.
    void applicationStarted() { state_->webApplicationStarted = true; }

    const ModemState& state() const { return *state_; }
    const AtPort& atPort() const { return *at_; }

private:
    std::unique_ptr<ModemState> state_;
    std::unique_ptr<AtPort> at_;
    std::unique_ptr<WebPort> web_;
};

}  // namespace telmara
