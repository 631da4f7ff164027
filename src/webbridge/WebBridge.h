#pragma once
// The program's one bridge to the modem's web interface: the tunnel that holds the web port,
// the local HTTP server in front of it, and the configuration transfer through it. Created
// before the main window and stopped when the program ends.

#include <QString>

#include "link/LinkClock.h"
#include "model/ProgramDefaults.h"
#include "webbridge/HttpProxyServer.h"
#include "webbridge/WebTransferClient.h"
#include "webbridge/WebTunnel.h"

namespace telmara {

class WebBridge {
public:
    explicit WebBridge(const ProgramDefaults& defaults,
                       quint16 port = HttpProxyServer::kDefaultPort, LinkTiming timing = {});
    ~WebBridge();
    WebBridge(const WebBridge&) = delete;
    WebBridge& operator=(const WebBridge&) = delete;

    // Starts the local server; false with the reason in errorString() (the modem link works
    // without it, only the browser cannot reach the modem's pages).
    bool start();
    QString errorString() const { return server_.errorString(); }
    quint16 port() const { return server_.port(); }

    WebTunnel& tunnel() { return tunnel_; }
    WebTransfer& transfer() { return transfer_; }
    bool hasCPort() const { return tunnel_.hasCPort(); }

private:
    SteadyLinkClock clock_;
    WebTunnel tunnel_;
    HttpProxyServer server_;
    WebInterfaceTransfer transfer_;
};

}  // namespace telmara
