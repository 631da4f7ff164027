/*
 * Drives the message, email and Telegram system-settings panels through their named child widgets.
 * It checks what each edit writes into the host configuration's system settings, which settings
 * pages are reported to the host as changed, and what survives saving and reopening. Each test
 * loads a panel with UpdateDisplayData on its page node, edits widgets the way a user would, then
 * inspects settings(), host.changes and reopened(). The priority tests store the ways as numbers:
 * the list and triples below show 4 as Telegram, 1 as Sms and 2 as Email, kept top-down in
 * SendWayPriority1..3.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <array>

#include "ModbusTagFixture.h"
#include "model/QtPrinters.h"
#include "model/SettingsRecords.h"
#include "ui/editors/system/TfrmSystemSettingsEmail.h"
#include "ui/editors/system/TfrmSystemSettingsMessages.h"
#include "ui/editors/system/TfrmSystemSettingsTelegram.h"

namespace telmara {
namespace {

// Looks a child up by object name. A missing widget records a non-fatal failure that names it, and
// the caller gets null.
template <typename T>
T* w(QWidget& panel, const char* name)
{
    T* found = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// QLineEdit::setText does not emit textEdited, which Qt sends only for user edits, so the signal
// is emitted by hand to reach slots that store typed text.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Collects item texts in row order, so a whole list is compared in one expectation.
QStringList listed(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// The three panels are members built on the base fixture's host, which is constructed first
// because base subobjects precede members. settings() is the configuration object the panels edit.
class MessageSettingsPanels : public test::ModbusTagFixture {
protected:
    TSystemSettings& settings() { return *host.config.systemSettings(); }
    // Children of the system settings node: these tests use 1 for messages, 2 for email and 3 for
    // Telegram. host.changes records these node pointers.
    TreeNode* page(int index) { return host.config.fSystemSettings->child(index); }
    void setPriorities(std::uint8_t p1, std::uint8_t p2, std::uint8_t p3)
    {
        settings().SendWayPriority1 = p1;
        settings().SendWayPriority2 = p2;
        settings().SendWayPriority3 = p3;
    }
    void expectPriorities(std::uint8_t p1, std::uint8_t p2, std::uint8_t p3)
    {
        EXPECT_EQ(settings().SendWayPriority1, p1);
        EXPECT_EQ(settings().SendWayPriority2, p2);
        EXPECT_EQ(settings().SendWayPriority3, p3);
    }
    // The Up and Down buttons act on the current row, so the row is selected before the click.
    void move(int row, bool down)
    {
        w<QListWidget>(messages, "lstPriorities")->setCurrentRow(row);
        w<QToolButton>(messages, down ? "btnDown" : "btnUp")->click();
    }

    TfrmSystemSettingsMessages messages{host};
    TfrmSystemSettingsEmail email{host};
    TfrmSystemSettingsTelegram telegram{host};
};

TEST_F(MessageSettingsPanels, PrioritiesMoveInsideTheListAndAreStoredTopDown)
{
    settings().SendMessagesBehaviour = TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority;
    // The fixture's starting triple lists as Telegram, Sms, Email, which is the 4, 1, 2 order the
    // reset button restores.
    messages.UpdateDisplayData(page(1));
    auto* list = w<QListWidget>(messages, "lstPriorities");
    EXPECT_EQ(listed(list), QStringList({"Telegram", "Sms", "Email"}));
    EXPECT_TRUE(w<QGroupBox>(messages, "grpPriorities")->isEnabled());

    // Moving row 2 up swaps Email above Sms and the selection follows it to row 1. The stored
    // triple becomes 4, 2, 1: Telegram, Email, Sms.
    move(2, false);
    EXPECT_EQ(listed(list), QStringList({"Telegram", "Email", "Sms"}));
    EXPECT_EQ(list->currentRow(), 1);
    expectPriorities(4, 2, 1);
    move(2, true);   // nothing below the last one
    move(0, false);  // nothing above the first one
    expectPriorities(4, 2, 1);
    // Only the one real move reports a change; the two boundary clicks add nothing.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({page(1)}));

    messages.UpdateDisplayData(page(1));
    // The last move selected row 0, and reloading the same page keeps that row current.
    EXPECT_EQ(list->currentRow(), 0);  // the selected position stays selected

    const auto config = reopened();
    const TSystemSettings& saved = *config->systemSettings();
    EXPECT_EQ(saved.SendWayPriority1, 4);
    EXPECT_EQ(saved.SendWayPriority2, 2);
    EXPECT_EQ(saved.SendWayPriority3, 1);
}

// A stored triple holding 0 lists two ways; moves stay inside those two and never store.
TEST_F(MessageSettingsPanels, ATripleHoldingZeroListsTwoWaysAndIsKept)
{
    settings().SendMessagesBehaviour = TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority;
    // A 0 in the middle slot lists only the other two ways.
    setPriorities(4, 0, 2);
    messages.UpdateDisplayData(page(1));
    auto* list = w<QListWidget>(messages, "lstPriorities");
    EXPECT_EQ(listed(list), QStringList({"Telegram", "Email"}));

    // Row 1 is the last row here, so Down does nothing. Row 0 moving down swaps the two ways on
    // screen only.
    move(1, true);
    EXPECT_EQ(listed(list), QStringList({"Telegram", "Email"}));
    move(0, true);
    EXPECT_EQ(listed(list), QStringList({"Email", "Telegram"}));
    move(1, false);
    EXPECT_EQ(listed(list), QStringList({"Telegram", "Email"}));
    expectPriorities(4, 0, 2);
    EXPECT_TRUE(host.changes.empty());

    // A duplicated value lists its way twice; the list follows the triple entry by entry.
    setPriorities(1, 1, 2);
    messages.UpdateDisplayData(page(1));
    EXPECT_EQ(listed(list), QStringList({"Sms", "Sms", "Email"}));
}

TEST_F(MessageSettingsPanels, ADamagedTripleCanBeResetToTheDefaultOrder)
{
    settings().SendMessagesBehaviour = TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority;
    // isVisible is true only for a shown widget, so the panel must be shown before the notice and
    // button can be checked.
    messages.show();
    auto* reset = w<QPushButton>(messages, "btnDefaultPriorities");
    auto* notice = w<QLabel>(messages, "lblDamagedPriorities");
    auto* list = w<QListWidget>(messages, "lstPriorities");
    // Three damaged triples: a duplicate, one holding 0, and one whose values are none of 1, 2 and
    // 4.
    for (const auto& [p1, p2, p3] : {std::array<std::uint8_t, 3>{1, 1, 2}, {4, 0, 2}, {9, 9, 9}}) {
        SCOPED_TRACE(::testing::Message() << int(p1) << int(p2) << int(p3));
        // Cleared on each pass, so the checks cover only this triple.
        host.changes.clear();
        setPriorities(p1, p2, p3);
        messages.UpdateDisplayData(page(1));
        EXPECT_TRUE(reset->isVisible());
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(host.changes.empty()) << "showing a damaged triple stores nothing";
        // Reset stores 4, 1, 2, reports page 1 once, and hides both the notice and the button.
        reset->click();
        expectPriorities(4, 1, 2);
        EXPECT_EQ(listed(list), QStringList({"Telegram", "Sms", "Email"}));
        EXPECT_EQ(host.changes, std::vector<TreeNode*>{page(1)});
        EXPECT_FALSE(reset->isVisible());
        EXPECT_FALSE(notice->isVisible());
    }
    setPriorities(2, 4, 1);  // any order of the three ways is sound
    messages.UpdateDisplayData(page(1));
    EXPECT_FALSE(reset->isVisible());
}

TEST_F(MessageSettingsPanels, ThePriorityGroupServesOnlyTheHighestPriorityWay)
{
    // The value 7 matches neither radio button, so neither is checked and the priority group stays
    // disabled.
    settings().SendMessagesBehaviour = static_cast<TSendMessagesBehaviour>(7);
    messages.UpdateDisplayData(page(1));
    auto* group = w<QGroupBox>(messages, "grpPriorities");
    auto* allWays = w<QRadioButton>(messages, "rbBehaviour0");
    auto* oneWay = w<QRadioButton>(messages, "rbBehaviour1");
    EXPECT_FALSE(allWays->isChecked() || oneWay->isChecked());
    EXPECT_FALSE(group->isEnabled());
    // A stored behaviour is written only by a radio click. Other edits leave an unknown code in
    // place.
    w<QCheckBox>(messages, "chkTransliterate")->click();  // an unrelated edit keeps the code
    EXPECT_EQ(ord(settings().SendMessagesBehaviour), 7);

    oneWay->click();
    EXPECT_EQ(settings().SendMessagesBehaviour,
              TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority);
    EXPECT_TRUE(group->isEnabled());
    allWays->click();
    EXPECT_EQ(settings().SendMessagesBehaviour, TSendMessagesBehaviour::smbSendWithAllWays);
    EXPECT_FALSE(group->isEnabled());
    // The list keeps its order while the group is disabled.
    EXPECT_EQ(listed(w<QListWidget>(messages, "lstPriorities")),
              QStringList({"Telegram", "Sms", "Email"}));
}

TEST_F(MessageSettingsPanels, MessageOptionsAreStoredAndThePrefixGreysWithoutClearing)
{
    settings().UseMessagesPrefix = true;
    // The spin shows 300 at most. The stored 900 is kept through unrelated edits and is replaced
    // only when the spin itself is edited, to 12 here.
    settings().MessageSendDelay = 900;  // above the spin's range
    messages.UpdateDisplayData(page(1));
    auto* prefix = w<QLineEdit>(messages, "edtPrefix");
    auto* common = w<QCheckBox>(messages, "chkCommonPrefix");
    EXPECT_EQ(w<QSpinBox>(messages, "edtSendDelay")->value(), 300);
    type(prefix, QStringLiteral("[%DEVICENAME%] plant:"));
    w<QCheckBox>(messages, "chkNoSmsAtStart")->click();
    EXPECT_EQ(settings().MessageSendDelay, 900);

    // Unchecking greys the prefix field and the common-prefix box but keeps their text and check
    // state, and both are saved.
    w<QCheckBox>(messages, "chkUsePrefix")->click();
    EXPECT_FALSE(prefix->isEnabled());
    EXPECT_FALSE(common->isEnabled());
    EXPECT_EQ(prefix->text(), "[%DEVICENAME%] plant:");
    EXPECT_TRUE(common->isChecked());
    w<QSpinBox>(messages, "edtSendDelay")->setValue(12);

    const auto config = reopened();
    const TSystemSettings& saved = *config->systemSettings();
    EXPECT_FALSE(saved.UseMessagesPrefix);
    EXPECT_EQ(saved.MessagesPrefix, "[%DEVICENAME%] plant:");
    EXPECT_TRUE(saved.UseCommonPrefix);
    EXPECT_TRUE(saved.DoNotSendSmsAtStart);
    EXPECT_EQ(saved.MessageSendDelay, 12);
}

TEST_F(MessageSettingsPanels, MailSettingsAreStoredAndReceivingFollowsItsBox)
{
    // The receive host and protocol are disabled until the receive box is checked.
    email.UpdateDisplayData(page(2));
    auto* password = w<QLineEdit>(email, "edtPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    auto* receiveHost = w<QLineEdit>(email, "edtReceiveHost");
    auto* protocol = w<QComboBox>(email, "cbReceiveProtocol");
    EXPECT_FALSE(receiveHost->isEnabled());
    EXPECT_FALSE(protocol->isEnabled());

    type(w<QLineEdit>(email, "edtSendHost"), QStringLiteral("smtp.example.net"));
    w<QSpinBox>(email, "edtSendPort")->setValue(465);
    w<QCheckBox>(email, "chkSendSsl")->click();
    type(w<QLineEdit>(email, "edtUser"), QStringLiteral("plant"));
    type(password, QStringLiteral("m@il"));
    w<QCheckBox>(email, "chkReceive")->click();
    EXPECT_TRUE(receiveHost->isEnabled());
    EXPECT_TRUE(protocol->isEnabled());
    type(receiveHost, QStringLiteral("imap.example.net"));
    w<QSpinBox>(email, "edtReceivePort")->setValue(993);
    w<QCheckBox>(email, "chkReceiveSsl")->click();

    // setCurrentIndex does not emit activated, which Qt sends only for user picks, so it is
    // emitted by hand. Picking IMAP stores ReceiveEmailSmtp as true and POP3 stores it as false.
    protocol->setCurrentIndex(protocol->findText(QStringLiteral("IMAP")));
    Q_EMIT protocol->activated(protocol->currentIndex());
    EXPECT_TRUE(settings().ReceiveEmailSmtp);
    protocol->setCurrentIndex(protocol->findText(QStringLiteral("POP3")));
    Q_EMIT protocol->activated(protocol->currentIndex());
    EXPECT_FALSE(settings().ReceiveEmailSmtp);
    protocol->setCurrentIndex(protocol->findText(QStringLiteral("IMAP")));
    Q_EMIT protocol->activated(protocol->currentIndex());
    // Twelve change reports: nine field edits plus three protocol picks, one report each.
    EXPECT_EQ(host.changes.size(), 12u);

    const auto config = reopened();
    const TSystemSettings& saved = *config->systemSettings();
    EXPECT_EQ(saved.SendEmailHost, "smtp.example.net");
    EXPECT_EQ(saved.SendEmailPort, 465);
    EXPECT_TRUE(saved.SendEmailSSL);
    EXPECT_EQ(saved.EmailUser, "plant");
    EXPECT_EQ(saved.EmailPassword, "m@il");
    EXPECT_TRUE(saved.ReceiveEmail);
    EXPECT_EQ(saved.ReceiveEmailHost, "imap.example.net");
    EXPECT_EQ(saved.ReceiveEmailPort, 993);
    EXPECT_TRUE(saved.ReceiveEmailSSL);
    EXPECT_TRUE(saved.ReceiveEmailSmtp);
}

TEST_F(MessageSettingsPanels, TheBotKeyIsMaskedAndStored)
{
    telegram.UpdateDisplayData(page(3));
    auto* key = w<QLineEdit>(telegram, "edtBotKey");
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    type(key, QStringLiteral("123:abc"));
    w<QCheckBox>(telegram, "chkReceive")->click();
    // Two edits give two change reports, both for page 3.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(2, page(3)));

    const auto config = reopened();
    EXPECT_EQ(config->systemSettings()->TelegramBotAPIKey, "123:abc");
    EXPECT_TRUE(config->systemSettings()->TelegramBotReceive);
}

}  // namespace
}  // namespace telmara
