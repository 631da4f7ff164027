/*
 * Tests the modal SNMP dialogs: security settings with communities and USM users, the trap host
 * list with its add and edit sub-dialog, trap reception settings, and the communication
 * lost/restored reaction. Each test queues a callback with ModalDriver::onNextModal, which
 * operates the dialog by object name while it runs modally. The edit function then returns true
 * for OK and false for Cancel, and the test compares the record with what it expects. Message
 * boxes raised inside are answered in advance with answerMessageBox, and their texts are gathered
 * in driver.texts(); several tests end by checking that driver.unexpected() is empty. Port, way,
 * delay and similar values that the controls cannot show come back unchanged unless the user edits
 * them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "ModalDriver.h"
#include "PersonInput.h"
#include "model/SnmpDialogRules.h"
#include "ui/dialogs/snmp/SnmpDialogs.h"
#include "ui/editors/shared/RecipientGroupCombo.h"

namespace telmara {
namespace {

// EXPECT rather than ASSERT because the helper returns a value; the name streamed into the failure
// shows which widget was missing.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void click(QWidget* dialog, const char* button)
{
    child<QPushButton>(dialog, button)->click();
}

// Both passwords get the same text; "alicepass" (9 characters) and "bobpassword" (11) clear the
// 8-character minimum that OK enforces, so the fixture users pass unless a test shortens one.
TUsmUser usmUser(const char* name, const char* password, bool read = false)
{
    TUsmUser u;
    u.userName = QString::fromLatin1(name);
    u.authProtocol = 2;
    u.authPassword = QString::fromLatin1(password);
    u.privProtocol = 3;
    u.privPassword = QString::fromLatin1(password);
    u.read = read;
    return u;
}

class SnmpDialogs : public ::testing::Test {
protected:
    SnmpDialogs()
    {
        security.readCommunity = QStringLiteral("public");
        security.writeCommunity = QStringLiteral("private");
        security.trapCommunity = QStringLiteral("traps");
        // Alice is the only reading user, and neither user sends traps.
        security.USM = {usmUser("alice", "alicepass", true), usmUser("bob", "bobpassword")};
    }

    TSnmpSecuritySettings security;
    test::ModalDriver driver;
};

TEST_F(SnmpDialogs, SecurityCancelLeavesTheRecordAndOkWritesCommunitiesAndUsers)
{
    // Copy to prove that Cancel leaves every field as it was, even after a user was added and a
    // community changed.
    const TSnmpSecuritySettings before = security;
    driver.onNextModal([](QWidget* d) {
        click(d, "btnNewUser");
        child<QLineEdit>(d, "edtUserName")->setText(QStringLiteral("carol"));
        child<QLineEdit>(d, "edtReadCommunity")->setText(QStringLiteral("changed"));
        click(d, "cancelButton");
    });
    // The two flags open the community part and the user part; here both are open.
    EXPECT_FALSE(editSnmpSecurity(nullptr, security, true, true, SnmpScenario::Agent));
    EXPECT_EQ(security, before);

    driver.onNextModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Security settings for SNMP agent");
        auto* list = child<QListWidget>(d, "lstUsers");
        EXPECT_EQ(list->currentRow(), 0) << "the first user is shown";
        EXPECT_EQ(child<QLineEdit>(d, "edtUserName")->text(), "alice");
        // Both password fields are masked.
        for (const char* secret : {"edtAuthPassword", "edtPrivacyPassword"})
            EXPECT_EQ(child<QLineEdit>(d, secret)->echoMode(), QLineEdit::Password) << secret;
        click(d, "btnNewUser");
        // The new user becomes row 2, after alice and bob, with MD5 and DES preselected; MD5 is
        // saved as authProtocol 1.
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(child<QComboBox>(d, "cmbAuthProtocol")->currentText(), "MD5");
        EXPECT_EQ(child<QComboBox>(d, "cmbPrivacyProtocol")->currentText(), "DES");
        // The name is trimmed, and the list row follows the field as it changes.
        child<QLineEdit>(d, "edtUserName")->setText(QStringLiteral("  carol "));
        EXPECT_EQ(list->item(2)->text(), "carol");
        child<QLineEdit>(d, "edtAuthPassword")->setText(QStringLiteral("carolpass"));
        child<QLineEdit>(d, "edtPrivacyPassword")->setText(QStringLiteral("carolpriv"));
        // Privacy combo index 5 is saved as privProtocol 5.
        child<QComboBox>(d, "cmbPrivacyProtocol")->setCurrentIndex(5);
        child<QLineEdit>(d, "edtTrapCommunity")->setText(QStringLiteral("sent"));
        // Deleting row 1 removes bob, so carol ends up at index 1 and alice stays as she was.
        list->setCurrentRow(1);
        click(d, "btnDeleteUser");
        click(d, "okButton");
    });
    EXPECT_TRUE(editSnmpSecurity(nullptr, security, true, true, SnmpScenario::Agent));
    ASSERT_EQ(security.USM.size(), 2u);
    EXPECT_EQ(security.USM[0], before.USM[0]);
    TUsmUser carol;
    carol.userName = QStringLiteral("carol");
    carol.authProtocol = 1;
    carol.authPassword = QStringLiteral("carolpass");
    carol.privProtocol = 5;
    carol.privPassword = QStringLiteral("carolpriv");
    EXPECT_EQ(security.USM[1], carol);
    EXPECT_EQ(security.readCommunity, "public");
    EXPECT_EQ(security.trapCommunity, "sent");
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

TEST_F(SnmpDialogs, SecurityOkRefusesAShortPasswordAndSelectsItsUser)
{
    // "short" has 5 characters, below the 8 required, and bob's authentication is turned off.
    security.USM[1].privPassword = QStringLiteral("short");
    security.USM[1].authProtocol = 0;
    driver.onNextModal([this](QWidget* d) {
        driver.answerMessageBox(QMessageBox::Ok);
        // OK is refused with a warning, the dialog stays open and the offending user is selected.
        click(d, "okButton");
        ASSERT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(child<QListWidget>(d, "lstUsers")->currentRow(), 1);
        EXPECT_EQ(child<QLineEdit>(d, "edtPrivacyPassword")->text(), "short");
        // A user with no authentication still needs both passwords.
        child<QLineEdit>(d, "edtPrivacyPassword")->setText(QStringLiteral("longenough"));
        click(d, "okButton");
    });
    EXPECT_TRUE(editSnmpSecurity(nullptr, security, true, true, SnmpScenario::Manager));
    EXPECT_EQ(driver.texts(), QStringList{"User passwords must be at least 8 characters long."});
    EXPECT_EQ(security.USM[1].privPassword, "longenough");
    // Fixing the password is enough: authProtocol 0 is kept.
    EXPECT_EQ(security.USM[1].authProtocol, 0);
}

TEST_F(SnmpDialogs, SecurityOkRefusesAnEmptyOrRepeatedUserName)
{
    driver.onNextModal([this](QWidget* d) {
        auto* list = child<QListWidget>(d, "lstUsers");
        auto* name = child<QLineEdit>(d, "edtUserName");
        // The new user gets valid passwords but no name; clickInto focuses each field so that
        // typeKeys reaches it.
        click(d, "btnNewUser");
        for (const char* secret : {"edtAuthPassword", "edtPrivacyPassword"}) {
            test::clickInto(child<QLineEdit>(d, secret));
            test::typeKeys(child<QLineEdit>(d, secret), QStringLiteral("longenough"));
        }
        list->setCurrentRow(0);  // the faulty user is selected again on OK
        driver.answerMessageBox(QMessageBox::Ok);
        click(d, "okButton");
        ASSERT_TRUE(d->isVisible()) << "the dialog stays open";
        // Even with row 0 chosen, OK reselects the nameless user in row 2 and puts focus on its
        // name field.
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(d->focusWidget(), name);

        test::clickInto(name);
        // "alice" repeats the first user's name and is refused the same way.
        test::typeKeys(name, QStringLiteral("alice"));
        driver.answerMessageBox(QMessageBox::Ok);
        click(d, "okButton");
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(list->currentRow(), 2);

        // Typing appends to "alice", which gives the distinct name "alice2" that OK accepts.
        test::typeKeys(name, QStringLiteral("2"));
        click(d, "okButton");
    });
    EXPECT_TRUE(editSnmpSecurity(nullptr, security, true, true, SnmpScenario::Manager));
    EXPECT_EQ(driver.texts(), QStringList({"Every user needs a name.",
                                           "A user with this name already exists: alice"}));
    ASSERT_EQ(security.USM.size(), 3u);
    EXPECT_EQ(security.USM[2].userName, "alice2");
    EXPECT_EQ(security.USM[2].privPassword, "longenough");
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

TEST_F(SnmpDialogs, SecurityRightsFollowTheScenario)
{
    // Manager: reading moves to the second user, traps may be shared.
    driver.onNextModal([](QWidget* d) {
        EXPECT_EQ(child<QCheckBox>(d, "cbReading")->text(), "Use this user for reading");
        // Traps are ticked for alice, then reading is moved to bob and traps are ticked for him:
        // reading leaves alice, while traps stay on both.
        child<QCheckBox>(d, "cbTraps")->click();
        child<QListWidget>(d, "lstUsers")->setCurrentRow(1);
        child<QCheckBox>(d, "cbReading")->click();
        child<QCheckBox>(d, "cbTraps")->click();
        click(d, "okButton");
    });
    TSnmpSecuritySettings manager = security;
    ASSERT_TRUE(editSnmpSecurity(nullptr, manager, true, true, SnmpScenario::Manager));
    EXPECT_FALSE(manager.USM[0].read);
    EXPECT_TRUE(manager.USM[1].read);
    EXPECT_TRUE(manager.USM[0].traps && manager.USM[1].traps);

    // Agent: reading may be shared, sending traps moves.
    driver.onNextModal([](QWidget* d) {
        EXPECT_EQ(child<QCheckBox>(d, "cbTraps")->text(), "Use user to send traps");
        // Traps are ticked for alice first, so that their move to bob can be seen.
        child<QCheckBox>(d, "cbTraps")->click();
        child<QListWidget>(d, "lstUsers")->setCurrentRow(1);
        child<QCheckBox>(d, "cbReading")->click();
        child<QCheckBox>(d, "cbTraps")->click();
        click(d, "okButton");
    });
    TSnmpSecuritySettings agent = security;
    ASSERT_TRUE(editSnmpSecurity(nullptr, agent, true, true, SnmpScenario::Agent));
    EXPECT_TRUE(agent.USM[0].read && agent.USM[1].read);
    EXPECT_FALSE(agent.USM[0].traps);
    EXPECT_TRUE(agent.USM[1].traps);
}

TEST_F(SnmpDialogs, SecurityDisablesTheVersionsItIsNotOpenedFor)
{
    // One character; with the user part closed, this password is neither checked nor written.
    security.USM[0].authPassword = QStringLiteral("x");  // cannot be fixed while v3 is off
    driver.onNextModal([](QWidget* d) {
        EXPECT_TRUE(child<QLineEdit>(d, "edtReadCommunity")->isEnabled());
        EXPECT_FALSE(child<QListWidget>(d, "lstUsers")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "btnNewUser")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "edtUserName")->isEnabled());
        child<QLineEdit>(d, "edtWriteCommunity")->setText(QStringLiteral("w"));
        click(d, "okButton");
    });
    const TUSM users = security.USM;
    // Only communities are open: the write community is saved and the users come back untouched.
    EXPECT_TRUE(editSnmpSecurity(nullptr, security, true, false, SnmpScenario::Manager));
    EXPECT_EQ(security.writeCommunity, "w");
    EXPECT_EQ(security.USM, users);

    driver.onNextModal([](QWidget* d) {
        for (const char* name : {"edtReadCommunity", "edtWriteCommunity", "edtTrapCommunity"})
            EXPECT_FALSE(child<QLineEdit>(d, name)->isEnabled()) << name;
        EXPECT_TRUE(child<QLineEdit>(d, "edtUserName")->isEnabled());
        // Disabled community fields still show the record's values.
        EXPECT_EQ(child<QLineEdit>(d, "edtReadCommunity")->text(), "public");
        click(d, "cancelButton");
    });
    // Cancel returns false.
    EXPECT_FALSE(editSnmpSecurity(nullptr, security, false, true, SnmpScenario::Manager));
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();

    // With no user the parameters are cleared and disabled.
    security.USM.clear();
    driver.onNextModal([](QWidget* d) {
        EXPECT_FALSE(child<QLineEdit>(d, "edtUserName")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "btnDeleteUser")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "btnNewUser")->isEnabled());
        click(d, "cancelButton");
    });
    editSnmpSecurity(nullptr, security, true, true, SnmpScenario::Agent);
}

// An active UDP host with the given port and way; its retries 3 and timeout 500 differ from the
// add dialog's defaults of 1 and 3000.
TSnmpTrapHost trapHost(const char* name, std::uint16_t port, std::uint8_t way)
{
    TSnmpTrapHost h;
    h.isActive = true;
    h.hostName = QString::fromLatin1(name);
    h.transportIsUDP = true;
    h.port = port;
    h.trapWay = way;
    h.retries = 3;
    h.timeout = 500;
    return h;
}

QString cellText(QWidget* d, int row, int column)
{
    QTableWidgetItem* item = child<QTableWidget>(d, "grid")->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

TEST_F(SnmpDialogs, TrapHostsAddOffersDefaultsAndTheEmptyHostRuleFollowsActive)
{
    // Grid columns as checked here: 0 the active check, 1 the host name, 2 the transport, 3 the
    // port, 4 the trap way.
    TTrapHosts hosts{trapHost("old", 1162, 9)};
    driver.onNextModal([this](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Sending traps settings");
        EXPECT_EQ(cellText(d, 0, 2), "UDP");
        EXPECT_EQ(cellText(d, 0, 4), "") << "an unknown way shows nothing";
        // An active host needs a name; unticking "active" lets it go without one.
        driver.onNextModal([this](QWidget* h) {
            EXPECT_EQ(h->windowTitle(), "Adding a host - a trap receiver");
            auto* active = child<QCheckBox>(h, "cbActive");
            EXPECT_TRUE(active->isChecked());
            EXPECT_TRUE(child<QSpinBox>(h, "sePort")->isEnabled());
            EXPECT_EQ(child<QComboBox>(h, "cmbTrapWay")->currentText(), "TrapV2");
            EXPECT_EQ(child<QComboBox>(h, "cmbTrapHostTransport")->currentText(), "UDP");
            EXPECT_EQ(child<QSpinBox>(h, "sePort")->value(), 162);
            EXPECT_EQ(child<QSpinBox>(h, "seRetries")->value(), 1);
            EXPECT_EQ(child<QSpinBox>(h, "seTimeout")->value(), 3000);
            child<QLineEdit>(h, "edtHostName")->setText(QStringLiteral("  "));
            driver.answerMessageBox(QMessageBox::Ok);
            click(h, "okButton");
            // A blank name is refused while the host is active; unticking active disables the port
            // and lets OK through.
            ASSERT_TRUE(h->isVisible());
            active->click();
            EXPECT_FALSE(child<QSpinBox>(h, "sePort")->isEnabled());
            click(h, "okButton");
        });
        click(d, "btnAdd");
        auto* grid = child<QTableWidget>(d, "grid");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->currentRow(), 1) << "the added host is focused";
        // The added host is inactive, so its active cell is unchecked.
        EXPECT_EQ(grid->item(1, 0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(cellText(d, 1, 3), "162");
        EXPECT_EQ(cellText(d, 1, 4), "TrapV2");
        click(d, "okButton");
    });
    EXPECT_TRUE(editTrapHosts(nullptr, hosts));
    EXPECT_EQ(driver.texts(), QStringList{"The host field must not be empty"});
    ASSERT_EQ(hosts.size(), 2u);
    TSnmpTrapHost added = newTrapHost();
    added.isActive = false;
    // Equal to newTrapHost() apart from isActive, so every other field kept its default.
    EXPECT_EQ(hosts[1], added) << "an inactive host may keep an empty name";
    // The existing host, with its unknown way 9, comes back unchanged.
    EXPECT_EQ(hosts[0], trapHost("old", 1162, 9));
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

TEST_F(SnmpDialogs, TrapHostEditKeepsWhatTheUserLeftAloneAndDeleteAsksFirst)
{
    TSnmpTrapHost odd = trapHost("odd", 0, 9);  // port and way no control can show
    odd.retries = 0;
    // Retries 0 and timeout 60000 are kept as well, since only the name is touched.
    odd.timeout = 60000;
    TTrapHosts hosts{odd, trapHost("second", 162, 4)};
    driver.onNextModal([this](QWidget* d) {
        auto* grid = child<QTableWidget>(d, "grid");
        driver.onNextModal([](QWidget* h) {
            EXPECT_EQ(h->windowTitle(), "Editing of the host - traps receiver");
            EXPECT_EQ(child<QLineEdit>(h, "edtHostName")->text(), "odd");
            child<QLineEdit>(h, "edtHostName")->setText(QStringLiteral(" renamed "));
            click(h, "okButton");
        });
        // Double-clicking row 0 opens the edit sub-dialog for that host.
        grid->setCurrentCell(0, 1);
        Q_EMIT grid->cellDoubleClicked(0, 1);
        // The name comes back trimmed.
        EXPECT_EQ(cellText(d, 0, 1), "renamed");

        // No keeps the row; Yes then deletes row 1, the current one.
        driver.answerMessageBox(QMessageBox::No);
        grid->setCurrentCell(1, 1);
        click(d, "btnDelete");
        EXPECT_EQ(grid->rowCount(), 2);
        driver.answerMessageBox(QMessageBox::Yes);
        click(d, "btnDelete");
        EXPECT_EQ(grid->rowCount(), 1);
        click(d, "okButton");
    });
    ASSERT_TRUE(editTrapHosts(nullptr, hosts));
    // Both delete prompts were shown, with the same text.
    EXPECT_EQ(driver.texts(), QStringList(2, "Do you really want to delete a selected host?"));
    odd.hostName = QStringLiteral("renamed");
    EXPECT_EQ(hosts, TTrapHosts{odd});

    // Deleting the only host leaves the channel without trap hosts.
    driver.onNextModal([this](QWidget* d) {
        EXPECT_TRUE(child<QPushButton>(d, "btnDelete")->isEnabled());
        driver.answerMessageBox(QMessageBox::Yes);
        click(d, "btnDelete");
        EXPECT_FALSE(child<QPushButton>(d, "btnEdit")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "btnDelete")->isEnabled());
        // Once the list is empty, lblEmpty appears and Edit and Delete are disabled.
        EXPECT_FALSE(child<QWidget>(d, "lblEmpty")->isHidden());
        click(d, "okButton");
    });
    EXPECT_TRUE(editTrapHosts(nullptr, hosts));
    EXPECT_TRUE(hosts.empty());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

TEST_F(SnmpDialogs, TrapReceptionCopiesBackOnOkOnlyAndKeepsAPortTheSpinCannotShow)
{
    TSnmpManagerTrapsReceiveSettings settings;
    // The spin cannot show port 0, yet OK keeps it because the user did not touch it.
    settings.trapsListenPort = 0;
    settings.receiveTrapsV1 = true;
    driver.onNextModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Traps receive settings");
        child<QCheckBox>(d, "cbV3")->click();
        // Transport index 1 is saved as trapsTransportIsUdp.
        child<QComboBox>(d, "cmbTransport")->setCurrentIndex(1);
        click(d, "okButton");
    });
    ASSERT_TRUE(editTrapReception(nullptr, settings));
    TSnmpManagerTrapsReceiveSettings expected;
    expected.trapsTransportIsUdp = true;
    expected.receiveTrapsV1 = true;
    expected.receiveTrapsV3 = true;
    // Apart from the defaults, only the ticked V3, the transport and the existing V1 are set.
    EXPECT_EQ(settings, expected);

    driver.onNextModal([](QWidget* d) {
        child<QSpinBox>(d, "sePort")->setValue(10162);
        child<QCheckBox>(d, "cbV1")->click();
        // Rejecting returns false and drops the port and V1 changes.
        static_cast<QDialog*>(d)->reject();
    });
    EXPECT_FALSE(editTrapReception(nullptr, settings));
    EXPECT_EQ(settings, expected);
}

TEST_F(SnmpDialogs, ReactionShowsTheRecordAndKeepsWhatTheUserLeftAlone)
{
    Recipients recipients;
    // A free id, so "Night shift" does not clash with another group.
    const int night = recipients.nextFreeGroupId();
    recipients.AppendAbonentGroup(night, QStringLiteral("Night shift"), QString());
    TsnmpManagerCommunicationStatusChangedReaction reaction;
    reaction.LostReaction = 50;     // below the spin's range
    reaction.AlarmCommGroup = 777;  // a group that is gone
    driver.onNextModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Communication lost/restored Settings");
        // A non-zero delay selects "after", even though 50 is below the spin's range.
        EXPECT_TRUE(child<QRadioButton>(d, "rbAfter")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "seLostDelay")->singleStep(), 100);
        EXPECT_EQ(child<RecipientGroupCombo>(d, "cmbGroup")->groupId(-1), kEmptyGroupId);
        child<QCheckBox>(d, "cbStopAlarm")->click();
        click(d, "okButton");
    });
    ASSERT_TRUE(editCommunicationReaction(nullptr, reaction, recipients));
    EXPECT_TRUE(reaction.GenerateCommStopAlarm);
    EXPECT_FALSE(reaction.GenerateCommStartAlarm);
    // The untouched delay stays 50, but OK writes the missing group back as the empty group.
    EXPECT_EQ(reaction.LostReaction, 50);
    EXPECT_EQ(reaction.AlarmCommGroup, kEmptyGroupId);

    driver.onNextModal([night](QWidget* d) {
        child<QSpinBox>(d, "seLostDelay")->setValue(300);
        auto* groups = child<RecipientGroupCombo>(d, "cmbGroup");
        // Picks the night group and emits activated, as a user choice would.
        groups->setCurrentIndex(groups->findData(night));
        Q_EMIT groups->activated(groups->currentIndex());
        click(d, "okButton");
    });
    ASSERT_TRUE(editCommunicationReaction(nullptr, reaction, recipients));
    EXPECT_EQ(reaction.LostReaction, 300);
    EXPECT_EQ(reaction.AlarmCommGroup, night);

    driver.onNextModal([](QWidget* d) {
        // Cancelling after choosing immediate keeps the delay at 300.
        child<QRadioButton>(d, "rbImmediate")->click();
        static_cast<QDialog*>(d)->reject();
    });
    EXPECT_FALSE(editCommunicationReaction(nullptr, reaction, recipients));
    EXPECT_EQ(reaction.LostReaction, 300) << "Cancel keeps the record";
    driver.onNextModal([](QWidget* d) {
        child<QRadioButton>(d, "rbImmediate")->click();
        click(d, "okButton");
    });
    ASSERT_TRUE(editCommunicationReaction(nullptr, reaction, recipients));
    // Immediate saves a delay of 0.
    EXPECT_EQ(reaction.LostReaction, 0);
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
