#pragma once
// Everything the module's ports share: its configuration, Userware settings, file store, SIM
// state, the web application and the faults still to be injected.

#include <QSet>
#include <QString>

#include "FileStore.h"
#include "SimConfig.h"
#include "UserwareSettings.h"

namespace telmara {

// What the module asks of whoever carries its ports.
enum class PowerEvent { None, Restart, Unplug };

struct ModemState {
    explicit ModemState(SimConfig simConfig);

    SimConfig config;
    UserwareSettings userware;
    FileStore store;
    bool pinAccepted = false;
    bool webApplicationStarted = false;
    PowerEvent pendingEvent = PowerEvent::None;
    // Files whose deletion was answered but did not happen (fault "lost-delete").
    QSet<QString> lostDeletes;

    bool simLocked() const { return !config.pin.isEmpty() && !pinAccepted; }
    // True the first time a one-shot fault is due; later calls return false.
    bool fireOnce(SimFault fault);
    // Changes and keeps a Userware setting; false when the module would refuse it.
    bool setUserware(QStringView name, const QString& value);

private:
    QSet<SimFault> spentFaults_;
};

}  // namespace telmara
