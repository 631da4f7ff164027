/*
 * Runs the connect step only when the port list differs from the last look; an enumeration that
 * throws UserError counts as no change.
 */
#include "WebPortWatch.h"

#include <utility>

#include "model/ModelError.h"

namespace telmara {

WebPortWatch::WebPortWatch(std::function<QStringList()> listPorts, std::function<void()> connect)
    : listPorts_(std::move(listPorts)), connect_(std::move(connect))
{
}

bool WebPortWatch::check()
{
    QStringList names;
    try {
        names = listPorts_();
    } catch (const UserError&) {
        return false;
    }
    // List equality follows order, so the same ports enumerated in another order also count as a
    // change.
    if (names == fPortNames) return false;
    fPortNames = std::move(names);
    connect_();
    return true;
}

}  // namespace telmara
