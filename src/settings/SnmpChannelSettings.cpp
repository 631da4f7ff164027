/*
 * Writes and reads a channel's SNMP agent and SNMP manager settings as a fixed sequence of named
 * fields. Both sides share writeSecurity and readSecurity for the community strings and the USM
 * user list. Each read function takes the fields in exactly the order its write function puts
 * them, so a change on one side needs the same change on the other. Lists are written as a UInt16
 * count followed by one element per entry. On save, storedCount rejects a list too long for its
 * count; on load, each list is cleared and rebuilt from the stored entries.
 */
#include "SnmpChannelSettings.h"

#include "TagItemSupport.h"
#include "model/CommRecords.h"

namespace telmara {

namespace {

// Counts of USM users and trap hosts are UInt16.
template <typename List>
std::uint16_t storedCount(const List& list, const QString& channelName, const char* what)
{
    // checkedCount gets the limit kMaxStoredListSize, the channel name and a label such as "USM
    // users" for its message. The cast to 16 bits is applied to what that check returns.
    return static_cast<std::uint16_t>(
        checkedCount(list.size(), kMaxStoredListSize, channelName, QString::fromLatin1(what)));
}

void writeSecurity(DocumentWriter& out, const TSnmpSecuritySettings& s, const QString& channelName)
{
    out.writeText("ReadCommunity", s.readCommunity);
    out.writeText("WriteCommunity", s.writeCommunity);
    out.writeText("TrapCommunity", s.trapCommunity);
    out.openElement("USM");
    const std::uint16_t count = storedCount(s.USM, channelName, "USM users");
    out.writeBinaryUInt16("NumberOfUSMUsers", count);
    // Each user becomes one "USMUser" element, and readSecurity reads its eight fields back in
    // this same order.
    for (std::size_t i = 0; i < count; ++i) {
        const TUsmUser& u = s.USM[i];
        out.openElement("USMUser");
        out.writeText("userName", u.userName);
        out.writeUInt8("authProtocol", u.authProtocol);
        out.writeText("authPassword", u.authPassword);
        out.writeUInt8("privProtocol", u.privProtocol);
        out.writeText("privPassword", u.privPassword);
        out.writeBool("read", u.read);
        out.writeBool("write", u.write);
        out.writeBool("traps", u.traps);
        out.closeElement();
    }
    out.closeElement();
}

void readSecurity(DocumentReader& in, TSnmpSecuritySettings& s)
{
    // "public" and "private" are passed to the reader as defaults for the two communities; the
    // trap community gets none.
    s.readCommunity = in.readText("ReadCommunity", QStringLiteral("public"));
    s.writeCommunity = in.readText("WriteCommunity", QStringLiteral("private"));
    s.trapCommunity = in.readText("TrapCommunity");
    in.openElement();
    const int count = in.readCount("NumberOfUSMUsers", {"USMUser"});
    // The stored list replaces the current one. Clearing first keeps a second load from appending
    // the users again.
    s.USM.clear();
    for (int i = 0; i < count; ++i) {
        TUsmUser u;
        in.openElement();
        u.userName = in.readText("userName");
        u.authProtocol = in.readUInt8("authProtocol");
        u.authPassword = in.readText("authPassword");
        u.privProtocol = in.readUInt8("privProtocol");
        u.privPassword = in.readText("privPassword");
        u.read = in.readBool("read");
        u.write = in.readBool("write");
        u.traps = in.readBool("traps");
        in.closeElement();
        s.USM.push_back(std::move(u));
    }
    in.closeElement();
}

}  // namespace

void writeAgentSettings(WriteContext& ctx, const TSNMPAgentProtocolSettings& agent,
                        const QString& channelName)
{
    DocumentWriter& out = ctx.out;
    out.writeBool("TransportIsUdp", agent.transportIsUdp);
    out.writeBool("v1", agent.v1);
    out.writeBool("v2c", agent.v2c);
    out.writeBool("v3", agent.v3);
    writeSecurity(out, agent.snmpAgentSecuritySettings, channelName);
    // Trap hosts go through the same count check as the USM users, with "trap hosts" as the label
    // in the message.
    const std::uint16_t count = storedCount(agent.trapHosts, channelName, "trap hosts");
    out.writeBinaryUInt16("TrapHostsCnt", count);
    for (std::size_t i = 0; i < count; ++i) {
        const TSnmpTrapHost& h = agent.trapHosts[i];
        out.openElement("TrapHost");
        out.writeBool("Active", h.isActive);
        out.writeText("HostName", h.hostName);
        out.writeBool("TransportIsUDP", h.transportIsUDP);
        out.writeUInt16("Port", h.port);
        out.writeUInt8("TrapWay", h.trapWay);
        out.writeUInt8("Retries", h.retries);
        out.writeUInt16("Timeout", h.timeout);
        out.closeElement();
    }
    // OIDSuffix comes after the trap hosts, and readAgentSettings reads it last, passing "1" as
    // its default.
    out.writeText("OIDSuffix", agent.oidSuffix);
}

void writeManagerSettings(WriteContext& ctx, TSNMPManagerProtocolSettings& manager,
                          const QString& channelName)
{
    DocumentWriter& out = ctx.out;
    out.writeBool("TransportIsUdp", manager.transportIsUdp);
    out.writeUInt16("SNMPVersion", manager.snmpVersion);
    writeSecurity(out, manager.snmpManagerSecuritySettings, channelName);
    out.writeUInt16("SnmpMaxRetries", manager.maxRetries);
    out.writeUInt16("SNMPTimeout", manager.snmpTimeout);
    out.writeUInt16("maxVariablesBind", manager.maxVariablesBind);
    const auto& traps = manager.snmpManagerTrapsReceiveSettings;
    out.writeBool("TrapsTransportIsUdp", traps.trapsTransportIsUdp);
    out.writeUInt16("TrapsListenPort", traps.trapsListenPort);
    out.writeBool("ReceiveTrapsV1", traps.receiveTrapsV1);
    out.writeBool("ReceiveTrapsV2", traps.receiveTrapsV2);
    out.writeBool("ReceiveTrapsV3", traps.receiveTrapsV3);
    auto& reaction = manager.snmpManagerCommunicationStatusChangedReaction;
    // LostReaction is written as a UInt16 whatever its type in the record; the reader assigns the
    // UInt16 back.
    out.writeUInt16("LostReaction", static_cast<std::uint16_t>(reaction.LostReaction));
    // The record keeps a missing group: the reaction dialog shows the gap.
    out.writeUInt16("AlarmCommGroup", ctx.groupRef(reaction.AlarmCommGroup, false));
    out.writeBool("GenerateCommStopAlarm", reaction.GenerateCommStopAlarm);
    out.writeBool("GenerateCommStartAlarm", reaction.GenerateCommStartAlarm);
}

void readAgentSettings(ReadContext& ctx, TSNMPAgentProtocolSettings& agent)
{
    DocumentReader& in = ctx.in;
    // All four agent flags are read with true passed as the default, in the order
    // writeAgentSettings writes them.
    agent.transportIsUdp = in.readBool("TransportIsUdp", true);
    agent.v1 = in.readBool("v1", true);
    agent.v2c = in.readBool("v2c", true);
    agent.v3 = in.readBool("v3", true);
    readSecurity(in, agent.snmpAgentSecuritySettings);
    const int count = in.readCount("TrapHostsCnt", {"TrapHost"});
    // As with the USM users, the stored hosts replace the current list.
    agent.trapHosts.clear();
    for (int i = 0; i < count; ++i) {
        TSnmpTrapHost h;
        in.openElement();
        h.isActive = in.readBool("Active");
        h.hostName = in.readText("HostName");
        h.transportIsUDP = in.readBool("TransportIsUDP");
        h.port = in.readUInt16("Port");
        h.trapWay = in.readUInt8("TrapWay");
        h.retries = in.readUInt8("Retries");
        h.timeout = in.readUInt16("Timeout");
        in.closeElement();
        agent.trapHosts.push_back(std::move(h));
    }
    agent.oidSuffix = in.readText("OIDSuffix", QStringLiteral("1"));
}

void readManagerSettings(ReadContext& ctx, TSNMPManagerProtocolSettings& manager)
{
    DocumentReader& in = ctx.in;
    manager.transportIsUdp = in.readBool("TransportIsUdp", true);
    // The defaults passed here include SNMP version 2, 3 retries, a 5000 timeout, 20 variable
    // bindings and listen port 162.
    manager.snmpVersion = in.readUInt16("SNMPVersion", 2);
    readSecurity(in, manager.snmpManagerSecuritySettings);
    manager.maxRetries = in.readUInt16("SnmpMaxRetries", 3);
    manager.snmpTimeout = in.readUInt16("SNMPTimeout", 5000);
    manager.maxVariablesBind = in.readUInt16("maxVariablesBind", 20);
    auto& traps = manager.snmpManagerTrapsReceiveSettings;
    traps.trapsTransportIsUdp = in.readBool("TrapsTransportIsUdp", true);
    traps.trapsListenPort = in.readUInt16("TrapsListenPort", 162);
    traps.receiveTrapsV1 = in.readBool("ReceiveTrapsV1", true);
    traps.receiveTrapsV2 = in.readBool("ReceiveTrapsV2", true);
    traps.receiveTrapsV3 = in.readBool("ReceiveTrapsV3", true);
    auto& reaction = manager.snmpManagerCommunicationStatusChangedReaction;
    reaction.LostReaction = in.readUInt16("LostReaction");
    // AlarmCommGroup is taken back as the stored number, with no group lookup on this side.
    reaction.AlarmCommGroup = in.readUInt16("AlarmCommGroup");
    reaction.GenerateCommStopAlarm = in.readBool("GenerateCommStopAlarm");
    reaction.GenerateCommStartAlarm = in.readBool("GenerateCommStartAlarm");
}

}  // namespace telmara
