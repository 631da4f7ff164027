/*
 * Checks each modem model's port table and the functions that read it. These cover name lookup by
 * port id, channel captions, the list of ports a new or edited channel may use, and text lines
 * describing existing channels. kTables holds the expected rows for each model, with their port
 * ids, group and interface type. Channels builds a communication channels root whose children own
 * records made by newChannelRecord. The functions under test scan that root to find which ports
 * are already taken.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "model/CommRecords.h"
#include "model/PortTable.h"
#include "model/RecordDefaults.h"
#include "model/TreeNode.h"

using namespace telmara;

namespace {

using enum TPortId;
// Short aliases keep each table row on one line.
constexpr auto S = TportInterfaceType::pitSerial;
constexpr auto T = TportInterfaceType::pitTCP;

struct PortRow {
    const char* name;
    std::vector<TPortId> ids;
    int group;
    TportInterfaceType type;
};

struct ModelPorts {
    TModemModel model;
    std::vector<PortRow> rows;
};

// A row may list several ids: on PX1-ZEL and PX2-ZEL, RS485 and RS232 share one entry. TGH_R_ZEL
// ends with two empty rows that have no ids, and TDatasource_HRB has no rows.
const std::vector<ModelPorts> kTables = {
    {TModemModel::TNone, {{"RS485", {piRS485}, 0, S}, {"TCP/IP", {piTCP}, 3, T}}},
    {TModemModel::TModem_KA50_ZEL,
     {{"RS485", {piRS485}, 0, S},
      {"RS232", {piRS232}, 1, S},
      {"USB4", {piUSB4}, 2, S},
      {"TCP/IP", {piTCP}, 3, T}}},
    {TModemModel::TModem_PX1_ZEL,
     {{"RS232/RS485", {piRS485, piRS232}, 0, S},
      {"USB4", {piUSB4}, 1, S},
      {"TCP/IP", {piTCP}, 2, T}}},
    {TModemModel::TModem_PX2_ZEL,
     {{"RS232/RS485", {piRS485, piRS232}, 0, S},
      {"USB4", {piUSB4}, 1, S},
      {"TCP/IP", {piTCP}, 2, T}}},
    {TModemModel::TGH_R_ZEL,
     {{"RS485-1", {piRS485}, 0, S},
      {"RS485-2", {pi_GH_rs485_2}, 1, S},
      {"MOD-1", {pi_GH_mod_1}, 2, S},
      {"MOD-2", {pi_GH_mod_2}, 3, S},
      {"TCP/IP", {piTCP}, 4, T},
      {"", {}, 0, S},
      {"", {}, 0, S}}},
    {TModemModel::TDatasource_HRB, {}},
};

QStringList names(const QList<AvailablePort>& ports)
{
    QStringList out;
    for (const auto& p : ports) out << p.PortName;
    return out;
}

// A "Communication channels" node whose channels use the given ports.
class Channels {
public:
    // Appends a channel node that owns a record built for the port id passed through ord; the host
    // and TCP port are stored whatever the port type.
    TreeNode* add(TPortId port, const QString& host = {}, std::uint16_t tcpPort = 502)
    {
        auto rec = newChannelRecord(ord(port));
        rec->TCPHost = host;
        rec->TCPPort = tcpPort;
        auto node = std::make_unique<TreeNode>(TNodeType::ntCommChannel, "ch", 0);
        node->setOwnedData(std::move(rec));
        return root.appendChild(std::move(node));
    }
    TreeNode root{TNodeType::ntCommChannels, "Communication channels", 0};
};

}  // namespace

// Apart from the listed models, a model value of 9 gets an empty table.
TEST(PortTable, HoldsTheRowsOfEachModel)
{
    for (const auto& [model, rows] : kTables) {
        SCOPED_TRACE(static_cast<int>(model));
        const TPortsDescription& table = portTable(model);
        ASSERT_EQ(table.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(table[i].PortName, QString::fromLatin1(rows[i].name));
            EXPECT_EQ(table[i].PortIds, rows[i].ids);
            EXPECT_EQ(table[i].PortGroupId, rows[i].group);
            EXPECT_EQ(table[i].InterfaceType, rows[i].type);
        }
    }
    EXPECT_TRUE(portTable(static_cast<TModemModel>(9)).empty());
}

// getPortName finds the entry whose ids include the port, so piRS232 on PX1-ZEL gets the shared
// entry's name.
TEST(PortTable, LooksUpNamesAndEntriesByPortId)
{
    EXPECT_EQ(getPortName(TModemModel::TModem_PX1_ZEL, ord(piRS232)), "RS232/RS485");
    EXPECT_EQ(getPortName(TModemModel::TModem_KA50_ZEL, ord(piRS232)), "RS232");
    EXPECT_EQ(getPortName(TModemModel::TGH_R_ZEL, ord(pi_GH_mod_2)), "MOD-2");
    // Ports of no entry, no port at all, and a model without ports.
    EXPECT_EQ(getPortName(TModemModel::TGH_R_ZEL, ord(pi_GH_usb_1)), "?");
    EXPECT_EQ(getPortName(TModemModel::TModem_KA50_ZEL, kNoPortId), "?");
    EXPECT_EQ(getPortName(TModemModel::TNone, ord(piUSB4)), "?");
    EXPECT_EQ(getPortName(TModemModel::TDatasource_HRB, ord(piRS485)), "?");
    EXPECT_EQ(findPortDescriptionByPortId(TModemModel::TGH_R_ZEL, ord(pi_GH_usb_2)), nullptr);
}

// Captions are "Communication channel " followed by the port name; for TCP a "(host:port)" part
// follows. The host is trimmed, so " plc.local " with 502 gives "(plc.local:502)", and a host
// holding %1 is kept as typed.
TEST(PortTable, ChannelCaptionsTellTcpChannelsApartByTheirAddress)
{
    using P = TProtocol;
    struct Case {
        TModemModel model;
        TPortId port;
        P protocol;
        const char* host;
        std::uint16_t tcpPort;
        const char* caption;
    };
    const Case cases[] = {
        // Serial channels keep the port's name alone, whatever address they store.
        {TModemModel::TModem_KA50_ZEL, piRS485, P::protocolModbusRTUmaster, "plc", 502,
         "Communication channel RS485"},
        {TModemModel::TModem_PX2_ZEL, piRS232, P::protocolModbusRTUslave, "", 0,
         "Communication channel RS232/RS485"},
        // TCP/IP: the host it connects to and the port.
        {TModemModel::TModem_KA50_ZEL, piTCP, P::protocolModbusTCPmaster, " plc.local ", 502,
         "Communication channel TCP/IP (plc.local:502)"},
        {TModemModel::TGH_R_ZEL, piTCP, P::protocolSNMPManager, "10.0.0.9", 161,
         "Communication channel TCP/IP (10.0.0.9:161)"},
        {TModemModel::TModem_KA50_ZEL, piTCP, P::protocolModbusTCPmaster, "", 502,
         "Communication channel TCP/IP (:502)"},
        {TModemModel::TModem_KA50_ZEL, piTCP, P::protocolModbusTCPmaster, "%1", 502,
         "Communication channel TCP/IP (%1:502)"},
        // A listening channel does not use its stored host.
        {TModemModel::TModem_KA50_ZEL, piTCP, P::protocolModbusTCPslave, "old.host", 1502,
         "Communication channel TCP/IP (:1502)"},
        {TModemModel::TGH_R_ZEL, piTCP, P::protocolSNMPAgent, "old.host", 161,
         "Communication channel TCP/IP (:161)"},
        // A port the model does not have.
        {TModemModel::TDatasource_HRB, piTCP, P::protocolModbusTCPmaster, "plc", 502,
         "Communication channel ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto channel = newChannelRecord(ord(c.port));
        channel->protocol = c.protocol;
        channel->TCPHost = QString::fromLatin1(c.host);
        channel->TCPPort = c.tcpPort;
        EXPECT_EQ(channelCaption(c.model, *channel), c.caption);
        // For serial ports, the caption built from the record must equal the one built from the
        // port id alone.
        if (c.port != piTCP) {
            EXPECT_EQ(channelCaption(c.model, *channel), channelCaption(c.model, ord(c.port)));
        }
    }
}

// With the last argument false, usage is ignored and every entry that has port ids is offered,
// including the used RS485. The two empty TGH_R_ZEL rows are dropped. A model with no rows gives
// an empty list even when the root is null.
TEST(PortTable, OffersEveryEntryWithAPortWhenUsedPortsCount)
{
    Channels channels;
    channels.add(piRS485);
    EXPECT_EQ(names(getAvailablePortIds(TModemModel::TGH_R_ZEL, &channels.root, false)),
              (QStringList{"RS485-1", "RS485-2", "MOD-1", "MOD-2", "TCP/IP"}));
    const auto px1 = getAvailablePortIds(TModemModel::TModem_PX1_ZEL, &channels.root, false);
    ASSERT_EQ(px1.size(), 3);
    EXPECT_EQ(px1[0].PortId, piRS485);  // the first id of the shared serial entry
    EXPECT_TRUE(getAvailablePortIds(TModemModel::TDatasource_HRB, nullptr, true).isEmpty());
}

// Two TCP channels and one channel with no port are added: TCP/IP is still offered and the
// portless channel blocks nothing. Because piRS232 is used, the whole shared entry on PX1-ZEL is
// taken, while KA50-ZEL still offers its separate RS485.
TEST(PortTable, LeavesOutUsedSerialPortsButNeverTcp)
{
    Channels channels;
    TreeNode* rs232 = channels.add(piRS232);
    channels.add(piTCP, "10.0.0.1");
    channels.add(piTCP, "10.0.0.2");
    channels.add(static_cast<TPortId>(kNoPortId));

    // RS232 and RS485 share one serial port on PX1-ZEL.
    EXPECT_EQ(names(getAvailablePortIds(TModemModel::TModem_PX1_ZEL, &channels.root, true)),
              (QStringList{"USB4", "TCP/IP"}));
    EXPECT_EQ(names(getAvailablePortIds(TModemModel::TModem_KA50_ZEL, &channels.root, true)),
              (QStringList{"RS485", "USB4", "TCP/IP"}));
    // The channel being edited does not block its own port.
    EXPECT_EQ(names(getAvailablePortIds(TModemModel::TModem_PX1_ZEL, &channels.root, true, rs232)),
              (QStringList{"RS232/RS485", "USB4", "TCP/IP"}));

    // Once USB4 and RS485 are also used, only TCP/IP remains on KA50-ZEL, and
    // getFirstAvailablePort returns that entry; a model with no rows gives null.
    channels.add(piUSB4);
    channels.add(piRS485);
    EXPECT_EQ(names(getAvailablePortIds(TModemModel::TModem_KA50_ZEL, &channels.root, true)),
              (QStringList{"TCP/IP"}));
    const TPortDescription* first =
        getFirstAvailablePort(TModemModel::TModem_KA50_ZEL, &channels.root);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PortName, "TCP/IP");
    EXPECT_EQ(getFirstAvailablePort(TModemModel::TDatasource_HRB, &channels.root), nullptr);
}

// The result is an index into the given list, matched through the table entry, so both RS232 and
// RS485 find the shared entry at 0. With USB4 used, the free list is RS232/RS485 then TCP/IP, so
// USB4 gives -1 and TCP gives 1.
TEST(PortTable, FindsThePositionOfAPortInAnOfferedList)
{
    Channels channels;
    channels.add(piUSB4);
    const auto all = getAvailablePortIds(TModemModel::TModem_PX1_ZEL, &channels.root, false);
    const auto free = getAvailablePortIds(TModemModel::TModem_PX1_ZEL, &channels.root, true);
    const TModemModel px1 = TModemModel::TModem_PX1_ZEL;
    EXPECT_EQ(findPortIdInList(px1, all, ord(piRS232)), 0);  // found through its entry
    EXPECT_EQ(findPortIdInList(px1, all, ord(piRS485)), 0);
    EXPECT_EQ(findPortIdInList(px1, all, ord(piUSB4)), 1);
    EXPECT_EQ(findPortIdInList(px1, all, ord(piTCP)), 2);
    EXPECT_EQ(findPortIdInList(px1, free, ord(piUSB4)), -1);
    EXPECT_EQ(findPortIdInList(px1, free, ord(piTCP)), 1);
    EXPECT_EQ(findPortIdInList(px1, all, kNoPortId), -1);
    EXPECT_EQ(findPortIdInList(px1, {}, ord(piTCP)), -1);
}

// Lines follow channel order and point at each channel's record. TNone has only RS485 and TCP/IP
// rows, so pi_GH_usb_1 becomes "?", and TCP hosts are trimmed.
TEST(PortTable, DescribesTheExistingChannels)
{
    Channels channels;
    TreeNode* serial = channels.add(piRS485);
    channels.add(piTCP, "  plc.local ", 502);
    // A host typed with a placeholder in it is shown as typed.
    channels.add(piTCP, "%1host", 1502);
    channels.add(pi_GH_usb_1);

    const auto lines = getExistingChannelsInfo(TModemModel::TNone, &channels.root);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].text, "RS485");
    EXPECT_EQ(lines[0].channel, serial->dataAs<TCommChannelRec>());
    EXPECT_EQ(lines[1].text, "TCP/IP (plc.local:502)");
    EXPECT_EQ(lines[2].text, "TCP/IP (%1host:1502)");
    EXPECT_EQ(lines[3].text, "?");
    // A null root gives no lines.
    EXPECT_TRUE(getExistingChannelsInfo(TModemModel::TNone, nullptr).isEmpty());
}
