#include "IncomingCallsRules.h"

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

int shownForwardingChoice(const QList<ForwardingChoice>& choices, const ForwardingPort& stored)
{
    int first = -1;
    int sharing = 0;
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].port.portId != stored.portId) continue;
        if (first < 0) first = i;
        ++sharing;
    }
    if (sharing >= 2) {
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].port == stored) return i;
        first = -1;
    }
    if (first >= 0) return first;
    return choices.isEmpty() ? -1 : 0;
}

}  // namespace telmara
