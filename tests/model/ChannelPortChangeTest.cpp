// A channel's port and its protocol agree: which port types carry which protocols, what
// choosing a port that does not carry the channel's protocol changes, and the problem a save
// reports for a channel whose port cannot run its protocol.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TreeTestSupport.h"
#include "model/ChannelPortChange.h"
#include "model/CommRecords.h"
#include "model/SettingsRecords.h"

using namespace telmara;

namespace {

using enum TProtocol;
using M = TModemModel;
// Shorthands for the serial and TCP/IP interface types.
constexpr auto serial = TportInterfaceType::pitSerial;
constexpr auto tcp = TportInterfaceType::pitTCP;

TEST(PortProtocols, SerialPortsCarryOnlyModbusRtuAndTcpIpCarriesEveryProtocol)
{
    struct Case {
        TProtocol protocol;
        bool onSerial;
        TProtocol serialInstead;  // what a serial port runs in its place
    };
    // serialInstead shows how a serial port maps a protocol it cannot run. Modbus TCP master and
    // SNMP manager become Modbus RTU master. Modbus TCP slave and SNMP agent become Modbus RTU
    // slave. A TCP/IP port returns every protocol unchanged.
    const Case cases[] = {
        {protocolModbusRTUmaster, true, protocolModbusRTUmaster},
        {protocolModbusRTUslave, true, protocolModbusRTUslave},
        {protocolModbusTCPmaster, false, protocolModbusRTUmaster},
        {protocolModbusTCPslave, false, protocolModbusRTUslave},
        {protocolSNMPAgent, false, protocolModbusRTUslave},
        {protocolSNMPManager, false, protocolModbusRTUmaster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(protocolText(c.protocol).toStdString());
        EXPECT_EQ(portTypeCarriesProtocol(serial, c.protocol), c.onSerial);
        EXPECT_TRUE(portTypeCarriesProtocol(tcp, c.protocol));
        EXPECT_EQ(protocolCarriedBy(serial, c.protocol), c.serialInstead);
        EXPECT_EQ(protocolCarriedBy(tcp, c.protocol), c.protocol);
    }
    // The protocol list never offers what the port does not carry.
    for (const M model : {M::TModem_KA50_ZEL, M::TModem_PX2_ZEL, M::TGH_R_ZEL})
        for (const TPortDescription& entry : portTable(model))
            for (const TPortId id : entry.PortIds)
                for (const TProtocol p : offeredProtocols(model, ord(id)))
                    EXPECT_TRUE(portTypeCarriesProtocol(entry.InterfaceType, p))
                        << entry.PortName.toStdString() << " " << int(p);
}

// Channel "Pump" (a device with a value) on the first channel, an empty second channel.
class PortChange : public telmara::testing::TreeTest {
protected:
    PortChange()
    {
        // The model is set to TGH_R_ZEL, so model() and the port names in the questions follow
        // that model's port table.
        config.systemSettings()->ModemModel = M::TGH_R_ZEL;
        withDevice = firstChannel();
        device(withDevice, QStringLiteral("Pump"));
        empty = channel(protocolModbusRTUmaster);
    }
    TCommChannelRec& rec(TreeNode* channel) { return *channel->dataAs<TCommChannelRec>(); }
    M model() const { return config.modemModel(); }

    TreeNode *withDevice, *empty;
};

TEST_F(PortChange, APortThatDoesNotCarryTheProtocolChangesItAndSaysWhatGoes)
{
    const std::uint8_t rs485 = ord(TPortId::piRS485);
    const std::uint8_t mod1 = ord(TPortId::pi_GH_mod_1);
    const std::uint8_t tcpPort = ord(TPortId::piTCP);
    struct Case {
        bool devices;
        TProtocol from;
        std::uint8_t to;
        bool changes;
        TProtocol protocol;
        bool devicesGo;
        const char* question;
    };
    // With devices, SNMP manager on RS485-1 becomes Modbus RTU master and must drop the devices,
    // so its question adds the reset sentence. With no devices, or between the two masters, the
    // question ends after the change. A Modbus TCP slave moved to MOD-1 becomes RTU slave and
    // still asks, as only master-to-master keeps devices.
    const Case cases[] = {
        {true, protocolSNMPManager, rs485, true, protocolModbusRTUmaster, true,
         "The port \"RS485-1\" does not carry the protocol \"SNMP manager\". Change the protocol "
         "to \"Modbus RTU master\"? The device configuration in the current channel will be "
         "reset."},
        {false, protocolSNMPAgent, mod1, true, protocolModbusRTUslave, false,
         "The port \"MOD-1\" does not carry the protocol \"SNMP agent\". Change the protocol to "
         "\"Modbus RTU slave\"?"},
        // Between masters the devices stay.
        {true, protocolModbusTCPmaster, rs485, true, protocolModbusRTUmaster, false,
         "The port \"RS485-1\" does not carry the protocol \"Modbus TCP master\". Change the "
         "protocol to \"Modbus RTU master\"?"},
        {true, protocolModbusTCPslave, mod1, true, protocolModbusRTUslave, true, nullptr},
        // Ports that carry the protocol, and a port the model does not have, change nothing.
        {true, protocolModbusRTUslave, rs485, false, protocolNone, false, nullptr},
        {true, protocolSNMPManager, tcpPort, false, protocolNone, false, nullptr},
        {true, protocolModbusRTUmaster, tcpPort, false, protocolNone, false, nullptr},
        {true, protocolSNMPAgent, ord(TPortId::piRS232), false, protocolNone, false, nullptr},
    };
    for (const Case& c : cases) {
        TreeNode* node = c.devices ? withDevice : empty;
        SCOPED_TRACE(protocolText(c.from).toStdString() + " to port " + std::to_string(c.to));
        // Each case first puts the channel on the TCP port, so every plan is a move from TCP/IP to
        // c.to.
        rec(node).PortId = tcpPort;
        rec(node).protocol = c.from;
        const PortChangePlan plan = planPortChange(model(), *node, c.to);
        EXPECT_EQ(plan.protocolChanges, c.changes);
        EXPECT_EQ(plan.protocol, c.protocol);
        // The inner protocol plan's askFirst is what says whether the devices go.
        EXPECT_EQ(plan.protocolChange.askFirst, c.devicesGo);
        // Cases with no expected text skip the question check.
        if (c.question) {
            EXPECT_EQ(portChangeQuestion(model(), *node, c.to, plan),
                      QString::fromUtf8(c.question));
        }
    }
}

TEST_F(PortChange, AgreeingMovesTheChannelWithItsNewProtocol)
{
    rec(withDevice).PortId = ord(TPortId::piTCP);
    rec(withDevice).protocol = protocolSNMPManager;
    rec(withDevice).TCPPort = 161;

    // The channel moves from TCP with SNMP manager stored to RS485-2, which only runs Modbus RTU.
    // So the protocol becomes Modbus RTU master, the device Pump is removed, and TCP port 161
    // turns into 502. Afterwards the channel reports no port problem.
    applyPortChange(config, *withDevice, model(), ord(TPortId::pi_GH_rs485_2));
    EXPECT_EQ(rec(withDevice).PortId, ord(TPortId::pi_GH_rs485_2));
    EXPECT_EQ(rec(withDevice).protocol, protocolModbusRTUmaster);
    EXPECT_EQ(withDevice->childCount(), 0);
    EXPECT_EQ(rec(withDevice).TCPPort, 502) << "the Modbus page was entered";
    EXPECT_EQ(portProtocolProblem(model(), *withDevice), QString());

    // A port that carries the protocol only moves the channel.
    rec(empty).protocol = protocolModbusRTUslave;
    // The empty channel's RTU slave also runs on TCP/IP, so only its port id changes.
    applyPortChange(config, *empty, model(), ord(TPortId::piTCP));
    EXPECT_EQ(rec(empty).PortId, ord(TPortId::piTCP));
    EXPECT_EQ(rec(empty).protocol, protocolModbusRTUslave);
}

TEST_F(PortChange, TheProblemNamesTheChannelThePortAndTheProtocol)
{
    // RS485-2 runs only Modbus RTU, so Modbus TCP slave there is reported with the caption, the
    // port name and the protocol text.
    empty->setCaption(QStringLiteral("Communication channel RS485-2"));
    rec(empty).PortId = ord(TPortId::pi_GH_rs485_2);
    rec(empty).protocol = protocolModbusTCPslave;
    EXPECT_EQ(portProtocolProblem(model(), *empty),
              "The port \"RS485-2\" of \"Communication channel RS485-2\" does not carry the "
              "protocol \"Modbus TCP slave\"");
    // A port the model does not have is another problem, reported on its own.
    rec(empty).PortId = kNoPortId;
    EXPECT_EQ(portProtocolProblem(model(), *empty), QString());
    // TCP/IP carries every protocol, so there is no problem to report.
    rec(empty).PortId = ord(TPortId::piTCP);
    EXPECT_EQ(portProtocolProblem(model(), *empty), QString());
}

}  // namespace
