/*
 * Checks the channel editor rules without any window. It covers the serial parameter lists and how
 * a stored text finds its item, and which protocols a modem model and port offer. It also covers
 * the TCP host field and well-known port across protocol pages, the channel caption and stored
 * port id, SNMP device ids, OID prefixes, versions and security parts. Finally it covers what a
 * protocol change does to a channel's devices. The ProtocolChange fixture builds a tree, and its
 * tests rewrite the channel record between cases.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TreeTestSupport.h"
#include "model/ChannelEditRules.h"

using namespace telmara;

namespace {

using enum TProtocol;
using P = SerialParameter;

// Matching ignores case but not spaces. "EVEN" finds item 2, while " 9600" with its leading space,
// "19201", "1.5", "9" and the empty string all give -1.
TEST(ChannelSerialLists, StoredTextsMatchTheirItemRegardlessOfCase)
{
    struct Case {
        P parameter;
        const char* stored;
        int index;
    };
    const Case cases[] = {
        {P::Parity, "none", 0},
        {P::Parity, "EVEN", 2},
        {P::Parity, "Space", 4},
        {P::FlowControl, "none", 2},
        {P::FlowControl, "hardware", 0},
        {P::Speed, "110", 0},
        {P::Speed, "115200", 12},
        {P::Speed, "256000", 14},
        {P::StopBit, "2", 1},
        {P::DataBit, "5", 0},
        // Texts no item has show no selection.
        {P::Speed, "19201", -1},
        {P::Speed, " 9600", -1},
        {P::StopBit, "1.5", -1},
        {P::Parity, "", -1},
        {P::DataBit, "9", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serialItemIndex(c.parameter, QString::fromLatin1(c.stored)), c.index) << c.stored;

    // Speed has 15 items, from 110 at index 0 to 256000 at index 14.
    EXPECT_EQ(serialItems(P::Speed).size(), 15);
    // Each parameter's initial item must be found in its own list. The five initials are then
    // compared in kSerialParameters order.
    const char* initial[] = {"9600", "1", "8", "None", "None"};
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(serialItemIndex(kSerialParameters[i], serialInitialItem(kSerialParameters[i])),
                  0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(serialInitialItem(kSerialParameters[i]), QString::fromLatin1(initial[i]));
}

TEST(ChannelProtocols, ThePortAndTheModelDecideTheOfferedProtocols)
{
    const std::uint8_t tcp = ord(TPortId::piTCP);
    struct Case {
        TModemModel model;
        std::uint8_t port;
        QList<TProtocol> offered;
    };
    // Serial ports, and a missing port, offer only the two Modbus RTU protocols. The TCP port adds
    // the two Modbus TCP ones, and on TGH_R_ZEL also the SNMP agent and manager, in that order.
    const QList<TProtocol> rtu{protocolModbusRTUmaster, protocolModbusRTUslave};
    const QList<TProtocol> modbus =
        rtu + QList<TProtocol>{protocolModbusTCPmaster, protocolModbusTCPslave};
    const Case cases[] = {
        {TModemModel::TModem_KA50_ZEL, ord(TPortId::piRS485), rtu},
        {TModemModel::TModem_KA50_ZEL, tcp, modbus},
        {TModemModel::TModem_PX2_ZEL, ord(TPortId::piRS232), rtu},
        {TModemModel::TGH_R_ZEL, ord(TPortId::pi_GH_mod_1), rtu},
        {TModemModel::TGH_R_ZEL, tcp,
         modbus + QList<TProtocol>{protocolSNMPAgent, protocolSNMPManager}},
        {TModemModel::TGH_R_ZEL, kNoPortId, rtu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offeredProtocols(c.model, c.port), c.offered) << int(c.model) << " " << c.port;

    EXPECT_EQ(protocolText(protocolModbusRTUslave), "Modbus RTU slave");
    EXPECT_EQ(protocolText(protocolSNMPManager), "SNMP manager");
    // A value past the listed protocols has empty text.
    EXPECT_EQ(protocolText(static_cast<TProtocol>(9)), "");
}

TEST(ChannelPages, TheHostIsShownOnlyWhereTheModemConnectsOut)
{
    // The host field shows for the two Modbus masters and the SNMP manager, and for nothing else,
    // protocolNone included.
    const std::pair<TProtocol, bool> cases[] = {
        {protocolModbusRTUmaster, true}, {protocolModbusTCPmaster, true},
        {protocolModbusRTUslave, false}, {protocolModbusTCPslave, false},
        {protocolSNMPAgent, false},      {protocolSNMPManager, true},
        {protocolNone, false},
    };
    for (const auto& [protocol, host] : cases)
        EXPECT_EQ(showsTcpHost(protocol), host) << int(protocol);
    // The TCP port id counts as a TCP interface; kNoPortId does not.
    EXPECT_TRUE(isTcpInterface(ord(TPortId::piTCP)));
    EXPECT_FALSE(isTcpInterface(kNoPortId));
}

TEST(ChannelPages, EnteringAModbusOrSnmpPageMovesTheWellKnownTcpPort)
{
    struct Case {
        TProtocol from, to;
        std::uint16_t port, expected;
    };
    // Entering a Modbus page turns 161 into 502, and entering an SNMP page turns 502 into 161, the
    // well-known ports of the two protocols. Any other number, such as 8080 or 162, is kept. The
    // two Modbus masters share a page, as do the two slaves, so moving between them keeps even
    // 161.
    const Case cases[] = {
        {protocolModbusTCPmaster, protocolSNMPManager, 502, 161},
        {protocolSNMPManager, protocolModbusTCPmaster, 161, 502},
        {protocolModbusRTUmaster, protocolModbusTCPslave, 161, 502},  // another Modbus page
        {protocolSNMPAgent, protocolSNMPManager, 502, 161},
        {protocolModbusTCPmaster, protocolSNMPAgent, 8080, 8080},  // only the known ports
        {protocolSNMPManager, protocolModbusTCPslave, 162, 162},
        // The same page is not entered again.
        {protocolModbusRTUmaster, protocolModbusTCPmaster, 161, 161},
        {protocolModbusRTUslave, protocolModbusTCPslave, 161, 161},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tcpPortAfterProtocolChange(c.from, c.to, c.port), c.expected)
            << int(c.from) << "->" << int(c.to) << " " << c.port;
}

TEST(ChannelCaption, NamesThePortOrAQuestionMark)
{
    // The caption is the fixed text plus the port's name on that model. It becomes "?" when the
    // port is missing or the model lacks it, as USB4 on TGH_R_ZEL.
    EXPECT_EQ(channelCaption(TModemModel::TModem_KA50_ZEL, ord(TPortId::piUSB4)),
              "Communication channel USB4");
    EXPECT_EQ(channelCaption(TModemModel::TModem_PX2_ZEL, ord(TPortId::piRS232)),
              "Communication channel RS232/RS485");
    EXPECT_EQ(channelCaption(TModemModel::TModem_KA50_ZEL, kNoPortId), "Communication channel ?");
    EXPECT_EQ(channelCaption(TModemModel::TGH_R_ZEL, ord(TPortId::piUSB4)),
              "Communication channel ?");

    // A port the list cannot show stays as stored.
    EXPECT_EQ(portIdToStore(-1, ord(TPortId::piUSB4)), ord(TPortId::piUSB4));
    // A real list choice replaces the stored port, so RS485 is stored over RS232.
    EXPECT_EQ(portIdToStore(ord(TPortId::piRS485), ord(TPortId::piRS232)), ord(TPortId::piRS485));
}

TEST(ChannelSnmp, TheOidPrefixEndsWithTheDeviceIdOrOne)
{
    // The suffix is trimmed and read as an int. Text that is not a whole non-negative number
    // fitting an int becomes 1: "-5", "1.2", "7a", the empty string and 99999999999. "0" stays 0,
    // and 2147483647, the int maximum, is kept.
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {" 42 ", 42}, {"0", 0},   {"abc", 1},         {"-5", 1},
        {"", 1},  {"7a", 1},    {"1.2", 1}, {"99999999999", 1}, {"2147483647", 2147483647},
    };
    for (const auto& [suffix, id] : cases)
        EXPECT_EQ(snmpDeviceId(QString::fromLatin1(suffix)), id) << suffix;
    // The prefix is the fixed 1.3.6.1.4.1. arc, then the first argument, then the device id read
    // from the suffix, then a dot; "x" falls back to id 1.
    EXPECT_EQ(snmpOidPrefix(99999, QStringLiteral(" 7")), "1.3.6.1.4.1.99999.7.");
    EXPECT_EQ(snmpOidPrefix(4242, QStringLiteral("x")), "1.3.6.1.4.1.4242.1.");
}

TEST(ChannelSnmp, ManagerVersionsAreOneTwoAndThreeOfZeroOneThree)
{
    EXPECT_EQ(snmpVersionItems(), QStringList({"v1", "v2c", "v3"}));
    // Stored versions 0, 1 and 3 map to list indices 0, 1 and 2 and back. Versions 2 and 7 have no
    // item, so they give -1 and are not mapped back.
    const std::pair<std::uint16_t, int> cases[] = {{0, 0}, {1, 1}, {3, 2}, {2, -1}, {7, -1}};
    for (const auto& [value, index] : cases) {
        EXPECT_EQ(snmpVersionIndex(value), index) << value;
        if (index >= 0) {
            EXPECT_EQ(snmpVersionValue(index), value);
        }
    }
}

TEST(ChannelSnmp, ManagerSecurityPartsFollowTheVersionAndTheTrapsReceived)
{
    struct Case {
        std::uint16_t version;
        bool trapsV1, trapsV2, trapsV3;
        bool communities, users;
    };
    // Communities show for versions 0 and 1, or whenever v1 or v2 traps are received. Users show
    // for version 3, or whenever v3 traps are received. Version 2 with no traps shows neither.
    const Case cases[] = {
        {0, false, false, false, true, false},  {1, false, false, false, true, false},
        {3, false, false, false, false, true},  {3, true, false, false, true, true},
        {3, false, true, false, true, true},    {0, false, false, true, true, true},
        {2, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        TSNMPManagerProtocolSettings manager;
        manager.snmpVersion = c.version;
        manager.snmpManagerTrapsReceiveSettings.receiveTrapsV1 = c.trapsV1;
        manager.snmpManagerTrapsReceiveSettings.receiveTrapsV2 = c.trapsV2;
        manager.snmpManagerTrapsReceiveSettings.receiveTrapsV3 = c.trapsV3;
        const SnmpSecurityParts parts = managerSecurityParts(manager);
        EXPECT_EQ(parts.communities, c.communities) << c.version << c.trapsV1 << c.trapsV2;
        EXPECT_EQ(parts.users, c.users) << c.version << c.trapsV3;
    }
}

// Pump with a value Level on the first channel (a Modbus RTU master), an empty second
// channel and a variable V outside the channels.
class ProtocolChange : public telmara::testing::TreeTest {
protected:
    // Every TEST_F gets a new fixture, so Pump, Level, the empty channel and V are built anew
    // before each test.
    ProtocolChange()
    {
        pump = device(firstChannel(), QStringLiteral("Pump"));
        level = value(valuesOf(pump), QStringLiteral("Level"));
        empty = channel(protocolModbusRTUmaster);
        v = variable(config.fVariables, QStringLiteral("V"));
    }
    // Exposes a channel node's record for writing, so tests can set its protocol and TCP port
    // directly.
    TCommChannelRec& rec(TreeNode* channel) { return *channel->dataAs<TCommChannelRec>(); }

    TreeNode *pump, *level, *empty, *v;
};

TEST_F(ProtocolChange, OnlyAChannelWithDevicesLeavingTheMastersAsksFirst)
{
    struct Case {
        bool withDevices;
        TProtocol from, to;
        bool asks;
    };
    const Case cases[] = {
        {true, protocolModbusRTUmaster, protocolModbusTCPmaster, false},
        {true, protocolModbusTCPmaster, protocolModbusRTUmaster, false},
        {true, protocolModbusRTUmaster, protocolModbusRTUslave, true},
        {true, protocolSNMPAgent, protocolSNMPManager, true},
        {true, protocolSNMPManager, protocolModbusTCPmaster, true},
        {false, protocolModbusRTUmaster, protocolSNMPManager, false},
        {false, protocolSNMPAgent, protocolModbusRTUslave, false},
    };
    // Only the protocol of the reused channel changes between cases, so its devices stay for each
    // check. With devices, only the move between the two Modbus masters goes without asking. An
    // empty channel never asks, and every listed case reports a change.
    for (const Case& c : cases) {
        TreeNode* channel = c.withDevices ? firstChannel() : empty;
        rec(channel).protocol = c.from;
        const ProtocolChangePlan plan = planProtocolChange(*channel, c.to);
        EXPECT_TRUE(plan.changes);
        EXPECT_EQ(plan.askFirst, c.asks) << c.withDevices << int(c.from) << "->" << int(c.to);
    }
    // Choosing the protocol already stored is no change, and applying it returns false.
    rec(empty).protocol = protocolModbusRTUslave;
    EXPECT_FALSE(planProtocolChange(*empty, protocolModbusRTUslave).changes);
    EXPECT_FALSE(applyProtocolChange(config, *empty, protocolModbusRTUslave));
}

TEST_F(ProtocolChange, BetweenMastersTheDevicesStay)
{
    // Port 161 is set first to show that staying within the master page leaves it alone.
    rec(firstChannel()).TCPPort = 161;
    // Between masters, apply returns false yet still stores the new protocol and keeps Pump under
    // the channel.
    EXPECT_FALSE(applyProtocolChange(config, *firstChannel(), protocolModbusTCPmaster));
    EXPECT_EQ(rec(firstChannel()).protocol, protocolModbusTCPmaster);
    EXPECT_EQ(firstChannel()->firstChild(), pump);
    EXPECT_EQ(rec(firstChannel()).TCPPort, 161) << "the master page was not left";
}

TEST_F(ProtocolChange, LeavingTheMastersRemovesEveryDeviceAndMovesThePort)
{
    // Tank gives a second device, and the message on Level names Tank.Level. That reference lies
    // inside the channel, so the list leaves it out.
    device(firstChannel(), QStringLiteral("Tank"));
    message(level, QStringLiteral("[Tank.Level]"));  // from inside the channel
    EXPECT_TRUE(protocolChangeReferences(config, *firstChannel()).isEmpty());

    rec(firstChannel()).TCPPort = 502;
    // Leaving the masters for the SNMP manager removes both devices, returns true and moves port
    // 502 to 161. The empty second channel is left as it was.
    EXPECT_TRUE(applyProtocolChange(config, *firstChannel(), protocolSNMPManager));
    EXPECT_EQ(firstChannel()->childCount(), 0);
    EXPECT_EQ(rec(firstChannel()).protocol, protocolSNMPManager);
    EXPECT_EQ(rec(firstChannel()).TCPPort, 161);
    EXPECT_EQ(empty->childCount(), 0);
}

TEST_F(ProtocolChange, ReferencesFromOutsideTheChannelAreListed)
{
    // "[pump.LEVEL]" differs in case yet is listed under the captions, as Pump.Level.
    message(v, QStringLiteral("[pump.LEVEL]"));
    TreeNode* boiler = device(empty, QStringLiteral("Boiler"));
    message(value(valuesOf(boiler), QStringLiteral("T")), QStringLiteral("[Pump.Level]"));

    // Here the entry under the channels comes before the one under Variables. Each entry is the
    // owner's path joined by "->", with the referenced name in parentheses.
    const QStringList places = protocolChangeReferences(config, *firstChannel());
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0],
              "Communication channels->" + empty->caption() + "->Boiler->Values->T (Pump.Level)");
    EXPECT_EQ(places[1], "Variables->V (Pump.Level)");
    // The refusal is a fixed header naming the channel's caption, followed by the places joined
    // with CRLF.
    EXPECT_EQ(protocolChangeRefusedMessage(*firstChannel(), places),
              "The node \"" + firstChannel()->caption() +
                  "\" can not be deleted because It is used in the following nodes:\r\n" +
                  places[0] + "\r\n" + places[1]);
    // Listing changes nothing.
    EXPECT_EQ(firstChannel()->firstChild(), pump);
    EXPECT_EQ(rec(firstChannel()).protocol, protocolModbusRTUmaster);
}

}  // namespace
