/*
 * Starts the modem's application in three steps: setting the module's autostart options over the
 * AT port, restarting the modem and waiting until discovery finds it again, and reading the start
 * log from the debug port. The steps share the session's fStep counter. Each call increments it
 * and runs one step, and steps 0 and 1 call StartApplication again to run the next one. A
 * UserError is caught in the call that ran the failing step, which sets fExceptionMode and reports
 * through the host instead of throwing to the caller.
 */
#include "ApplicationStart.h"

#include <QThread>

#include "LinkError.h"
#include "ModemReplies.h"
#include "WaitForAnswer.h"

namespace telmara {

namespace {

const QByteArray kOk = QByteArrayLiteral("OK\r\n");

QString startError()
{
    return QStringLiteral("Starting application error!");
}

// The restart command must leave before anything else can hold up this thread.
class TimeCriticalSection {
public:
    // The priority is raised only for the scope of the restart write; the destructor sets
    // NormalPriority, not whatever priority the thread had before.
    TimeCriticalSection() { QThread::currentThread()->setPriority(QThread::TimeCriticalPriority); }
    ~TimeCriticalSection() { QThread::currentThread()->setPriority(QThread::NormalPriority); }
    TimeCriticalSection(const TimeCriticalSection&) = delete;
    TimeCriticalSection& operator=(const TimeCriticalSection&) = delete;
};

void showStartLabel(ModemSession& session, int check)
{
    session.host().SetLabelMessage(QStringLiteral("Starting the application ...%1/4").arg(check),
                                   false);
}

// One module setting: nothing is sent when the listing already holds it. False when the
// change was sent and not acknowledged.
bool ensureSetting(ModemSession& session, const QByteArray& listing, int check,
                   QByteArrayView expected, int pauseMs, QByteArrayView change)
{
    showStartLabel(session, check);
    // The listing is the whole answer to AT^SCFG?, so a setting that already has the wanted value
    // costs no command and counts as acknowledged.
    if (listing.contains(expected)) return true;
    SerialChannel& port = *session.atPort();
    session.pause(pauseMs);
    session.send(port, change);
    session.pause(10);
    QByteArray reply;
    return session.waitStrict(port, {kOk}, reply);
}

// Step 0. Returns whether the last setting change was acknowledged; throws on the others.
bool configureModule(ModemSession& session)
{
    if (session.resultList) session.resultList->clear();
    session.host().SetLabelMessage(QStringLiteral("Getting information about the modem ..."),
                                   false);
    if (!session.atPort()) throw LinkError(startError());
    SerialChannel& port = *session.atPort();
    session.setReadTimeout(port, 5000);
    QByteArray reply;
    session.send(port, "ATE0\r");
    session.pause(10);
    session.waitStrict(port, {kOk}, reply);  // an echo that stays on does no harm
    session.pause(10);
    session.send(port, "AT+CSCS=\"GSM\"\r");
    session.pause(10);
    if (!session.waitStrict(port, {kOk}, reply)) throw LinkError(startError());
    session.pause(10);
    // DetectModel sends AT+CGMM on the same AT port; any model outside the link ends the start
    // here.
    if (!isLinkModel(session.DetectModel())) throw LinkError(QStringLiteral("Unsupported model"));

    showStartLabel(session, 1);
    session.pause(10);
    session.send(port, "AT^SCFG?\r");
    QByteArray listing;
    if (!session.waitStrict(port, {kOk}, listing)) throw LinkError(startError());
    // The check numbers 2 to 4 fill the "%1/4" of the label; the nominal pauses before the changes
    // are 10, 30 and 30 ms.
    if (!ensureSetting(session, listing, 2, "^SCFG: \"Userware/Autostart/Delay\",\"120\"", 10,
                       "AT^SCFG=\"Userware/Autostart/Delay\",\"\",\"120\"\r"))
        throw LinkError(startError());
    if (!ensureSetting(session, listing, 3, "^SCFG: \"Userware/Autostart\",\"1\"", 30,
                       "AT^SCFG=\"Userware/Autostart\",\"\",\"1\"\r"))
        throw LinkError(startError());
    // The last result is returned, not thrown, so the caller can run the restart first and fail
    // afterwards.
    return ensureSetting(session, listing, 4, "^SCFG: \"Userware/Stdout\",\"USB5\"", 30,
                         "AT^SCFG=\"Userware/Stdout\",\"USB5\"\r");
}

// Identified means discovery alone finished the job; NeedsStartLog means step 2 must still read
// the debug port.
enum class ModemBack { Identified, NeedsStartLog };

// Waits from `restartTime` until discovery finds the modem again. A modem with the web
// application is given 80 s to restart and tried once; others are tried from 7 s on until
// 30 s have passed.
ModemBack waitForModem(ModemSession& session, const FindPorts& findPorts, bool servlet,
                       qint64 restartTime)
{
    LinkClock& clock = session.clock();
    const LinkTiming& timing = session.timing();
    const QString notFound = QStringLiteral("Error: modem not found after reboot");
    if (servlet) {
        // Every time goes through timing.ms, so at scale 0.01 the servlet wait shrinks from 80000
        // to 800 ms.
        clock.sleepUntil(restartTime + timing.ms(80000));
        if (!findPorts()) throw LinkError(notFound);
        return ModemBack::Identified;
    }
    clock.sleepUntil(restartTime + timing.ms(7000));
    while (!findPorts()) {
        // At scale 1, discovery first runs 7000 ms after the restart and is retried every 10 ms
        // until a failed attempt finds more than 30000 ms gone.
        if (clock.now() - restartTime > timing.ms(30000)) throw LinkError(notFound);
        session.pause(10);
    }
    return ModemBack::NeedsStartLog;
}

// Step 1. True when the start log is to be collected next.
bool restartModem(ModemSession& session, const FindPorts& findPorts)
{
    session.host().SetLabelMessage(QStringLiteral("Restarting the modem ..."), true);
    session.pause(30);
    const bool servlet = session.supportsServlet();
    // The web port sink and the debug port are released first, so only the AT port is held when
    // the restart command goes out.
    if (WebPortSink* sink = session.webPortSink()) sink->withdraw();
    session.freeDebugPort();
    {
        const TimeCriticalSection critical;
        // Closed and freed right after the write, also when the write fails.
        const std::unique_ptr<SerialChannel> port = session.takeAtPort();
        if (port) {
            port->write("AT+CFUN=1,1\r");
            port->close();
        }
    }
    // The restart time is taken after the AT port is closed, so every wait in waitForModem counts
    // from the end of the write.
    const qint64 restartTime = session.clock().now();
    // A servlet modem is finished once it is found again; for the others the true return makes the
    // caller run step 2.
    if (waitForModem(session, findPorts, servlet, restartTime) == ModemBack::Identified) {
        session.jobResult = JobResult::Ok;
        session.host().closeDialog();
        return false;
    }
    return true;
}

// Step 2.
void collectStartLog(ModemSession& session)
{
    session.host().SetLabelMessage(QStringLiteral("Getting the modem to work ..."), true);
    session.host().ReportProgress(0, 0);
    QByteArray reply;
    // Without a debug port, or for a model outside the link, the log is built from an empty reply
    // and the job still ends Ok.
    if (SerialChannel* port = session.debugPort(); port && isLinkModel(session.model())) {
        session.setReadTimeout(*port, 70000);
        // The 70 s read time-out bounds the wait for either closing line; whatever arrived is kept
        // in reply.
        WaitForAnswer(
            *port, {QByteArrayLiteral("zelmodem terminated"), QByteArrayLiteral("Program started")},
            reply, true, session.clock());
    }
    const QString log = startLogFromReply(reply);
    if (session.resultList) session.resultList->append(log);
    session.jobResult = JobResult::Ok;
    session.host().closeDialog();
}

void failStep(ModemSession& session, const UserError& error)
{
    session.fExceptionMode = true;
    session.host().showError(QStringLiteral("Connection error: ") + error.message());
}

}  // namespace

void StartApplication(ModemSession& session, const FindPorts& findPorts)
{
    // The caller sets fStep to -1, so the first call runs step 0; a value of 2 or more on entry
    // runs nothing.
    ++session.fStep;
    try {
        switch (session.fStep) {
            case 0: {
                const bool lastChangeAcknowledged = configureModule(session);
                // The restart runs before the last setting's acknowledgement is judged, so an
                // unanswered Stdout change still restarts the modem and then reports the start
                // error.
                StartApplication(session, findPorts);
                if (!lastChangeAcknowledged) throw LinkError(startError());
                break;
            }
            case 1:
                if (restartModem(session, findPorts)) StartApplication(session, findPorts);
                break;
            case 2:
                collectStartLog(session);
                break;
            default:
                break;
        }
    } catch (const UserError& error) {
        // Only UserError and its LinkError subclass are caught; each nested call catches its own,
        // so a failing later step does not unwind into the step that called it.
        failStep(session, error);
    }
}

void WaitForRestart(ModemSession& session, const FindPorts& findPorts)
{
    // Both ports are closed and dropped first, so findPorts can take them again.
    session.freeAtPort();
    session.freeDebugPort();
    const bool servlet = session.supportsServlet();
    if (WebPortSink* sink = session.webPortSink()) sink->withdraw();
    session.host().SetLabelMessage(QStringLiteral("Waiting for the modem to restart..."), true);
    // The wait counts from now because no restart command is sent here; a modem without servlet
    // support that comes back leaves jobResult as it was.
    if (waitForModem(session, findPorts, servlet, session.clock().now()) ==
        ModemBack::Identified) {
        session.jobResult = JobResult::Ok;
        session.host().closeDialog();
    }
}

}  // namespace telmara
