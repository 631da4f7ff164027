#pragma once
// The four jobs a communicator does with the modem: connect (find and identify it), read its
// configuration, write a configuration and restart it, and list the mobile networks. Each runs
// in the thread that owns the session's ports and reaches the user only through the session's
// LinkHost, so the program, the command-line tool and the tests run the same code.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "link/ApplicationStart.h"
#include "link/DevicePasswordCheck.h"
#include "link/ModemSession.h"
#include "link/tasks/NetworkList.h"
#include "model/ProgramDefaults.h"

namespace telmara {

// The task of a communicator, in the order the modem tools have always numbered them.
enum class TTsk { tskConnect, tskReadSettings, tskWriteSettings, tskUpdateFw, tskReadLogs,
                  tskGetOperators };

// Transfer through the modem's own web interface, when the modem offers it.
class WebTransfer {
public:
    virtual ~WebTransfer() = default;
    // Whether the local proxy holds the modem's web port.
    virtual bool hasCPort() const = 0;
    // Fetches the configuration into `fileName`; false when it did not succeed.
    virtual bool download(ModemSession& session, const QString& fileName) = 0;
    // Sends the configuration in `fileName`; false when it did not succeed.
    virtual bool upload(ModemSession& session, const QString& fileName) = 0;
};

// What the tasks use to reach the modem, bound to one session.
struct TaskTools {
    FindPorts findPorts;                  // port discovery and identification
    FetchSettingsFile fetchSettings;      // the modem's "settings.dat" into a local file
    std::function<void(const QString& fileName, const ProgressProc& progress)> putSettings;
    WebTransfer* web = nullptr;           // none: everything goes over the AT port
    ProgramDefaults defaults;             // the device password of a document without one
};

// What a task was asked to do.
struct TaskRequest {
    TTsk task = TTsk::tskConnect;
    QString settingsFileName;                         // read into / written from
    TModemModel writingModel = TModemModel::TNone;    // the model the written file was made for
    std::uint16_t writingSettingsVersion = 0;         // the format version it needs
    QByteArray pin;                                   // SIM PIN for the network search
    QString selectedOperator;                         // the network chosen so far
};

// The network search's result.
struct NetworkSearchResult {
    QList<NetworkEntry> networks;
    int currentOperatorIndex = -1;
};

void runConnectTask(ModemSession& session, const TaskTools& tools);
void runReadSettingsTask(ModemSession& session, const QString& fileName, const TaskTools& tools);
void runWriteSettingsTask(ModemSession& session, const TaskRequest& request,
                          const TaskTools& tools);
NetworkSearchResult runGetOperatorsTask(ModemSession& session, const TaskRequest& request,
                                        const TaskTools& tools);

// Runs the task `request` names; tasks without work end at once.
NetworkSearchResult runTask(ModemSession& session, const TaskRequest& request,
                            const TaskTools& tools);

}  // namespace telmara
