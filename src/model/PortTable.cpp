/*
 * Holds each model's port table, built once on first use, with lookups over it for the channel
 * editor and for captions. An entry may carry several port ids that share one physical port, and
 * the entry's first id is the one offered. Serial entries with the same port group count as
 * occupied once any other channel holds one of them; TCP is never counted as occupied. Captions
 * and the list of existing channels take their port names from these lookups, and an unknown id is
 * shown as "?".
 */
#include "PortTable.h"

#include <algorithm>
#include <array>

#include "ChannelEditRules.h"
#include "CommRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

using enum TPortId;
constexpr auto serial = TportInterfaceType::pitSerial;
constexpr auto tcp = TportInterfaceType::pitTCP;

TPortDescription port(std::vector<TPortId> ids, const char* name, int group,
                      TportInterfaceType type)
{
    return {std::move(ids), QString::fromLatin1(name), group, type};
}

// Tables are indexed by model ordinal; a model with no entry assigned keeps an empty table.
std::array<TPortsDescription, kModemModelCount> buildTables()
{
    std::array<TPortsDescription, kModemModelCount> t;
    t[ord(TModemModel::TNone)] = {port({piRS485}, "RS485", 0, serial),
                                  port({piTCP}, "TCP/IP", 3, tcp)};
    t[ord(TModemModel::TModem_KA50_ZEL)] = {
        port({piRS485}, "RS485", 0, serial), port({piRS232}, "RS232", 1, serial),
        port({piUSB4}, "USB4", 2, serial), port({piTCP}, "TCP/IP", 3, tcp)};
    // One entry holds both ids, so a channel on either RS232 or RS485 maps to "RS232/RS485". The
    // entry is offered as RS485.
    t[ord(TModemModel::TModem_PX1_ZEL)] = {port({piRS485, piRS232}, "RS232/RS485", 0, serial),
                                           port({piUSB4}, "USB4", 1, serial),
                                           port({piTCP}, "TCP/IP", 2, tcp)};
    // PX2 uses a copy of the PX1 table.
    t[ord(TModemModel::TModem_PX2_ZEL)] = t[ord(TModemModel::TModem_PX1_ZEL)];
    // The controller's last two entries carry no port and are never offered.
    t[ord(TModemModel::TGH_R_ZEL)] = {
        port({piRS485}, "RS485-1", 0, serial),     port({pi_GH_rs485_2}, "RS485-2", 1, serial),
        port({pi_GH_mod_1}, "MOD-1", 2, serial),   port({pi_GH_mod_2}, "MOD-2", 3, serial),
        port({piTCP}, "TCP/IP", 4, tcp),           port({}, "", 0, serial),
        port({}, "", 0, serial)};
    // With no ports, every lookup for this model fails and port names show as "?".
    t[ord(TModemModel::TDatasource_HRB)] = {};
    return t;
}

// `node` must not be null; only a channel node yields a record.
const TCommChannelRec* channelOf(const TreeNode* node)
{
    return node->is(TNodeType::ntCommChannel) ? node->dataAs<TCommChannelRec>() : nullptr;
}

// True when a channel other than `selected` holds a serial port of the entry's port group.
bool groupInUse(TModemModel model, const TPortDescription& entry, const TreeNode* commChannels,
                const TreeNode* selected)
{
    if (!commChannels) return false;
    for (const auto& child : commChannels->children()) {
        const TCommChannelRec* ch = channelOf(child.get());
        // Skipping `selected` lets the channel being edited keep its own port in the list.
        if (!ch || child.get() == selected) continue;
        const TPortDescription* used = findPortDescriptionByPortId(model, ch->PortId);
        // Only a serial port of the same group counts. On PX1, a channel on RS232 hides the
        // RS232/RS485 entry from every other channel.
        if (used && used->InterfaceType == serial && used->PortGroupId == entry.PortGroupId)
            return true;
    }
    return false;
}

}  // namespace

bool TPortDescription::contains(std::uint8_t portId) const
{
    // Compares the stored byte with each id's ordinal.
    return std::any_of(PortIds.begin(), PortIds.end(),
                       [portId](TPortId id) { return ord(id) == portId; });
}

const TPortsDescription& portTable(TModemModel model)
{
    // Built on the first call and reused by every later call.
    static const auto tables = buildTables();
    static const TPortsDescription none;
    const auto i = ord(model);
    // An ordinal past the array gives an empty table, so lookups for it find nothing.
    return i < tables.size() ? tables[i] : none;
}

const TPortDescription* findPortDescriptionByPortId(TModemModel model, std::uint8_t portId)
{
    for (const auto& entry : portTable(model))
        if (entry.contains(portId)) return &entry;
    return nullptr;
}

QList<AvailablePort> getAvailablePortIds(TModemModel model, const TreeNode* commChannels,
                                         bool doNotIncludeUsedPorts, const TreeNode* selected)
{
    QList<AvailablePort> result;
    for (const auto& entry : portTable(model)) {
        // Skips entries without ids, such as the controller's last two.
        if (entry.PortIds.empty()) continue;
        // Only serial entries can be hidden, so any number of channels may use TCP/IP.
        if (doNotIncludeUsedPorts && entry.InterfaceType == serial &&
            groupInUse(model, entry, commChannels, selected))
            continue;
        // Each entry is offered under its first id.
        result.append({entry.PortName, entry.PortIds.front()});
    }
    return result;
}

int findPortIdInList(TModemModel model, const QList<AvailablePort>& list,
                     std::uint8_t searchForPortId)
{
    // Matches through the entry's first id. A PX1 channel stored as RS232 therefore finds the row
    // offered as RS485.
    const TPortDescription* entry = findPortDescriptionByPortId(model, searchForPortId);
    if (!entry) return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].PortId == entry->PortIds.front()) return i;
    return -1;
}

const TPortDescription* getFirstAvailablePort(TModemModel model, const TreeNode* commChannels,
                                              const TreeNode* selected)
{
    const auto available = getAvailablePortIds(model, commChannels, true, selected);
    // Returns null when every serial group is taken and there is no TCP entry.
    if (available.isEmpty()) return nullptr;
    return findPortDescriptionByPortId(model, ord(available.front().PortId));
}

QString getPortName(TModemModel model, std::uint8_t portId)
{
    const TPortDescription* entry = findPortDescriptionByPortId(model, portId);
    return entry ? entry->PortName : QStringLiteral("?");
}

QList<ExistingChannelInfo> getExistingChannelsInfo(TModemModel model,
                                                   const TreeNode* commChannels)
{
    QList<ExistingChannelInfo> lines;
    if (!commChannels) return lines;
    for (const auto& child : commChannels->children()) {
        auto* ch = child->is(TNodeType::ntCommChannel) ? child->dataAs<TCommChannelRec>()
                                                        : nullptr;
        if (!ch) continue;
        QString text = getPortName(model, ch->PortId);
        // Concatenated, not chained arg(): a host typed with "%1" in it must stay as typed.
        if (ch->PortId == ord(TPortId::piTCP))
            text += QStringLiteral(" (") + ch->TCPHost.trimmed() + u':' +
                    QString::number(ch->TCPPort) + u')';
        lines.append({text, ch});
    }
    return lines;
}

QString channelCaption(TModemModel model, std::uint8_t portId)
{
    // For example, RS232 on KA50-ZEL gives "Communication channel RS232". An unknown port id gives
    // "Communication channel ?".
    return QStringLiteral("Communication channel %1").arg(getPortName(model, portId));
}

QString channelCaption(TModemModel model, const TCommChannelRec& channel)
{
    QString caption = channelCaption(model, channel.PortId);
    const TPortDescription* entry = findPortDescriptionByPortId(model, channel.PortId);
    // An unknown id or a serial entry keeps the plain caption.
    if (!entry || entry->InterfaceType != TportInterfaceType::pitTCP) return caption;
    // When the protocol does not show its host, the host part is left empty, giving "TCP/IP
    // (:502)".
    const QString host = showsTcpHost(channel.protocol) ? channel.TCPHost.trimmed() : QString();
    // Concatenated, not chained arg(): a host typed with "%1" in it must stay as typed.
    return caption + QStringLiteral(" (") + host + u':' + QString::number(channel.TCPPort) + u')';
}

}  // namespace telmara
