#pragma once
// Reading and writing the modem's configuration through its own web interface: the download
// and upload pages of its general settings, the container as the file that moves, and the
// device password checked by the modem itself (the user is asked only when a page says so).

#include <QString>
#include <functional>

#include "ProxyExchange.h"
#include "link/ModemSession.h"
#include "link/tasks/Tasks.h"

namespace telmara {

// Fetches the configuration container and writes its "settings.dat" to `fileName`. False
// when the interface offers no download or the user cancelled the first password prompt.
// Throws LinkError when the modem does not answer, for a password the interface cannot take
// (refused before it is sent), a wrong password given up on, a missing or unreadable
// container.
bool tryDownloadWithWebIface(ModemSession& session, const QString& fileName,
                             const ProxyExchange& exchange, const QString& containerPassword);

// Sends the settings in `fileName` packed as a container. True when the modem accepted them
// (it then restarts); false when no upload was offered, the first prompt was cancelled or
// the answer explains nothing. Throws LinkError with the modem's own explanation, and as the
// download does when the modem does not answer or for a password it cannot take.
bool tryUploadWithWebIface(ModemSession& session, const QString& fileName,
                           const ProxyExchange& exchange, const QString& containerPassword);

// The tasks' web transfer over the local proxy's exchange.
class WebInterfaceTransfer : public WebTransfer {
public:
    WebInterfaceTransfer(ProxyExchange exchange, std::function<bool()> hasCPort,
                         QString containerPassword);

    bool hasCPort() const override;
    bool download(ModemSession& session, const QString& fileName) override;
    bool upload(ModemSession& session, const QString& fileName) override;

private:
    ProxyExchange exchange_;
    std::function<bool()> hasCPort_;
    QString containerPassword_;
};

}  // namespace telmara
