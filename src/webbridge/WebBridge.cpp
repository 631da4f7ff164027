#include "WebBridge.h"

namespace telmara {

WebBridge::WebBridge(const ProgramDefaults& defaults, quint16 port, LinkTiming timing)
    : tunnel_(clock_, timing),
      server_(tunnel_.exchange(), port, ProxyTiming::scaled(timing)),
      transfer_(
          tunnel_.exchange(), [this] { return tunnel_.hasCPort(); }, defaults.containerPassword)
{
}

WebBridge::~WebBridge()
{
    // Connections may be inside an exchange on the tunnel: they end before it goes.
    server_.stop();
}

bool WebBridge::start()
{
    return server_.start();
}

}  // namespace telmara
