/*
 * Tests the rules behind remote-access settings: which web-server controls are enabled, how stored
 * connection codes map to choices, which recipient group is shown, and how forwarding choices are
 * built from the communication channels tree and matched to a stored port. The Channels helper
 * builds a root of channel nodes, each owning a record from newChannelRecord with a host and TCP
 * port. That root is passed to forwardingChoices or forwardingList for a modem model. Forwarding
 * tests compare the choice texts, the index of the shown entry, and whether that entry is marked
 * missing.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/CommRecords.h"
#include "model/IncomingCallsRules.h"
#include "model/Recipients.h"
#include "model/RecordDefaults.h"
#include "model/TreeNode.h"
#include "model/WebServerRules.h"

using namespace telmara;

namespace {

using enum TPortId;
using Connection = WebServerConnection;

TEST(WebServerEnabling, GprsGovernsTheEditorAndTheChoicesTheirOptions)
{
    // Per the rows, gprs alone decides the editor, use alone decides the connection-type choice,
    // and the event options need both use and ByEvents.
    struct Case {
        bool gprs, use;
        std::optional<Connection> connection;
        bool editor, type, options;
    };
    const Case cases[] = {
        {true, true, Connection::ByEvents, true, true, true},
        {true, true, Connection::Permanent, true, true, false},
        {true, true, std::nullopt, true, true, false},
        {true, false, Connection::ByEvents, true, false, false},
        // Stored as used, but no GPRS: the editor is off.
        {false, true, Connection::ByEvents, false, true, true},
    };
    for (const Case& c : cases) {
        // The flags go into the trace so a failure names its row.
        SCOPED_TRACE(::testing::Message() << c.gprs << c.use << c.connection.has_value());
        const WebServerEnabling on = webServerEnabling(c.gprs, c.use, c.connection);
        EXPECT_EQ(on.editor, c.editor);
        EXPECT_EQ(on.connectionType, c.type);
        EXPECT_EQ(on.eventOptions, c.options);
    }
}

TEST(WebServerConnectionCodes, OnlyZeroAndOneAreChoices)
{
    // Codes 0 and 1 are the two choices; any other byte, such as 2 or 255, gives nullopt, which
    // webServerEnabling treats as no ByEvents choice.
    EXPECT_EQ(webServerConnectionOf(0), Connection::Permanent);
    EXPECT_EQ(webServerConnectionOf(1), Connection::ByEvents);
    EXPECT_EQ(webServerConnectionOf(2), std::nullopt);
    EXPECT_EQ(webServerConnectionOf(255), std::nullopt);
}

TEST(ShownRecipientGroup, AMissingGroupShowsGroupZero)
{
    Recipients recipients;
    // Group 1 is shown as given although only 7 was appended, while 8 and the negative -1 fall
    // back to 0.
    recipients.AppendAbonentGroup(7, QStringLiteral("Operators"), {});
    EXPECT_EQ(shownRecipientGroup(recipients, 7), 7);
    EXPECT_EQ(shownRecipientGroup(recipients, 1), 1);
    EXPECT_EQ(shownRecipientGroup(recipients, 8), 0);
    EXPECT_EQ(shownRecipientGroup(recipients, -1), 0);
}

// Holds a channels root that the forwarding functions read; add appends one channel node with a
// fresh record for the port, the given host, and TCP port 502 unless another is passed.
class Channels {
public:
    void add(TPortId port, const QString& host = {}, std::uint16_t tcpPort = 502)
    {
        // ord gives the numeric port code, the same kind of value ForwardingPort stores.
        auto rec = newChannelRecord(ord(port));
        rec->TCPHost = host;
        rec->TCPPort = tcpPort;
        // The node owns its record through setOwnedData and the root owns the node, so the records
        // live as long as the Channels object.
        auto node = std::make_unique<TreeNode>(TNodeType::ntCommChannel, "ch", 0);
        node->setOwnedData(std::move(rec));
        root.appendChild(std::move(node));
    }
    QList<ForwardingChoice> choices() const
    {
        return forwardingChoices(TModemModel::TModem_KA50_ZEL, &root);
    }
    TreeNode root{TNodeType::ntCommChannels, "Communication channels", 0};
};

TEST(ForwardingChoices, ListTheChannelsWithTheirStoredPorts)
{
    Channels channels;
    // The host of a non-TCP channel is left out; a TCP host is trimmed and joined with its port,
    // both in the text and in the stored ForwardingPort info.
    channels.add(piRS485, QStringLiteral("ignored"));
    channels.add(piTCP, QStringLiteral(" plc.local "), 502);
    const auto choices = channels.choices();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].text, "RS485");
    EXPECT_EQ(choices[0].port, (ForwardingPort{ord(piRS485), {}}));
    EXPECT_EQ(choices[1].text, "TCP/IP (plc.local:502)");
    EXPECT_EQ(choices[1].port, (ForwardingPort{ord(piTCP), QStringLiteral("plc.local:502")}));
    // A null root yields no choices at all.
    EXPECT_TRUE(forwardingChoices(TModemModel::TModem_KA50_ZEL, nullptr).isEmpty());
}

// The text of the entry that shows the stored port.
QString shownFor(const Channels& channels, TPortId port, const char* info)
{
    // shown is an index into choices; QList::value returns an empty choice when the index is out
    // of range, so a bad index compares as empty text.
    const ForwardingList list = forwardingList(TModemModel::TModem_KA50_ZEL, &channels.root,
                                               {ord(port), QString::fromLatin1(info)});
    return list.choices.value(list.shown).text;
}

TEST(ForwardingList, FindsTheStoredChannel)
{
    Channels channels;
    channels.add(piRS485);
    channels.add(piTCP, QStringLiteral("a.local"), 502);
    channels.add(piTCP, QStringLiteral("b.local"), 503);
    channels.add(piUSB4);
    struct Case {
        TPortId port;
        const char* info;
        const char* shown;
    };
    // With two TCP channels, an address matching neither (b.local:502 differs from b.local:503 in
    // its port) or an empty address gives a missing entry. A port with one channel shows that
    // channel whatever address was stored.
    const Case cases[] = {
        // Two TCP/IP channels: the address decides.
        {piTCP, "b.local:503", "TCP/IP (b.local:503)"},
        {piTCP, "a.local:502", "TCP/IP (a.local:502)"},
        {piTCP, "b.local:502", "No channel: TCP/IP (b.local:502)"},
        {piTCP, "", "No channel: TCP/IP"},
        // One channel on the port: its address does not matter.
        {piUSB4, "stale:1", "USB4"},
        {piRS485, "", "RS485"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.port) << ' ' << c.info);
        EXPECT_EQ(shownFor(channels, c.port, c.info), c.shown);
    }
}

TEST(ForwardingList, ASingleTcpChannelIsShownWhateverItsAddress)
{
    Channels channels;
    channels.add(piRS485);
    channels.add(piTCP, QStringLiteral("new.local"), 502);
    EXPECT_EQ(shownFor(channels, piTCP, "old:1"), "TCP/IP (new.local:502)");
}

TEST(ForwardingList, AStoredPortNoChannelHasIsListedAsMissingNotAsAnotherChannel)
{
    Channels channels;
    channels.add(piRS485);
    channels.add(piTCP, QStringLiteral("a.local"), 502);
    channels.add(piTCP, QStringLiteral("b.local"), 503);
    struct Case {
        TModemModel model;
        std::uint8_t portId;
        const char* info;
        QStringList texts;
        int shown;
        bool missing;
    };
    // A missing entry is put in front of the three channels, which is why every missing row
    // expects shown index 0.
    const QStringList listed{"RS485", "TCP/IP (a.local:502)", "TCP/IP (b.local:503)"};
    const auto missing = [&listed](const char* text) { return QStringList{text} + listed; };
    // For PX2 the first channel reads RS232/RS485, and a stored RS232 port finds it instead of a
    // missing entry.
    QStringList px2 = listed;
    px2[0] = QStringLiteral("RS232/RS485");
    const TModemModel ka50 = TModemModel::TModem_KA50_ZEL;
    // Port code 200 has no name, so its missing entry shows a question mark.
    const Case cases[] = {
        {ka50, ord(piTCP), "b.local:503", listed, 2, false},
        {ka50, ord(piRS485), "stale:1", listed, 0, false},
        {ka50, ord(piRS232), "", missing("No channel: RS232"), 0, true},
        {ka50, ord(piTCP), "c.local:1", missing("No channel: TCP/IP (c.local:1)"), 0, true},
        {ka50, 200, "", missing("No channel: ?"), 0, true},
        // One connector for RS232 and RS485: the channel on it has the stored port.
        {TModemModel::TModem_PX2_ZEL, ord(piRS232), "", px2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.portId) << ' ' << c.info);
        const ForwardingPort stored{c.portId, QString::fromLatin1(c.info)};
        const ForwardingList list = forwardingList(c.model, &channels.root, stored);
        QStringList texts;
        for (const ForwardingChoice& choice : list.choices) texts << choice.text;
        EXPECT_EQ(texts, c.texts);
        ASSERT_EQ(list.shown, c.shown);
        const ForwardingChoice& shown = list.choices[list.shown];
        EXPECT_EQ(shown.missing, c.missing);
        // Choosing the missing entry keeps what is stored.
        if (shown.missing) {
            // The missing entry carries the stored port and info unchanged, so saving without a
            // new choice keeps what was stored.
            EXPECT_EQ(shown.port, stored);
        }
    }

    Channels none;
    // With no channels the list still holds one entry, the missing one, and shows it.
    const ForwardingList empty =
        forwardingList(TModemModel::TModem_KA50_ZEL, &none.root, {ord(piRS485), {}});
    ASSERT_EQ(empty.choices.size(), 1);
    EXPECT_TRUE(empty.choices[0].missing);
    EXPECT_EQ(empty.shown, 0);
}

}  // namespace
