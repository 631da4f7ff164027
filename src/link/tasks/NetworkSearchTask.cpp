#include "Tasks.h"

#include "model/ModelError.h"

#include <algorithm>

namespace telmara {

namespace {

// The network search gives up without a message of its own: the window says it could not
// get the list.
struct SearchFailed {};

QByteArray ask(ModemSession& session, SerialChannel& port, QByteArrayView command,
               qsizetype maxBytes)
{
    session.send(port, command);
    session.pause(10);
    return port.read(maxBytes);
}

// A PIN goes into an AT command as it is typed, so anything but digits could smuggle in
// another command.
bool isPlainPin(const QByteArray& pin)
{
    return std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

NetworkSearchResult searchNetworks(ModemSession& session, const TaskRequest& request,
                                   const TaskTools& tools)
{
    if (!tools.findPorts() || !session.atPort()) throw SearchFailed{};
    SerialChannel& port = *session.atPort();
    session.host().SetLabelMessage(QStringLiteral("Search for networks ..."), true);
    session.setReadTimeout(port, 1000);
    port.purge();

    const QByteArray hello = ask(session, port, "AT\r", 255);
    if (hello.size() < 2 || !hello.contains("OK")) throw SearchFailed{};

    const QByteArray pinState = ask(session, port, "AT+CPIN?\r", 255);
    if (pinState.size() > 1 && pinState.contains("SIM PIN")) {
        if (!isPlainPin(request.pin)) throw SearchFailed{};
        const QByteArray answer =
            ask(session, port, QByteArray("AT+CPIN=") + request.pin + '\r', 255);
        if (answer.size() > 1 && !answer.contains("OK")) throw SearchFailed{};
    } else if (!pinState.contains("READY")) {
        throw SearchFailed{};
    }

    const QByteArray current = currentNetworkFromReply(ask(session, port, "AT+COPS?\r", 2550));

    session.setReadTimeout(port, 60000);
    session.pause(100);
    const QByteArray list = ask(session, port, "AT+COPS=?\r", 2550);
    if (!list.contains("+COPS") || !list.contains('"')) throw SearchFailed{};

    NetworkSearchResult result;
    result.networks = parseNetworkList(list, current);
    result.currentOperatorIndex = networkIndexOf(result.networks, request.selectedOperator);
    return result;
}

}  // namespace

NetworkSearchResult runGetOperatorsTask(ModemSession& session, const TaskRequest& request,
                                        const TaskTools& tools)
{
    session.fStep = 0;
    try {
        NetworkSearchResult result = searchNetworks(session, request, tools);
        session.jobResult = JobResult::Ok;
        return result;
    } catch (const SearchFailed&) {
    } catch (const UserError&) {
        // A port that fails mid-search ends the search the same way.
    }
    session.jobResult = JobResult::Cancel;
    session.host().closeDialog();
    return {};
}

}  // namespace telmara
