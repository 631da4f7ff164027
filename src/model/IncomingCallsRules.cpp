#include "IncomingCallsRules.h"

#include <QCoreApplication>

#include "CommRecords.h"
#include "PortTable.h"

namespace telmara {

ForwardingPort forwardingPortOf(const TCommChannelRec& channel)
{
    ForwardingPort port{channel.PortId, {}};
    if (channel.PortId == ord(TPortId::piTCP))
        port.additionalInfo = channel.TCPHost.trimmed() + u':' + QString::number(channel.TCPPort);
    return port;
}

QList<ForwardingChoice> forwardingChoices(TModemModel model, const TreeNode* commChannels)
{
    QList<ForwardingChoice> choices;
    for (const ExistingChannelInfo& info : getExistingChannelsInfo(model, commChannels))
        choices.append({info.text, forwardingPortOf(*info.channel)});
    return choices;
}

namespace {

// The entry of the stored port by its id (and, for ids several channels share, its address),
// or -1 when none matches.
int storedChoice(const QList<ForwardingChoice>& choices, const ForwardingPort& stored)
{
    int first = -1;
    int sharing = 0;
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].port.portId != stored.portId) continue;
        if (first < 0) first = i;
        ++sharing;
    }
    if (sharing < 2) return first;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].port == stored) return i;
    return -1;
}

// The first serial channel whose port entry also holds the stored id, or -1.
int samePortEntryChoice(TModemModel model, const QList<ForwardingChoice>& choices,
                        const ForwardingPort& stored)
{
    const TPortDescription* entry = findPortDescriptionByPortId(model, stored.portId);
    if (!entry || entry->InterfaceType != TportInterfaceType::pitSerial) return -1;
    for (int i = 0; i < choices.size(); ++i)
        if (entry->contains(choices[i].port.portId)) return i;
    return -1;
}

QString missingPortText(TModemModel model, const ForwardingPort& stored)
{
    QString port = getPortName(model, stored.portId);
    // Concatenated, not arg(): a stored host with "%1" in it must stay as stored.
    if (stored.portId == ord(TPortId::piTCP) && !stored.additionalInfo.isEmpty())
        port += QStringLiteral(" (") + stored.additionalInfo + u')';
    return QCoreApplication::translate("IncomingCallsRules", "No channel: ") + port;
}

}  // namespace

ForwardingList forwardingList(TModemModel model, const TreeNode* commChannels,
                              const ForwardingPort& stored)
{
    ForwardingList list{forwardingChoices(model, commChannels), -1};
    list.shown = storedChoice(list.choices, stored);
    if (list.shown < 0) list.shown = samePortEntryChoice(model, list.choices, stored);
    if (list.shown < 0) {
        list.choices.prepend({missingPortText(model, stored), stored, true});
        list.shown = 0;
    }
    return list;
}

}  // namespace telmara
