/*
 * Maps stored web server connection codes to choices, decides from the GPRS and remote port flags
 * which editor controls are enabled, and shows group 0 for a recipient group that no longer
 * exists.
 */
#include "WebServerRules.h"

#include "Recipients.h"

namespace telmara {

std::optional<WebServerConnection> webServerConnectionOf(std::uint8_t code)
{
    if (code == static_cast<std::uint8_t>(WebServerConnection::Permanent))
        return WebServerConnection::Permanent;
    if (code == static_cast<std::uint8_t>(WebServerConnection::ByEvents))
        return WebServerConnection::ByEvents;
    return std::nullopt;
}

WebServerEnabling webServerEnabling(bool useGprs, bool useRemoteComPort,
                                    std::optional<WebServerConnection> connection)
{
    WebServerEnabling on;
    on.editor = useGprs;
    on.connectionType = useRemoteComPort;
    // Event options need the remote port and the by-events choice; with no choice shown (nullopt)
    // the comparison fails and they stay off.
    on.eventOptions = useRemoteComPort && connection == WebServerConnection::ByEvents;
    return on;
}

int shownRecipientGroup(const Recipients& recipients, int groupId)
{
    return recipients.HaveSuchAbonentGroupID(groupId) ? groupId : 0;
}

}  // namespace telmara
