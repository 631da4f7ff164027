/*
 * Tests the incoming-calls editor panel, whose channel combo lists the configuration's comm
 * channels and picks the entry that matches the stored portId and, for TCP/IP, portAdditionalInfo.
 * A stored port that no channel matches gets an extra "No channel:" entry. The fixture puts the
 * panel over the configuration's incoming-calls node, adds recipient group 5 and any TCP channels
 * a test asks for, and shows the record with UpdateDisplayData. Tests then drive widgets by object
 * name and check the record, host.changes and, in one test, a saved and reopened configuration.
 */
#include <QComboBox>
#include <QPlainTextEdit>

#include "ModbusTagFixture.h"
#include "PersonInput.h"
#include "model/CommRecords.h"
#include "model/QtPrinters.h"
#include "model/Recipients.h"
#include "model/TreeAdd.h"
#include "ui/editors/remote/TfrmIncomingCalls.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"

namespace telmara {
namespace {

class IncomingCallsPanel : public test::ModbusTagFixture {
protected:
    IncomingCallsPanel()
    {
        // Group 5 gets a caption so a test can find it by its data (findData(5)) and, after
        // reopening, check it by name.
        host.config.recipients().AppendAbonentGroup(5, QStringLiteral("Dispatch"), {});
        rec().portId = ord(TPortId::piRS485);  // the channel every configuration starts with
        // The panel is sized and shown so that widths and visibility are real, which the
        // combo-width check relies on.
        panel.resize(800, 600);
        panel.show();
    }

    // Writing through rec() changes the record behind the panel's back, so no entry lands in
    // host.changes; show() then displays it.
    TIncomingCalls& rec() { return *node->dataAs<TIncomingCalls>(); }
    template <typename T>
    T* w(const char* name)
    {
        // A missing widget fails the test and reports its object name.
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TreeNode* tcpChannel(const QString& host_, std::uint16_t port)
    {
        TreeNode* channel = addChannel(host.config);
        auto* ch = channel->dataAs<TCommChannelRec>();
        ch->PortId = ord(TPortId::piTCP);
        ch->TCPHost = host_;
        ch->TCPPort = port;
        return channel;
    }
    QStringList channelItems()
    {
        QStringList items;
        auto* combo = w<QComboBox>("cbChannel");
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
    QString shownChannel() { return w<QComboBox>("cbChannel")->currentText(); }
    // setCurrentIndex alone does not emit activated; emitting it here makes the choice look like a
    // user's, which is what the panel reacts to.
    void chooseChannel(int index)
    {
        auto* combo = w<QComboBox>("cbChannel");
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    void show() { panel.UpdateDisplayData(node); }

    // node is declared before panel, so it is set by the time the panel is built.
    TreeNode* node = host.config.fIncomingCallsSettings;
    TfrmIncomingCalls panel{host};
};

TEST_F(IncomingCallsPanel, EditedControlsSurviveSavingAndReopening)
{
    // The host's surrounding spaces do not appear in the item: it is listed as "TCP/IP
    // (a.local:502)".
    tcpChannel(QStringLiteral(" a.local "), 502);
    tcpChannel(QStringLiteral("b.local"), 503);
    show();
    ASSERT_EQ(channelItems(),
              QStringList({"RS485", "TCP/IP (a.local:502)", "TCP/IP (b.local:503)"}));
    auto* group = w<RecipientGroupCombo>("cbCsdGroup");
    // findData(5) gives the index of "Dispatch" in the group combo.
    const int dispatch = group->findData(5);
    group->setCurrentIndex(dispatch);
    Q_EMIT group->activated(dispatch);
    auto* delay = w<Int64SpinBox>("edtDelay");
    delay->setValue(299);
    // 299 plus five steps would be 304, but the value stops at 300, and 300 is what is stored.
    delay->stepBy(5);  // the range ends at 300
    auto* timeout = w<Int64SpinBox>("edtTimeout");
    timeout->setValue(2000);
    // 2000 plus one step of 100 gives the stored 2100.
    timeout->stepBy(1);  // in steps of 100
    // Index 2 is the b.local:503 entry, stored as piTCP with "b.local:503".
    chooseChannel(2);
    w<QPlainTextEdit>("edtVoiceCommand")->setPlainText(QStringLiteral("run Pump\nsend [sys.t]"));
    for (TreeNode* changed : host.changes) EXPECT_EQ(changed, node);

    const auto config = reopened();
    const auto& calls = *config->fIncomingCallsSettings->dataAs<TIncomingCalls>();
    EXPECT_EQ(config->recipients().GetGroupName(calls.CSDAbonentsGroup), "Dispatch");
    EXPECT_EQ(calls.RequestdelayWhenCSD, 300);
    EXPECT_EQ(calls.ComTimeout, 2100);
    EXPECT_EQ(calls.portId, ord(TPortId::piTCP));
    EXPECT_EQ(calls.portAdditionalInfo, "b.local:503");
    // The editor's line feed is stored as CR LF, and it is shown again as a bare line feed.
    EXPECT_EQ(calls.VoiceCommand, "run Pump\r\nsend [sys.t]");

    // Shown again, the same channel of the two TCP/IP ones.
    show();
    EXPECT_EQ(shownChannel(), "TCP/IP (b.local:503)");
    EXPECT_EQ(w<QPlainTextEdit>("edtVoiceCommand")->toPlainText(), "run Pump\nsend [sys.t]");
}

TEST_F(IncomingCallsPanel, TheStoredChannelIsFoundByPortAndForTcpByAddress)
{
    tcpChannel(QStringLiteral("a.local"), 502);
    tcpChannel(QStringLiteral("b.local"), 503);
    const struct {
        std::uint8_t portId;
        const char* info;
        const char* shown;
    } cases[] = {
        {ord(TPortId::piTCP), "a.local:502", "TCP/IP (a.local:502)"},
        {ord(TPortId::piTCP), "b.local:503", "TCP/IP (b.local:503)"},
        {ord(TPortId::piTCP), "c.local:1", "No channel: TCP/IP (c.local:1)"},  // none matches
        {ord(TPortId::piRS485), "c.local:1", "RS485"},  // one RS485 channel: info ignored
    };
    // Each case writes the record directly and shows it; showing must leave portAdditionalInfo as
    // it was and report no change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        rec().portId = c.portId;
        rec().portAdditionalInfo = QString::fromLatin1(c.info);
        show();
        EXPECT_EQ(shownChannel(), c.shown);
        EXPECT_EQ(rec().portAdditionalInfo, c.info);
    }
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(IncomingCallsPanel, TheListIsRebuiltWhenItOpens)
{
    show();
    ASSERT_EQ(channelItems(), QStringList({"RS485"}));
    tcpChannel(QStringLiteral("late.local"), 502);
    auto* combo = w<QComboBox>("cbChannel");
    // Opening the popup rebuilds the list from the current channels, so the channel added after
    // show() appears, and the selection stays on RS485.
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(channelItems(), QStringList({"RS485", "TCP/IP (late.local:502)"}));
    EXPECT_EQ(shownChannel(), "RS485");
    chooseChannel(1);
    EXPECT_EQ(rec().portId, ord(TPortId::piTCP));
    EXPECT_EQ(rec().portAdditionalInfo, "late.local:502");
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({node}));
}

TEST_F(IncomingCallsPanel, WithoutChannelsTheStoredPortIsShownMissingAndStays)
{
    TreeNode* channels = host.config.fCommChannels;
    ASSERT_EQ(channels->childCount(), 1);
    // The only channel is removed, so the list holds nothing but the stored port, marked missing.
    channels->takeChild(0);
    show();
    EXPECT_EQ(channelItems(), QStringList({"No channel: RS485"}));
    EXPECT_EQ(w<QComboBox>("cbChannel")->currentIndex(), 0);
    // An edit to another field stores itself and leaves the stored port as RS485.
    w<QPlainTextEdit>("edtVoiceCommand")->setPlainText(QStringLiteral("run"));
    EXPECT_EQ(rec().VoiceCommand, "run");
    EXPECT_EQ(rec().portId, ord(TPortId::piRS485));
}

TEST_F(IncomingCallsPanel, AStoredPortNoChannelHasIsMarkedUntilTheUserChoosesAChannel)
{
    tcpChannel(QStringLiteral("a.local"), 502);
    tcpChannel(QStringLiteral("b.local"), 503);
    rec().portId = ord(TPortId::piTCP);
    rec().portAdditionalInfo = QStringLiteral("gone.local:502");
    show();
    const QStringList channels{"RS485", "TCP/IP (a.local:502)", "TCP/IP (b.local:503)"};
    // The missing entry goes first, ahead of the real channels.
    EXPECT_EQ(channelItems(), QStringList{"No channel: TCP/IP (gone.local:502)"} + channels);
    EXPECT_EQ(shownChannel(), "No channel: TCP/IP (gone.local:502)");
    auto* combo = w<QComboBox>("cbChannel");
    EXPECT_GE(combo->width(), combo->fontMetrics().horizontalAdvance(shownChannel()));
    EXPECT_TRUE(host.changes.empty());

    // The user steps down to the next entry with the keyboard.
    combo->setFocus();
    // Down moves from index 0 to RS485 at index 1, which stores RS485 with empty info and reports
    // one change.
    test::pressKey(combo, Qt::Key_Down);
    EXPECT_EQ(rec().portId, ord(TPortId::piRS485));
    EXPECT_EQ(rec().portAdditionalInfo, "");
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({node}));
    // Once the stored port matches a channel, the marked entry is no longer listed.
    show();
    EXPECT_EQ(channelItems(), channels);
    EXPECT_EQ(shownChannel(), "RS485");
}

TEST_F(IncomingCallsPanel, ShowingStoresNothingAndOddValuesSurviveOtherEdits)
{
    tcpChannel(QStringLiteral("a.local"), 502);
    rec().RequestdelayWhenCSD = 1000;
    rec().ComTimeout = 50;
    rec().portId = ord(TPortId::piUSB4);  // no channel on it, and no such port on the model
    rec().VoiceCommand = QStringLiteral("a\r\nb");
    const QByteArray before = savedBytes();
    show();
    // piUSB4 has no name here, so the marked entry reads "No channel: ?".
    EXPECT_EQ(shownChannel(), "No channel: ?");
    // Refilling the groups, showing no node and showing again must store nothing; the saved bytes
    // match those taken before.
    panel.FillAbonentGroupsList();
    panel.UpdateDisplayData(nullptr);
    show();
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes(), before);

    // A group id no group has (saving would reset it): group 0 is shown, nothing is stored.
    rec().CSDAbonentsGroup = 9;
    show();
    EXPECT_EQ(w<RecipientGroupCombo>("cbCsdGroup")->groupId(-1), 0);
    EXPECT_TRUE(host.changes.empty());

    auto* delay = w<Int64SpinBox>("edtDelay");
    delay->setValue(10);
    // 10 plus one step gives 11; only the delay changes, and the other odd values stay as they
    // were.
    delay->stepBy(1);
    EXPECT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(rec().RequestdelayWhenCSD, 11);
    EXPECT_EQ(rec().CSDAbonentsGroup, 9);
    EXPECT_EQ(rec().ComTimeout, 50);
    EXPECT_EQ(rec().portId, ord(TPortId::piUSB4));
    EXPECT_EQ(rec().VoiceCommand, "a\r\nb");
}

}  // namespace
}  // namespace telmara
