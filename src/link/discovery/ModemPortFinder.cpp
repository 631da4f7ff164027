/*
 * Walks the serial ports in enumeration order. It tries each AT-named device until the session
 * holds an AT port, and each debug-named device until it holds a debug port. For a modem that runs
 * the web application, it then offers web-named modem-class devices to StartServlet until one is
 * accepted. Each per-port attempt catches UserError and moves on, so only the enumeration's own
 * exceptions reach the caller.
 */
#include "ModemPortFinder.h"

#include "link/LinkError.h"

namespace telmara {

namespace {

constexpr int kBaudRate = 921600;

void closeQuietly(SerialChannel& port)
{
    try {
        // Used only while a port is being given up, so a failing close must not turn a skipped
        // candidate into a failed search.
        port.close();
    } catch (const UserError&) {
        // The port is dropped anyway.
    }
}

std::unique_ptr<SerialChannel> openPort(SerialChannelFactory& factory, const QString& systemName,
                                        const SerialSettings& settings)
{
    std::unique_ptr<SerialChannel> port = factory.create(systemName, settings);
    // A factory that makes no channel is treated like a port that fails to open, so the candidate
    // is skipped.
    if (!port) throw LinkError(QStringLiteral("The port %1 cannot be used").arg(systemName));
    port->open();
    return port;
}

// The candidate becomes the session's AT port only once it has answered; identification
// then runs on it, and a modem that cannot be identified gives the port back up.
void tryAtPort(ModemSession& session, SerialChannelFactory& factory, const QString& systemName)
{
    std::unique_ptr<SerialChannel> port;
    try {
        // ATE0 turns command echo off, so later replies hold only the answer; the short nominal
        // read time-out keeps a silent candidate from slowing the search.
        port = openPort(factory, systemName,
                        {kBaudRate, FlowControl::RtsCts, session.timing().ms(200)});
        session.send(*port, "ATE0\r\n");
        QByteArray reply;
        if (!session.waitStrict(*port, {QByteArrayLiteral("OK\r\n")}, reply)) {
            closeQuietly(*port);
            return;
        }
        // Identification commands get the longer 3000 ms nominal time-out.
        session.setReadTimeout(*port, 3000);
        session.setAtPort(std::move(port));
        // Throws for an unknown model; the catch below then frees the AT port, and the loop goes
        // on to the next AT candidate.
        session.ReadModemInfo();
    } catch (const UserError&) {
        // After setAtPort the local pointer is empty, so this closes only a port not yet handed to
        // the session.
        if (port) closeQuietly(*port);
        session.freeAtPort();
    }
}

void tryDebugPort(ModemSession& session, SerialChannelFactory& factory, const QString& systemName)
{
    try {
        session.setDebugPort(openPort(factory, systemName,
                                      {kBaudRate, FlowControl::RtsCts, session.timing().ms(200)}));
    } catch (const UserError&) {
        // A debug port that does not open is passed over; a later one may.
    }
}

bool tryWebPort(ModemSession& session, SerialChannelFactory& factory, const QString& systemName)
{
    try {
        // The web port is opened without flow control, and StartServlet takes ownership of it
        // whether it accepts the port or not.
        return session.StartServlet(openPort(
            factory, systemName, {kBaudRate, FlowControl::None, session.timing().ms(3000)}));
    } catch (const UserError&) {
        return false;
    }
}

}  // namespace

QString systemNameFromDeviceName(const QString& name)
{
    const qsizetype open = name.indexOf(u'(');
    if (open < 0) return {};
    const qsizetype close = name.indexOf(u')', open + 1);
    if (close < 0) return {};
    // "Cinterion EHx USB Com Port3 (ttyACM2)" gives "ttyACM2".
    return name.mid(open + 1, close - open - 1);
}

bool isAtPortName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(u"cinterion ehx usb com port3") ||
           lower.contains(u"cinterion ehx usb com port4");
}

bool isDebugPortName(const QString& name)
{
    return name.toLower().contains(u"cinterion ehx usb com port5");
}

bool isWebPortName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(u"cinterion eh") && lower.contains(u"modem");
}

bool FindModemPorts(ModemSession& session, SerialChannelFactory& factory, PortEnumerator& ports)
{
    for (const ListedPort& port : ports.serialPorts()) {
        const QString systemName = systemNameFromDeviceName(port.name);
        // The first AT candidate that answers and identifies a modem wins; later AT-named ports
        // are passed over.
        if (isAtPortName(port.name) && !session.atPort()) tryAtPort(session, factory, systemName);
        if (isDebugPortName(port.name) && !session.debugPort())
            tryDebugPort(session, factory, systemName);
    }
    // Both ports are required; on false the session keeps whichever single port it did open.
    if (!session.atPort() || !session.debugPort()) return false;
    // A modem without the web application is complete without a web port.
    if (!session.supportsServlet()) return true;

    bool webPortAccepted = false;
    for (const ListedPort& port : ports.modemPorts()) {
        if (webPortAccepted) break;
        if (port.systemName.isEmpty() || !isWebPortName(port.name)) continue;
        webPortAccepted = tryWebPort(session, factory, port.systemName);
    }
    // Still true when no web port was accepted; the AT and debug ports alone count as success.
    return true;
}

}  // namespace telmara
