#pragma once
// Rules of the incoming calls editor below its widgets: the channels a data call can be
// forwarded to, which of them the stored port names, and the ranges of its numbers.

#include <QList>
#include <QString>
#include <cstdint>

#include "Enums.h"

namespace telmara {

class TreeNode;
struct TCommChannelRec;

// Where a data call goes, as the incoming calls record stores it.
struct ForwardingPort {
    std::uint8_t portId = 0;
    QString additionalInfo;  // TCP/IP channels only: trimmed host, ":", port
    friend bool operator==(const ForwardingPort&, const ForwardingPort&) = default;
};
ForwardingPort forwardingPortOf(const TCommChannelRec& channel);

// One entry of the "Port forwarding channel" list: its text and the port it stores. The
// entries hold values, not the channel records, so a list kept open never points at a
// channel deleted meanwhile.
struct ForwardingChoice {
    QString text;
    ForwardingPort port;
    bool missing = false;  // names a stored port that no channel has
};
// The existing channels below `commChannels`, in tree order.
QList<ForwardingChoice> forwardingChoices(TModemModel model, const TreeNode* commChannels);

// The list as the editor shows it, and the entry that shows the stored port: among the
// channels with the stored port id, the only (or first) one while fewer than two share it,
// else the one whose address equals the stored additional info. When no channel
// has the stored port, the list starts with an entry that says so and keeps that port when
// chosen: showing another channel would make the user believe calls go there. A serial port
// id that shares its port entry with a channel's id (one connector for RS232 and RS485)
// counts as that channel's port.
struct ForwardingList {
    QList<ForwardingChoice> choices;
    int shown = 0;  // the list holds at least the entry of the stored port
};
ForwardingList forwardingList(TModemModel model, const TreeNode* commChannels,
                              const ForwardingPort& stored);

inline constexpr int kMaxCsdReadDelaySeconds = 300;
inline constexpr int kMinCsdTimeoutMs = 100;
inline constexpr int kMaxCsdTimeoutMs = 60000;
inline constexpr int kCsdTimeoutStepMs = 100;

}  // namespace telmara
