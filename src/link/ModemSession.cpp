/*
 * Holds the state of one modem dialogue: the AT and debug ports it owns, the clock and timing
 * behind every pause, the detected model, firmware version and IMEI, and the password fields.
 * Commands go out with send, and their answers come back through waitStrict. ReadModemInfo runs
 * DetectModel itself before it reads the version and the IMEI. Ports are closed when they are
 * replaced and when the session ends.
 */
#include "ModemSession.h"

#include "LinkError.h"
#include "ModemReplies.h"
#include "WaitForAnswer.h"
#include "model/FeatureTable.h"

namespace telmara {

namespace {

const QByteArray kOk = QByteArrayLiteral("OK\r\n");

// Close errors are swallowed, so freeing a port on replacement or in the destructor cannot throw.
void closeQuietly(SerialChannel& port)
{
    try {
        port.close();
    } catch (const UserError&) {
        // The port is dropped anyway.
    }
}

}  // namespace

ModemSession::ModemSession(LinkHost& host, LinkClock& clock, LinkTiming timing)
    : host_(host), clock_(clock), timing_(timing)
{
}

ModemSession::~ModemSession()
{
    freeAtPort();
    freeDebugPort();
}

void ModemSession::setAtPort(std::unique_ptr<SerialChannel> port)
{
    // The previous port is closed before the new one takes its place, so at most one AT port is
    // held.
    freeAtPort();
    atPort_ = std::move(port);
}

void ModemSession::setDebugPort(std::unique_ptr<SerialChannel> port)
{
    freeDebugPort();
    debugPort_ = std::move(port);
}

void ModemSession::freeAtPort()
{
    if (atPort_) closeQuietly(*atPort_);
    atPort_.reset();
}

void ModemSession::freeDebugPort()
{
    if (debugPort_) closeQuietly(*debugPort_);
    debugPort_.reset();
}

bool ModemSession::supportsFeature(const QString& feature, std::uint16_t version,
                                   QString& minimumVersion) const
{
    try {
        return isFeatureSupported(model_, fwVersion_, feature, version, minimumVersion);
    } catch (const UserError&) {
        // A version the modem reported in a form we cannot compare offers nothing.
        return false;
    }
}

bool ModemSession::supportsServlet() const
{
    QString unused;
    // The Servlet feature is asked for at version 1; the minimum version it reports is discarded.
    return supportsFeature(QStringLiteral("Servlet"), 1, unused);
}

void ModemSession::pause(int nominalMs)
{
    clock_.sleep(timing_.ms(nominalMs));
}

void ModemSession::send(SerialChannel& port, QByteArrayView command, bool clearFirst)
{
    // Purging first drops any unread bytes, so the wait that follows sees only the answer to this
    // command.
    if (clearFirst) port.purge();
    port.write(command);
}

bool ModemSession::waitStrict(SerialChannel& port, const QList<QByteArray>& patterns,
                              QByteArray& reply)
{
    return WaitForAnswer(port, patterns, reply, false, clock_);
}

void ModemSession::setReadTimeout(SerialChannel& port, int nominalMs)
{
    port.setReadTimeout(timing_.ms(nominalMs));
}

SerialChannel& ModemSession::requireAtPort() const
{
    if (!atPort_) throw LinkError(QStringLiteral("The modem's AT port is not open"));
    return *atPort_;
}

TModemModel ModemSession::DetectModel()
{
    SerialChannel& port = requireAtPort();
    pause(10);
    // The answer is parsed whether or not an OK came, so a time-out gives TNone and stores it in
    // model_.
    send(port, "AT+CGMM\r\n", true);
    QByteArray reply;
    waitStrict(port, {kOk}, reply);
    model_ = modelFromReply(reply);
    return model_;
}

void ModemSession::ReadModemInfo()
{
    SerialChannel& port = requireAtPort();
    // The version is cleared first, so a failing model check leaves no version behind from an
    // earlier modem.
    fwVersion_.clear();
    if (DetectModel() == TModemModel::TNone)
        throw LinkError(QStringLiteral("Error obtaining modem model"));

    QByteArray reply;
    pause(10);
    send(port, "AT^SJAM=4\r\n", true);
    pause(10);
    waitStrict(port, {kOk}, reply);
    fwVersion_ = firmwareFromListing(reply);

    pause(10);
    send(port, "AT+GSN\r\n", true);
    waitStrict(port, {kOk}, reply);
    imei_ = imeiFromReply(reply);

    // "Error" has no dot, so firmwareDescriptorPath finds no descriptor for it.
    if (fwVersion_.isEmpty()) fwVersion_ = QStringLiteral("Error");
}

bool ModemSession::StartServlet(std::unique_ptr<SerialChannel> port)
{
    if (!port) return false;
    bool accepted = false;
    try {
        QByteArray reply;
        send(*port, "AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n");
        waitStrict(*port, {kOk}, reply);
        // An OK to the start command counts as started; failing that, any non-blank answer to
        // at^zel_html_get, read up to "</html>", also counts.
        accepted = reply.contains(kOk);
        if (!accepted) {
            send(*port, "at^zel_html_get\r\n", true);
            waitStrict(*port, {QByteArrayLiteral("</html>")}, reply);
            accepted = !reply.trimmed().isEmpty();
        }
    } catch (const UserError&) {
        accepted = false;  // a failing web port is dropped without a word
    }
    // Without a sink to take the port, it is closed and the call returns false even when the modem
    // answered.
    if (!accepted || !webPortSink_) {
        closeQuietly(*port);
        return false;
    }
    webPortSink_->setCPort(std::move(port));
    return true;
}

bool ModemSession::EnterPwd(const QString& textToShow)
{
    const std::optional<QString> entered = host_.EnterPwd(textToShow);
    if (!entered) return false;
    EnteredPwd = *entered;
    return true;
}

void ModemSession::escapeOnFailure()
{
    // The escape follows a nominal 500 ms pause; without an AT port only the pause takes place.
    pause(500);
    if (!atPort_) return;
    try {
        atPort_->write("+++");
    } catch (const UserError&) {
        // The task has failed already; a port that refuses the escape changes nothing.
    }
}

}  // namespace telmara
