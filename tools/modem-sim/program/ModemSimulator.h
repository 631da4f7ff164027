#pragma once
// Carries the simulated module on three pseudo-terminals: publishes them, feeds their bytes to
// the module, and lets them vanish and come back when the module restarts or is unplugged.

#include <QObject>
#include <QTimer>

#include <memory>

#include "PortsPublisher.h"
#include "SimPort.h"
#include "core/ModemDevice.h"

namespace telmara {

class ModemSimulator {
public:
    ModemSimulator(SimConfig config, QString portsFile);
    ~ModemSimulator();

    // Throws std::runtime_error when the pseudo-terminals cannot be made.
    void start();

private:
    void portsUp();
    void portsDown();
    void onAtInput(QByteArrayView bytes);
    void onWebInput(QByteArrayView bytes);
    void powerCycle(PowerEvent event);
    void writeStartLog();

    SimConfig config_;
    ModemDevice device_;
    PortsPublisher publisher_;
    std::unique_ptr<SimPort> atPort_;
    std::unique_ptr<SimPort> debugPort_;
    std::unique_ptr<SimPort> webPort_;
    bool goingDown_ = false;  // a power event is due; the ports take no more input
    QTimer returnTimer_;
    QTimer startLogTimer_;
    QObject context_;  // receiver of deferred calls, so none outlives the simulator
};

}  // namespace telmara
