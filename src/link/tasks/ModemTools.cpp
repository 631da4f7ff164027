/*
 * Connects a ModemSession to the real port stack. systemModemSetup describes how to build the port
 * enumerator and the serial-port factory. makeModemTools builds them once and binds them, together
 * with the session, into the TaskTools closures the tasks call. The settings transfers always read
 * and write the remote "settings.dat" over OBEX on the session's AT port.
 */
#include "ModemTools.h"

#include "link/LinkError.h"
#include "link/QtSerialChannel.h"
#include "link/discovery/CombinedPortEnumerator.h"
#include "link/discovery/ModemPortFinder.h"
#include "link/discovery/SysfsPortEnumerator.h"
#include "link/discovery/UsbPortNaming.h"
#include "link/obex/ObexClient.h"

namespace telmara {

namespace {

const QString kRemoteSettings = QStringLiteral("settings.dat");

SerialChannel& heldAtPort(ModemSession& session)
{
    // This runs when a transfer starts, so a session whose discovery found no AT port fails the
    // transfer with this error instead of dereferencing null.
    if (!session.atPort()) throw LinkError(QStringLiteral("Error obtaining modem model"));
    return *session.atPort();
}

}  // namespace

ModemToolsSetup systemModemSetup(const QString& portsFile, const QString& usbPortNames,
                                 const ProgramDefaults& defaults)
{
    ModemToolsSetup setup;
    setup.makeEnumerator = [portsFile, usbPortNames]() -> std::unique_ptr<PortEnumerator> {
        auto system =
            std::make_unique<SysfsPortEnumerator>(UsbPortNaming::fromSetting(usbPortNames));
        return std::make_unique<CombinedPortEnumerator>(std::move(system), portsFile);
    };
    setup.makeFactory = [] { return std::make_unique<QtSerialChannelFactory>(); };
    setup.defaults = defaults;
    return setup;
}

TaskTools makeModemTools(ModemSession& session, const ModemToolsSetup& setup)
{
    session.setWebPortSink(setup.webPortSink);
    // Converted to shared_ptr because std::function needs copyable closures. The copies held by
    // the tools keep the enumerator and factory alive, but the session is held by reference and
    // must outlive the tools.
    std::shared_ptr<PortEnumerator> ports = setup.makeEnumerator();
    std::shared_ptr<SerialChannelFactory> factory = setup.makeFactory();

    TaskTools tools;
    tools.findPorts = [&session, ports, factory] {
        return FindModemPorts(session, *factory, *ports);
    };
    tools.fetchSettings = [&session](const QString& fileName, const ProgressProc& progress) {
        return ObexGetFile(session, kRemoteSettings, fileName, heldAtPort(session), progress);
    };
    tools.putSettings = [&session](const QString& fileName, const ProgressProc& progress) {
        ObexPutFile(session, kRemoteSettings, fileName, heldAtPort(session), progress);
    };
    tools.web = setup.web;
    tools.defaults = setup.defaults;
    return tools;
}

}  // namespace telmara
