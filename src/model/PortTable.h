#pragma once
// The ports each model offers to communication channels, and the lookups that tell which
// ports exist and which are still free.

#include <QList>
#include <QString>
#include <vector>

#include "Enums.h"

namespace telmara {

class TreeNode;
struct TCommChannelRec;

struct TPortDescription {
    std::vector<TPortId> PortIds;
    QString PortName;
    int PortGroupId = 0;
    TportInterfaceType InterfaceType = TportInterfaceType::pitSerial;

    bool contains(std::uint8_t portId) const;
};
using TPortsDescription = std::vector<TPortDescription>;

const TPortsDescription& portTable(TModemModel model);

// One offered port: its name and the first id of its entry.
struct AvailablePort {
    QString PortName;
    TPortId PortId;
};

// The lookups work on the channels below `commChannels` (the "Communication channels"
// node); `selected` is the node being edited, whose own port never counts as used.
const TPortDescription* findPortDescriptionByPortId(TModemModel model, std::uint8_t portId);
QList<AvailablePort> getAvailablePortIds(TModemModel model, const TreeNode* commChannels,
                                         bool doNotIncludeUsedPorts,
                                         const TreeNode* selected = nullptr);
int findPortIdInList(TModemModel model, const QList<AvailablePort>& list,
                     std::uint8_t searchForPortId);
const TPortDescription* getFirstAvailablePort(TModemModel model, const TreeNode* commChannels,
                                              const TreeNode* selected = nullptr);
QString getPortName(TModemModel model, std::uint8_t portId);
// The caption of a channel's node: "Communication channel" and the name of its port.
QString channelCaption(TModemModel model, std::uint8_t portId);
// The same for a channel record; a TCP/IP channel adds its address in parentheses, so that
// several of them can be told apart: the host it connects to (none for a channel that
// listens, whose host is not used), ":" and the TCP port.
QString channelCaption(TModemModel model, const TCommChannelRec& channel);

struct ExistingChannelInfo {
    QString text;
    TCommChannelRec* channel;  // not owned
};
QList<ExistingChannelInfo> getExistingChannelsInfo(TModemModel model,
                                                   const TreeNode* commChannels);

}  // namespace telmara
