#pragma once
// One conversation with a modem in a worker thread: the ports it holds, what it learnt about
// the modem, the outcome of its task, and the AT dialogue of identification and web-port
// start. Talks to the user only through LinkHost.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "LinkClock.h"
#include "LinkHost.h"
#include "LinkTiming.h"
#include "SerialChannel.h"
#include "WebPortSink.h"
#include "model/Enums.h"

namespace telmara {

// Outcome codes of a task, as the dialog results they are reported with.
enum class JobResult { NotSet = 0, Ok = 1, Cancel = 2 };

class ModemSession {
public:
    ModemSession(LinkHost& host, LinkClock& clock, LinkTiming timing = {});
    ~ModemSession();
    ModemSession(const ModemSession&) = delete;
    ModemSession& operator=(const ModemSession&) = delete;

    LinkHost& host() const { return host_; }
    LinkClock& clock() const { return clock_; }
    const LinkTiming& timing() const { return timing_; }

    // The AT port (`fcport`) and the debug port (`fcportDebug`); null when not held.
    SerialChannel* atPort() const { return atPort_.get(); }
    SerialChannel* debugPort() const { return debugPort_.get(); }
    void setAtPort(std::unique_ptr<SerialChannel> port);
    void setDebugPort(std::unique_ptr<SerialChannel> port);
    void freeAtPort();
    // Hands the AT port over, leaving the session without one.
    std::unique_ptr<SerialChannel> takeAtPort() { return std::move(atPort_); }
    void freeDebugPort();
    // The proxy that receives accepted web ports; may be null.
    void setWebPortSink(WebPortSink* sink) { webPortSink_ = sink; }
    WebPortSink* webPortSink() const { return webPortSink_; }

    TModemModel model() const { return model_; }
    const QString& fwVersion() const { return fwVersion_; }
    const QString& Imei() const { return imei_; }
    // What discovery learnt elsewhere, or a test's starting point.
    void setIdentification(TModemModel model, QString fwVersion, QString imei)
    {
        model_ = model;
        fwVersion_ = std::move(fwVersion);
        imei_ = std::move(imei);
    }
    // Whether the identified modem runs the web-interface application (feature "Servlet" 1).
    bool supportsServlet() const;
    // Whether the identified modem offers `feature` in `version`; `minimumVersion` receives
    // the firmware the feature needs (empty when no firmware has it). False for a firmware
    // version that cannot be compared.
    bool supportsFeature(const QString& feature, std::uint16_t version,
                         QString& minimumVersion) const;

    // Task state shared with the task procedures.
    int fStep = -1;
    JobResult jobResult = JobResult::NotSet;
    bool fExceptionMode = false;
    std::optional<QStringList> resultList;  // only for tasks that collect a text result
    QString EnteredPwd;
    QString devicePwd;

    // A pause of the dialogue, `nominalMs` as the modem expects it.
    void pause(int nominalMs);
    // Writes `command` in one write, first purging both buffers when `clearFirst`.
    void send(SerialChannel& port, QByteArrayView command, bool clearFirst = false);
    bool waitStrict(SerialChannel& port, const QList<QByteArray>& patterns, QByteArray& reply);
    void setReadTimeout(SerialChannel& port, int nominalMs);

    // Asks the AT port for the model and keeps it; TNone when the answer names no
    // supported model.
    TModemModel DetectModel();
    // Model, firmware version and IMEI from the AT port. Throws LinkError when the model
    // is unknown; a missing firmware version reads "Error".
    void ReadModemInfo();
    // Starts the web application on an open web port and hands the port to the proxy when
    // it answers; a refused or failing port is freed. True when the port was accepted.
    bool StartServlet(std::unique_ptr<SerialChannel> port);
    // Prompts for the device password; true with EnteredPwd set when the user confirmed.
    bool EnterPwd(const QString& textToShow);
    // After a failed task: lets the modem settle, then asks it back into command mode.
    void escapeOnFailure();

private:
    SerialChannel& requireAtPort() const;

    LinkHost& host_;    // not owned
    LinkClock& clock_;  // not owned
    LinkTiming timing_;
    std::unique_ptr<SerialChannel> atPort_;
    std::unique_ptr<SerialChannel> debugPort_;
    WebPortSink* webPortSink_ = nullptr;  // not owned
    TModemModel model_ = TModemModel::TNone;
    QString fwVersion_;
    QString imei_;
};

}  // namespace telmara
