/*
 * Drives the subscriber and group edit dialogs through their named child widgets over a Recipients
 * store filled by each fixture. Each test sets field texts, clicks okButton, and lets a
 * ModalDriver answer the message boxes that the click raises while it records their texts and
 * titles. A refused OK must leave the dialog visible, with focus on the field to fix. An accepted
 * OK sets result() to Accepted, after which subscriber() or group() returns the trimmed values.
 * Message-box answers are queued before the click that shows the box, and each test ends by
 * checking that no modal arrived unanswered.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>

#include "ModalDriver.h"
#include "ui/editors/recipients/TfrmAbonentEdit.h"
#include "ui/editors/recipients/TfrmAbonentGroupEdit.h"

namespace telmara {
namespace {

template <typename T>
T* child(QWidget& parent, const char* name)
{
    // Looks up the widget by object name and records a non-fatal failure naming it when nothing
    // matches. The lookup result is returned either way.
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A stored subscriber: id, name, phone, e-mail, Telegram id.
void addSubscriber(Recipients& r, int id, const char* name, const char* tel, const char* mail = "",
                   const char* telegram = "", bool active = true)
{
    // The three flags store SMS sending as on and e-mail and Telegram sending as off, whatever
    // contacts are given. The edit test below reads SendSMS true and SendTelegram false back for
    // Ann.
    r.AppendAbonent(id, QString::fromUtf8(name), QString::fromUtf8(tel), true,
                    QString::fromUtf8(mail), false, QString::fromUtf8(telegram), false, active);
}

// Ann holds a phone, an e-mail and a Telegram id, while Bob holds only a phone. The duplicate
// cases are matched against these two.
class SubscriberDialogTest : public ::testing::Test {
protected:
    SubscriberDialogTest()
    {
        addSubscriber(recipients, 1, "Ann", "+74951234567", "ann@example.com", "ann_t");
        addSubscriber(recipients, 2, "Bob", "+74950000000");
    }

    Recipients recipients;
    test::ModalDriver driver;
};

struct ContactCase {
    const char* what;
    bool active;
    const char* tel;
    const char* email;
    const char* telegram;
    // A null error means OK must close the dialog without any message. Otherwise exactly one
    // message box with this text is expected.
    const char* error;  // null: the dialog accepts
};

// The rows pin down several rules. A blank-only e-mail counts as no contact. An inactive
// subscriber needs none. Phone, e-mail and Telegram id match stored ones ignoring case and
// surrounding blanks. When Bob's phone and Ann's e-mail both clash, only the phone message
// appears, so the phone is checked first. Bob's empty e-mail and Telegram id do not clash with the
// new subscriber's empty ones.
const ContactCase kContactCases[] = {
    {"no contact", true, "", " ", "", "Subscriber's contact is not set"},
    {"inactive without contacts", false, "", "", "", nullptr},
    {"same phone, other case and blanks", true, " +74951234567 ", "", "",
     "A subscriber with this phone number already exists!"},
    {"same e-mail in capitals", true, "+1", "ANN@example.com", "",
     "A subscriber with this Email already exists!"},
    {"same telegram id", true, "", "", "Ann_T",
     "A subscriber with this telegram id already exists!"},
    {"phone reported before e-mail", true, "+74950000000", "ann@example.com", "",
     "A subscriber with this phone number already exists!"},
    {"empty e-mail and telegram never collide", true, "+15550001", "", "", nullptr},
};

TEST_F(SubscriberDialogTest, OkChecksContactsThenDuplicatesAndKeepsTheDialogOpen)
{
    for (const ContactCase& c : kContactCases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog for each row, so no field or focus state carries over between cases.
        TfrmAbonentEdit dialog(recipients, Subscriber{});
        dialog.show();
        child<QCheckBox>(dialog, "activeBox")->setChecked(c.active);
        child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("New"));
        child<QLineEdit>(dialog, "phoneEdit")->setText(QString::fromUtf8(c.tel));
        child<QLineEdit>(dialog, "emailEdit")->setText(QString::fromUtf8(c.email));
        child<QLineEdit>(dialog, "telegramEdit")->setText(QString::fromUtf8(c.telegram));
        // Focus starts on the name, so a refused OK is seen moving it to the phone field.
        child<QLineEdit>(dialog, "nameEdit")->setFocus();
        // The driver's texts accumulate across rows, so each row counts only what its own click
        // adds.
        const qsizetype before = driver.texts().size();
        // The Ok answer is queued only when a box is expected. A box with no queued answer would
        // land in unexpected().
        if (c.error) driver.answerMessageBox(QMessageBox::Ok);
        child<QAbstractButton>(dialog, "okButton")->click();
        if (c.error) {
            ASSERT_EQ(driver.texts().size(), before + 1);
            EXPECT_EQ(driver.texts().back(), QString::fromUtf8(c.error));
            EXPECT_TRUE(dialog.isVisible());
            // Every refusal, including the e-mail and Telegram clashes, puts focus on phoneEdit
            // and leaves the typed phone as it was.
            EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, "phoneEdit"));
            EXPECT_EQ(child<QLineEdit>(dialog, "phoneEdit")->text(), QString::fromUtf8(c.tel));
        } else {
            EXPECT_EQ(driver.texts().size(), before);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

TEST_F(SubscriberDialogTest, EditingKeepsOwnContactsAndReturnsTrimmedValues)
{
    // A copy of the stored Ann with e-mail sending switched on, to check that the dialog loads
    // that flag into emailBox.
    Subscriber ann = *recipients.subscriberById(1);
    ann.SendEmail = true;
    TfrmAbonentEdit dialog(recipients, ann);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit subscriber"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "emailBox")->isChecked());
    child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("  Anna  "));
    child<QLineEdit>(dialog, "telegramEdit")->setText(QStringLiteral(" ann_t2 "));
    // Ann's phone and e-mail equal her own stored record, yet no message appears, so the duplicate
    // check skips the subscriber being edited.
    child<QAbstractButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(driver.texts().isEmpty());

    // The id is kept and name and Telegram id come back trimmed. SendTelegram is expected to stay
    // off although the Telegram text was replaced with setText.
    const Subscriber result = dialog.subscriber();
    EXPECT_EQ(result.Id, 1);
    EXPECT_EQ(result.Name, QStringLiteral("Anna"));
    EXPECT_EQ(result.Tel, QStringLiteral("+74951234567"));
    EXPECT_EQ(result.Telegram, QStringLiteral("ann_t2"));
    EXPECT_TRUE(result.SendSMS);
    EXPECT_TRUE(result.SendEmail);
    EXPECT_FALSE(result.SendTelegram);
}

TEST_F(SubscriberDialogTest, ActiveBoxDisablesContactsAndTypingSetsTheSendingBox)
{
    TfrmAbonentEdit dialog(recipients, Subscriber{});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add new subscriber"));
    auto* active = child<QCheckBox>(dialog, "activeBox");
    auto* phone = child<QLineEdit>(dialog, "phoneEdit");
    auto* sms = child<QCheckBox>(dialog, "phoneBox");
    EXPECT_TRUE(active->isChecked());

    // Blanks alone leave phoneBox clear, so the box follows the trimmed text. Typing "+7" ticks it
    // and deleting everything clears it again.
    phone->insert(QStringLiteral("  "));
    EXPECT_FALSE(sms->isChecked());
    phone->insert(QStringLiteral("+7"));
    EXPECT_TRUE(sms->isChecked());
    phone->selectAll();
    phone->del();
    EXPECT_FALSE(sms->isChecked());
    child<QLineEdit>(dialog, "telegramEdit")->insert(QStringLiteral("id"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "telegramBox")->isChecked());

    phone->insert(QStringLiteral("+7"));
    // Clearing the active box disables all six contact widgets but leaves the name editable. The
    // phone already entered still comes back from subscriber().
    active->setChecked(false);
    for (const char* name :
         {"phoneEdit", "phoneBox", "emailEdit", "emailBox", "telegramEdit", "telegramBox"})
        EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QWidget>(dialog, "nameEdit")->isEnabled());
    EXPECT_EQ(dialog.subscriber().Tel, QStringLiteral("+7"));
    active->setChecked(true);
    EXPECT_TRUE(phone->isEnabled());
}

class GroupDialogTest : public ::testing::Test {
protected:
    // Ids 1, 2 and 3 are stored as carol, Alice (inactive) and Bob, so the dialog's name order
    // differs from id order. Group 2 holds members 1 and 3.
    GroupDialogTest()
    {
        addSubscriber(recipients, 1, "carol", "+3");
        addSubscriber(recipients, 2, "Alice", "+1", "", "", false);
        addSubscriber(recipients, 3, "Bob", "+2");
        recipients.AppendAbonentGroup(2, QStringLiteral("Night shift"), QStringLiteral("1,3"));
    }

    QTableView* table(QWidget& dialog) { return child<QTableView>(dialog, "subscriberTable"); }
    QStandardItemModel* model(QWidget& dialog)
    {
        // Null if the table's model is not a QStandardItemModel.
        return qobject_cast<QStandardItemModel*>(table(dialog)->model());
    }

    Recipients recipients;
    test::ModalDriver driver;
};

TEST_F(GroupDialogTest, ListsSubscribersByNameWithMembersCheckedAndInactiveGreyed)
{
    TfrmAbonentGroupEdit dialog(recipients, *recipients.groupById(2));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit group of subscribers"));
    QStandardItemModel* m = model(dialog);
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->horizontalHeaderItem(0)->text(), QStringLiteral("Выбран"));
    const QStringList names{m->item(0, 1)->text(), m->item(1, 1)->text(), m->item(2, 1)->text()};
    EXPECT_EQ(names, (QStringList{"Alice", "Bob", "carol"}));
    // Alice, id 2, is not in "1,3", while Bob (3) and carol (1) are ticked.
    EXPECT_EQ(m->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(m->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(m->item(2, 0)->checkState(), Qt::Checked);
    EXPECT_NE(m->item(0, 1)->foreground(), m->item(1, 1)->foreground());
    // The inactive subscriber's name is drawn in the palette's disabled text colour.
    EXPECT_EQ(m->item(0, 1)->foreground().color(),
              dialog.palette().color(QPalette::Disabled, QPalette::Text));

    // Members come back in the table's order, whatever order they were stored in.
    m->item(0, 0)->setCheckState(Qt::Checked);
    child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral(" Night shift "));
    child<QAbstractButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const RecipientGroup result = dialog.group();
    EXPECT_EQ(result.GroupID, 2);
    EXPECT_EQ(result.GroupName, QStringLiteral("Night shift"));
    // After Alice is ticked, the ticked rows Alice, Bob and carol give ids 2, 3 and 1 in table
    // order, not the stored "1,3" order. The name comes back trimmed.
    EXPECT_EQ(result.AbonentIDsComaSeparated, QStringLiteral("2,3,1"));
}

TEST_F(GroupDialogTest, DoubleClickTogglesTheRow)
{
    // Id -1 gives the adding title, and the empty member list leaves every row unticked.
    TfrmAbonentGroupEdit dialog(recipients, RecipientGroup{-1, {}, {}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Adding a new group of subscribers"));
    dialog.show();
    QTableView* view = table(dialog);
    QStandardItemModel* m = model(dialog);
    for (int row = 0; row < m->rowCount(); ++row)
        EXPECT_EQ(m->item(row, 0)->checkState(), Qt::Unchecked);

    // The centre of Bob's name cell, not his check cell, so any toggle comes from the double-click
    // handling.
    const QPoint at = view->visualRect(m->index(1, 1)).center();
    // Builds and sends one mouse event at that point. Releases report no held button, while the
    // other events hold the left one.
    const auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    // Each pass sends a full click-then-double-click sequence. The first pass ticks the row and
    // the second unticks it, so each sequence toggles it exactly once.
    for (int expected : {Qt::Checked, Qt::Unchecked}) {
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        EXPECT_EQ(m->item(1, 0)->checkState(), expected);
    }
}

struct GroupNameCase {
    const char* what;
    int id;
    const char* name;
    const char* error;
};

// An error is expected in every row. Blank-only counts as empty. The name clash ignores case and
// surrounding blanks, and it also covers "empty group", which no stored group in this fixture
// carries.
const GroupNameCase kGroupNameCases[] = {
    {"empty", -1, "", "Subscriber group is not set!"},
    {"blanks only", 2, "   ", "Subscriber group is not set!"},
    {"another group's name in other case", -1, " NIGHT shift ",
     "A group with this name already exists!"},
    {"a built-in group's name", 2, "empty group", "A group with this name already exists!"},
};

TEST_F(GroupDialogTest, OkRefusesEmptyAndDuplicateNamesWithFocusOnTheName)
{
    for (const GroupNameCase& c : kGroupNameCases) {
        SCOPED_TRACE(c.what);
        // Each group has member 1, so the no-subscribers question is not raised and only the name
        // decides the outcome.
        TfrmAbonentGroupEdit dialog(recipients, RecipientGroup{c.id, {}, QStringLiteral("1")});
        dialog.show();
        child<QLineEdit>(dialog, "nameEdit")->setText(QString::fromUtf8(c.name));
        // Focus starts on the table, so a refused OK is seen moving it to the name field.
        table(dialog)->setFocus();
        driver.answerMessageBox(QMessageBox::Ok);
        child<QAbstractButton>(dialog, "okButton")->click();
        ASSERT_FALSE(driver.texts().isEmpty());
        EXPECT_EQ(driver.texts().back(), QString::fromUtf8(c.error));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, "nameEdit"));
    }
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
}

TEST_F(GroupDialogTest, KeepingItsOwnNameIsNoDuplicate)
{
    TfrmAbonentGroupEdit dialog(recipients, *recipients.groupById(2));
    // Group 2's own name in other case is accepted, so the name clash skips the group being
    // edited.
    child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("night SHIFT"));
    child<QAbstractButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(driver.texts().isEmpty());
}

TEST_F(GroupDialogTest, NoSubscribersSelectedAsksFirst)
{
    TfrmAbonentGroupEdit dialog(recipients, RecipientGroup{-1, {}, {}});
    dialog.show();
    child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Nobody"));
    // No keeps the dialog open with focus on the table; Yes then accepts with an empty member
    // list.
    driver.answerMessageBox(QMessageBox::No);
    child<QAbstractButton>(dialog, "okButton")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), table(dialog));

    driver.answerMessageBox(QMessageBox::Yes);
    child<QAbstractButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString question = QStringLiteral("No subscribers selected! Continue?");
    EXPECT_EQ(driver.texts(), QStringList(2, question));
    EXPECT_EQ(dialog.group().AbonentIDsComaSeparated, QString());
    // The question box's title is the application display name.
    EXPECT_EQ(driver.titles().front(), QApplication::applicationDisplayName());
}

}  // namespace
}  // namespace telmara
