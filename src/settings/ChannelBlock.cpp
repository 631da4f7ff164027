/*
 * Writes and reads a settings document's channel block: the channel's port, line and TCP fields,
 * settings for its protocol, and then its device list. Saving first runs channelSaveProblem and
 * fails the save on any problem it finds. Reading counts channel blocks in the context and
 * branches on the load mode. Opening fills the configuration's first channel from the first block
 * and appends a channel for each later one. Importing sends a block's devices to the selected
 * channel or to a new one. The context's current channel is set before the devices are read.
 */
#include "DeviceList.h"
#include "SnmpChannelSettings.h"
#include "TagBlocks.h"
#include "TagItemSupport.h"
#include "model/ChannelPortChange.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/PortTable.h"
#include "model/RecordDefaults.h"

namespace telmara {

namespace {

// Used by channelSaveProblem: only these two protocols must name a host when their port is a TCP
// port.
bool isMasterProtocol(TProtocol p)
{
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster;
}

QString channelCaption(const Configuration& config, const TCommChannelRec& channel)
{
    return channelCaption(config.modemModel(), channel);
}

// Both this function and readChannelElement must switch on the same protocols, since the reader
// expects an SNMP or slave part only where this one wrote it.
void writeChannelElement(WriteContext& ctx, TCommChannelRec& ch, const QString& channelName)
{
    DocumentWriter& out = ctx.out;
    out.openElement("CommChannel");
    out.writeUInt8("PortRole", ch.PortId);
    out.writeText("PortSpeed", ch.PortSpeed);
    out.writeText("DataBit", ch.DataBit);
    // Parity, stop bits and flow control are stored in lower case; the reader keeps whatever case
    // it finds.
    out.writeText("Parity", ch.Parity.toLower());
    out.writeText("StopBit", ch.StopBit.toLower());
    out.writeText("flowControl", ch.flowControl.toLower());
    out.writeUInt8("protocol", ord(ch.protocol));
    out.writeUInt16("RequestDelay", ch.RequestDelay);
    out.writeText("TCPHost", ch.TCPHost);
    out.writeUInt16("TCPPort", ch.TCPPort);
    switch (ch.protocol) {
        case TProtocol::protocolModbusRTUslave:
        case TProtocol::protocolModbusTCPslave:
            out.writeUInt8("SlaveID", ch.mSlaveID);
            out.writeBool("SlaveVariablesAreDouble", ch.mSlaveScaledTagsAreDouble);
            out.writeUInt16("SlaveUnknownValue", ch.mSlaveUnknownValue);
            break;
        case TProtocol::protocolSNMPAgent:
            writeAgentSettings(ctx, ch.snmpAgentSettings, channelName);
            break;
        case TProtocol::protocolSNMPManager:
            writeManagerSettings(ctx, ch.snmpManagerSettings, channelName);
            break;
        default:
            break;
    }
    out.closeElement();
}

void readChannelElement(ReadContext& ctx, TCommChannelRec& ch)
{
    DocumentReader& in = ctx.in;
    in.openElement();
    ch.PortId = in.readUInt8("PortRole");
    ch.PortSpeed = in.readText("PortSpeed");
    ch.DataBit = in.readText("DataBit");
    ch.Parity = in.readText("Parity");
    ch.StopBit = in.readText("StopBit");
    ch.flowControl = in.readText("flowControl");
    ch.protocol = static_cast<TProtocol>(in.readUInt8("protocol"));
    ch.RequestDelay = in.readUInt16("RequestDelay");
    ch.TCPHost = in.readText("TCPHost");
    // A missing TCPPort reads as 502, and a stored 0 is also turned into 502, so a channel never
    // ends up with port 0.
    ch.TCPPort = in.readUInt16("TCPPort", 502);
    if (ch.TCPPort == 0) ch.TCPPort = 502;
    switch (ch.protocol) {
        case TProtocol::protocolModbusRTUslave:
        case TProtocol::protocolModbusTCPslave:
            ch.mSlaveID = in.readUInt8("SlaveID");
            ch.mSlaveScaledTagsAreDouble = in.readBool("SlaveVariablesAreDouble");
            ch.mSlaveUnknownValue = in.readUInt16("SlaveUnknownValue");
            break;
        case TProtocol::protocolSNMPAgent:
            readAgentSettings(ctx, ch.snmpAgentSettings);
            break;
        case TProtocol::protocolSNMPManager:
            readManagerSettings(ctx, ch.snmpManagerSettings);
            break;
        default:
            break;
    }
    in.closeElement();
}

// A channel appended the way the "Add channel" command appends one; its port and every
// stored field are then set from the document, so no free port is looked for.
TreeNode* appendChannelNode(Configuration& config, std::unique_ptr<TCommChannelRec> rec)
{
    // Gives null when the configuration has no channel folder, and the caller then reads nothing
    // into a channel.
    if (!config.fCommChannels) return nullptr;
    const QString caption = channelCaption(config, *rec);
    return appendItemNode(*config.fCommChannels, TNodeType::ntCommChannel, caption, image::Channel,
                          std::move(rec));
}

// Open: the first channel block fills the channel every configuration starts with, every
// later one adds a channel.
void readOpenedChannel(ReadContext& ctx)
{
    Configuration& config = ctx.config;
    TreeNode* channel = nullptr;
    // readChannelBlock counts the block before this runs, so a count of 1 means the document's
    // first channel block. When the folder has no first child, or that child holds no channel
    // record, a channel is appended instead.
    if (ctx.channelCount == 1 && config.fCommChannels) channel = config.fCommChannels->firstChild();
    if (!channel || !channel->dataAs<TCommChannelRec>())
        channel = appendChannelNode(config, newChannelRecord(kNoPortId));
    if (!channel) return;
    auto& rec = *channel->dataAs<TCommChannelRec>();
    readChannelElement(ctx, rec);
    // The caption is rebuilt after reading because it depends on the port and protocol just read.
    channel->setCaption(channelCaption(config, rec));
    // Set before the device list is read through the same context.
    ctx.currentChannel = channel;
    DeviceListReader devices(ctx, rec.protocol);
    devices.readAll(*channel, false);
}

// Import: the devices of a document channel go to the selected channel when both speak the
// same kind of protocol, otherwise to a new channel with the document channel's settings, so
// every device stays under a channel of its own kind. Channels without devices add nothing.
void readImportedChannel(ReadContext& ctx)
{
    // The document channel's fields are read into a detached record, which joins the tree only if
    // a new channel is needed.
    auto fields = newChannelRecord(kNoPortId);
    readChannelElement(ctx, *fields);
    DeviceListReader devices(ctx, fields->protocol);
    // The device count is known before a target is chosen, so an empty channel returns here
    // without appending anything.
    const int count = devices.readCount();
    if (count == 0) return;

    // The import target may be a node below a channel, so the nearest channel at or above it is
    // used.
    TreeNode* selected = nearestAncestorOfType(ctx.options.importChannel, TNodeType::ntCommChannel);
    const auto* selectedRec = selected ? selected->dataAs<TCommChannelRec>() : nullptr;
    TreeNode* target = nullptr;
    if (selectedRec && sameDeviceKind(selectedRec->protocol, fields->protocol))
        target = selected;
    else
        target = appendChannelNode(ctx.config, std::move(fields));
    // Null when no channel folder exists; the devices are then left unread.
    if (!target) return;
    ctx.currentChannel = target;
    devices.readDevices(*target, count, true);
}

}  // namespace

// Empty when the channel can be saved, otherwise the first problem found: no record or unknown
// port, then a master protocol on a TCP port with a blank host (only spaces counts as blank), then
// whatever portProtocolProblem reports.
QString channelSaveProblem(const Configuration& config, const TreeNode& channel)
{
    const auto* ch = channel.dataAs<TCommChannelRec>();
    const TPortDescription* port =
        ch ? findPortDescriptionByPortId(config.modemModel(), ch->PortId) : nullptr;
    if (!port) return QStringLiteral("Incorrect type of communication channel");
    if (port->InterfaceType == TportInterfaceType::pitTCP && isMasterProtocol(ch->protocol) &&
        ch->TCPHost.trimmed().isEmpty())
        return QStringLiteral("Host name not specified");
    // A channel whose port cannot run its protocol would not run on the modem either.
    return portProtocolProblem(config.modemModel(), channel);
}

void writeChannelBlock(WriteContext& ctx, TreeNode& channel)
{
    // The check runs before this block's output is opened.
    const QString problem = channelSaveProblem(ctx.config, channel);
    if (!problem.isEmpty()) failSave(problem);
    auto& rec = *channel.dataAs<TCommChannelRec>();
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntCommChannel));
    writeChannelElement(ctx, rec, channel.caption());
    writeDeviceList(ctx, channel, rec.protocol);
    out.closeElement();
}

void readChannelBlock(ReadContext& ctx)
{
    // Counted before the mode is chosen, because readOpenedChannel treats a count of 1 as the
    // first block.
    ++ctx.channelCount;
    if (ctx.options.mode == LoadMode::ImportDevices)
        readImportedChannel(ctx);
    else
        readOpenedChannel(ctx);
}

}  // namespace telmara
