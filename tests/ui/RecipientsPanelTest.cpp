/*
 * Drives the subscriber table panel and the group tree panel, built on one FakeEditorHost and so
 * sharing its configuration. Each test stores subscribers and groups, loads both panels with
 * showBoth, then clicks buttons or double-clicks rows. Edit dialogs opened modally are handled by
 * handlers queued with onNextModal; these fill fields and post the OK click on a zero timer. The
 * tests then check the stored Recipients, the panels' focus and rows, and what the host recorded:
 * the changed nodes in changes and the group-list updates in groupUpdates. The fixture's
 * destructor checks that every queued handler ran and that no unexpected modal appeared.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "ui/editors/recipients/TfrmAbonentEdit.h"
#include "ui/editors/recipients/TfrmAbonentGroupEdit.h"
#include "ui/editors/recipients/TfrmAbonentGroups.h"
#include "ui/editors/recipients/TfrmAbonents.h"

namespace telmara {
namespace {

template <typename T>
T* child(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// From a driver handler: the click may open a message box, which needs the driver's timer.
void clickLater(QWidget& dialog)
{
    auto* ok = child<QAbstractButton>(dialog, "okButton");
    // The timer is owned by the button, so the queued click is dropped if the button is destroyed
    // first.
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
}

template <typename Dialog>
Dialog* expectDialog(QWidget* w)
{
    // A modal of another type records a failure naming its class. If it is a dialog, it is
    // rejected on a zero timer so that its modal loop ends instead of blocking the test.
    auto* dialog = qobject_cast<Dialog*>(w);
    if (!dialog) {
        ADD_FAILURE() << "unexpected modal " << w->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(w)) QTimer::singleShot(0, d, &QDialog::reject);
    }
    return dialog;
}

test::ModalDriver::Handler enterSubscriber(const QString& name, const QString& tel)
{
    // Captures by copy, because the handler runs later, when the dialog opens.
    return [=](QWidget* w) {
        auto* dialog = expectDialog<TfrmAbonentEdit>(w);
        if (!dialog) return;
        child<QLineEdit>(*dialog, "nameEdit")->setText(name);
        child<QLineEdit>(*dialog, "phoneEdit")->setText(tel);
        clickLater(*dialog);
    };
}

void doubleClick(QAbstractItemView& view, const QModelIndex& index)
{
    const QPoint at = view.visualRect(index).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
}

class RecipientPanelsTest : public ::testing::Test {
protected:
    RecipientPanelsTest()
    {
        // Both panels are shown, so their rows have visual rectangles for the mouse events.
        subscribers.show();
        groups.show();
    }
    ~RecipientPanelsTest() override
    {
        // Each test's queued handlers and answers must all be used, and no modal may arrive
        // unanswered.
        EXPECT_TRUE(driver.allHandled());
        EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
    }

    Recipients& recipients() { return host.config.recipients(); }
    void addSubscriber(int id, const char* name, const char* tel)
    {
        // Stores an active subscriber with SMS sending on and no e-mail or Telegram id.
        recipients().AppendAbonent(id, QString::fromUtf8(name), QString::fromUtf8(tel), true, {},
                                   false, {}, false, true);
    }
    void showBoth()
    {
        // The panels show only what UpdateDisplayData last loaded, so tests call it again to see
        // changes made through the other panel.
        subscribers.UpdateDisplayData(host.config.fRecipients);
        groups.UpdateDisplayData(host.config.fRecipientGroups);
    }
    void click(QWidget& panel, const char* button)
    {
        child<QAbstractButton>(panel, button)->click();
    }
    bool enabled(QWidget& panel, const char* button)
    {
        return child<QAbstractButton>(panel, button)->isEnabled();
    }

    QTableView& table() { return *child<QTableView>(subscribers, "subscriberTable"); }
    QModelIndex subscriberRow(int id, int column = 1)
    {
        // Rows are sorted by name, so the row is found by the id held in hidden column 0. An
        // unknown id records a failure and returns an invalid index.
        QAbstractItemModel* m = table().model();
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->index(row, 0).data().toInt() == id) return m->index(row, column);
        ADD_FAILURE() << "no row for subscriber " << id;
        return {};
    }
    QStringList column(int col)
    {
        QStringList texts;
        for (int row = 0; row < table().model()->rowCount(); ++row)
            texts << table().model()->index(row, col).data().toString();
        return texts;
    }

    QTreeView& tree() { return *child<QTreeView>(groups, "groupTree"); }
    // The group's top-level row, or its member row `member` (from 0).
    QModelIndex groupRow(int id, int member = -1)
    {
        // The tree's top-level rows are taken to be in the stored group order, so the group's
        // position in groups() is its row. An unknown id gives -1 and an invalid index.
        const QList<int> ids = groupIds();
        const QModelIndex top = tree().model()->index(int(ids.indexOf(id)), 0);
        return member < 0 ? top : tree().model()->index(member, 0, top);
    }
    QList<int> groupIds()
    {
        QList<int> ids;
        for (const RecipientGroup& g : recipients().groups()) ids << g.GroupID;
        return ids;
    }
    QStringList memberNames(int id)
    {
        const QModelIndex top = groupRow(id);
        QStringList names;
        for (int row = 0; row < tree().model()->rowCount(top); ++row)
            names << tree().model()->index(row, 1, top).data().toString();
        return names;
    }

    // Declared before the panels, which take the host in their initialisers, so the host is
    // constructed first.
    test::FakeEditorHost host;
    test::ModalDriver driver;
    TfrmAbonents subscribers{host};
    TfrmAbonentGroups groups{host};
};

TEST_F(RecipientPanelsTest, SubscriberListIsSortedByNameThenPhoneWithTheIdHidden)
{
    addSubscriber(1, "bob", "+2");
    addSubscriber(2, "Ann", "+9");
    addSubscriber(3, "Bob", "+1");
    showBoth();
    EXPECT_TRUE(table().isColumnHidden(0));
    // Ann (2) comes first. Bob +1 (3) precedes bob +2 (1), matching the name-then-phone order.
    EXPECT_EQ(column(0), (QStringList{"2", "3", "1"}));
    QStringList headers;
    for (int col = 1; col < table().model()->columnCount(); ++col)
        headers << table().model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Subscriber", "Active", "Phone number", "Send SMS", "Email",
                                    "Send Email", "Telegram ID", "Send telegram"}));
    // Displaying alone records no change.
    EXPECT_TRUE(host.changes.empty());  // showing stores nothing
}

TEST_F(RecipientPanelsTest, AddTakesTheSmallestFreeIdJoinsAllSubscribersAndIsFocused)
{
    addSubscriber(1, "Ann", "+1");
    addSubscriber(2, "Bob", "+2");
    addSubscriber(4, "Dan", "+4");
    showBoth();
    // Edit and Delete stay disabled until a row is current.
    EXPECT_FALSE(enabled(subscribers, "editButton"));
    EXPECT_FALSE(enabled(subscribers, "deleteButton"));

    driver.onNextModal(enterSubscriber(QStringLiteral(" Cy "), QStringLiteral(" +3 ")));
    click(subscribers, "addButton");

    // With ids 1, 2 and 4 taken, the new subscriber gets 3, the smallest free id. The entered " Cy
    // " and " +3 " are stored trimmed.
    const Subscriber* added = recipients().subscriberById(3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name, QStringLiteral("Cy"));
    EXPECT_EQ(added->Tel, QStringLiteral("+3"));
    EXPECT_TRUE(added->Active);
    // The new id is appended to group 1's members, so group 1 lists members in the order they
    // joined, not by id or name.
    EXPECT_EQ(recipients().groupById(1)->memberIds(), (QList<int>{1, 2, 4, 3}));
    EXPECT_EQ(subscribers.focusedSubscriberId(), 3);
    EXPECT_EQ(table().currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("Cy"));
    EXPECT_TRUE(enabled(subscribers, "editButton"));
    EXPECT_TRUE(enabled(subscribers, "deleteButton"));
    // The list of groups did not change, so the other editors' group choices stay.
    EXPECT_EQ(host.groupUpdates, 0);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{host.config.fRecipients});
    groups.UpdateDisplayData(host.config.fRecipientGroups);
    EXPECT_EQ(memberNames(1), (QStringList{"Ann", "Bob", "Dan", "Cy"}));
}

TEST_F(RecipientPanelsTest, DuplicateContactKeepsTheDialogOpenWithItsInput)
{
    addSubscriber(1, "Ann", "+1");
    showBoth();
    // The queue is used in order: the first entry, then Ok for the duplicate-phone message, then a
    // second handler that finds "Eve" still entered and changes the phone to a free one.
    driver.onNextModal(enterSubscriber(QStringLiteral("Eve"), QStringLiteral("+1")));
    driver.answerMessageBox(QMessageBox::Ok);
    driver.onNextModal([](QWidget* w) {
        auto* dialog = expectDialog<TfrmAbonentEdit>(w);
        if (!dialog) return;
        EXPECT_EQ(child<QLineEdit>(*dialog, "nameEdit")->text(), QStringLiteral("Eve"));
        child<QLineEdit>(*dialog, "phoneEdit")->setText(QStringLiteral("+5"));
        clickLater(*dialog);
    });
    click(subscribers, "addButton");
    EXPECT_EQ(driver.texts(),
              QStringList{QStringLiteral("A subscriber with this phone number already exists!")});
    ASSERT_NE(recipients().subscriberById(2), nullptr);
    EXPECT_EQ(recipients().subscriberById(2)->Tel, QStringLiteral("+5"));
}

TEST_F(RecipientPanelsTest, DoubleClickEditsAndTheNewNameShowsUnderEveryGroup)
{
    addSubscriber(1, "Ann", "+1");
    addSubscriber(2, "Bob", "+2");
    recipients().AppendAbonentGroup(2, QStringLiteral("Team"), QStringLiteral("2,1"));
    showBoth();
    driver.onNextModal([](QWidget* w) {
        auto* dialog = expectDialog<TfrmAbonentEdit>(w);
        if (!dialog) return;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit subscriber"));
        EXPECT_EQ(child<QLineEdit>(*dialog, "nameEdit")->text(), QStringLiteral("Ann"));
        child<QLineEdit>(*dialog, "nameEdit")->setText(QStringLiteral(" Zoe "));
        clickLater(*dialog);
    });
    doubleClick(table(), subscriberRow(1));

    EXPECT_EQ(recipients().subscriberById(1)->Name, QStringLiteral("Zoe"));
    // The table re-sorts after the rename and focus stays on id 1.
    EXPECT_EQ(column(1), (QStringList{"Bob", "Zoe"}));
    EXPECT_EQ(subscribers.focusedSubscriberId(), 1);
    groups.UpdateDisplayData(host.config.fRecipientGroups);
    // Member names follow each group's stored member order: 1,2 in group 1 and "2,1" in group 2.
    EXPECT_EQ(memberNames(1), (QStringList{"Zoe", "Bob"}));
    EXPECT_EQ(memberNames(2), (QStringList{"Bob", "Zoe"}));
    EXPECT_EQ(host.groupUpdates, 0);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{host.config.fRecipients});
}

TEST_F(RecipientPanelsTest, DeleteAsksAndRemovesTheSubscriberFromEveryGroup)
{
    addSubscriber(1, "Ann", "+1");
    addSubscriber(2, "Bob", "+2");
    recipients().AppendAbonentGroup(2, QStringLiteral("Team"), QStringLiteral("1,2"));
    showBoth();
    table().setCurrentIndex(subscriberRow(1));

    // No leaves the subscriber in place and records no change.
    driver.answerMessageBox(QMessageBox::No);
    click(subscribers, "deleteButton");
    EXPECT_NE(recipients().subscriberById(1), nullptr);
    EXPECT_TRUE(host.changes.empty());

    driver.answerMessageBox(QMessageBox::Yes);
    click(subscribers, "deleteButton");
    EXPECT_EQ(recipients().subscriberById(1), nullptr);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{host.config.fRecipients});
    EXPECT_EQ(driver.texts(), QStringList(2, QStringLiteral("Do you really want to delete the "
                                                            "selected subscriber?")));
    EXPECT_EQ(column(1), QStringList{"Bob"});
    // The deleted id is removed from every group's member string, including group 1.
    EXPECT_EQ(recipients().groupById(1)->AbonentIDsComaSeparated, QStringLiteral("2"));
    EXPECT_EQ(recipients().groupById(2)->AbonentIDsComaSeparated, QStringLiteral("2"));
    groups.UpdateDisplayData(host.config.fRecipientGroups);
    EXPECT_EQ(memberNames(2), QStringList{"Bob"});
}

TEST_F(RecipientPanelsTest, BuiltInGroupsCannotBeEditedOrDeletedFromAnyOfTheirRows)
{
    addSubscriber(1, "Ann", "+1");
    recipients().AppendAbonentGroup(2, QStringLiteral("Team"), QStringLiteral("1"));
    showBoth();
    // With no current row, the group Edit button starts disabled.
    EXPECT_FALSE(enabled(groups, "editButton"));
    const struct {
        int group;
        int member;
        bool editable;
    } cases[] = {{0, -1, false}, {1, -1, false}, {1, 0, false}, {2, -1, true}, {2, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " member " << c.member);
        tree().setCurrentIndex(groupRow(c.group, c.member));
        // A member row reports the group it belongs to as focused.
        EXPECT_EQ(groups.focusedGroupId(), c.group);
        EXPECT_EQ(enabled(groups, "editButton"), c.editable);
        EXPECT_EQ(enabled(groups, "deleteButton"), c.editable);
    }
    // Expanding gives the member row a visible rectangle for the clicks. Any dialog it opened
    // would be reported by the destructor's check.
    tree().expandAll();
    doubleClick(tree(), groupRow(1, 0));  // opens nothing: the driver reports any dialog
    EXPECT_EQ(memberNames(1), QStringList{"Ann"});
}

TEST_F(RecipientPanelsTest, DeletingGroupTwoThenAddingGivesIdTwoAtTheEnd)
{
    addSubscriber(1, "Ann", "+1");
    recipients().AppendAbonentGroup(2, QStringLiteral("Two"), QStringLiteral("1"));
    recipients().AppendAbonentGroup(3, QStringLiteral("Three"), QStringLiteral("1"));
    showBoth();
    // Deleting from a member row removes the whole group, and the group list change counts as one
    // group update.
    tree().setCurrentIndex(groupRow(2, 0));
    driver.answerMessageBox(QMessageBox::Yes);
    click(groups, "deleteButton");
    EXPECT_EQ(driver.texts(), QStringList{QStringLiteral("Are you sure you want to delete the "
                                                         "selected group of subscribers?")});
    EXPECT_EQ(groupIds(), (QList<int>{0, 1, 3}));
    EXPECT_EQ(host.groupUpdates, 1);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{host.config.fRecipientGroups});

    // Rejecting the dialog leaves the group count and recorded changes as they were.
    driver.onNextModal([](QWidget* w) {  // a cancelled dialog changes nothing
        if (auto* dialog = expectDialog<TfrmAbonentGroupEdit>(w)) dialog->reject();
    });
    click(groups, "addButton");
    EXPECT_EQ(host.groupUpdates, 1);
    EXPECT_EQ(host.changes.size(), 1u);

    driver.onNextModal([](QWidget* w) {
        auto* dialog = expectDialog<TfrmAbonentGroupEdit>(w);
        if (!dialog) return;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Adding a new group of subscribers"));
        child<QLineEdit>(*dialog, "nameEdit")->setText(QStringLiteral(" New "));
        auto* m = qobject_cast<QStandardItemModel*>(
            child<QTableView>(*dialog, "subscriberTable")->model());
        EXPECT_EQ(m->item(0, 0)->checkState(), Qt::Unchecked);
        m->item(0, 0)->setCheckState(Qt::Checked);
        clickLater(*dialog);
    });
    click(groups, "addButton");
    // The new group takes the freed id 2, the smallest free one, but it is appended at the end. So
    // id 2 now sits at index 3 and id 3 at index 2.
    EXPECT_EQ(groupIds(), (QList<int>{0, 1, 3, 2}));
    EXPECT_EQ(recipients().GetGroupName(2), QStringLiteral("New"));
    EXPECT_EQ(recipients().groupIdToIndex(2), 3);
    EXPECT_EQ(recipients().groupIdToIndex(3), 2);
    EXPECT_EQ(host.groupUpdates, 2);
    EXPECT_EQ(host.changes.size(), 2u);
    EXPECT_EQ(groups.focusedGroupId(), 2);
    // Focus moves to the new group's top-level row.
    EXPECT_EQ(tree().currentIndex(), groupRow(2));
    EXPECT_EQ(memberNames(2), QStringList{"Ann"});
}

TEST_F(RecipientPanelsTest, EditFromAMemberRowStoresNameAndMembers)
{
    addSubscriber(1, "Ann", "+1");
    addSubscriber(2, "Bob", "+2");
    recipients().AppendAbonentGroup(2, QStringLiteral("Team"), QStringLiteral("1"));
    showBoth();
    // Edit opens group 2's dialog from a member row as well.
    tree().setCurrentIndex(groupRow(2, 0));
    driver.onNextModal([](QWidget* w) {
        auto* dialog = expectDialog<TfrmAbonentGroupEdit>(w);
        if (!dialog) return;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit group of subscribers"));
        EXPECT_EQ(child<QLineEdit>(*dialog, "nameEdit")->text(), QStringLiteral("Team"));
        auto* m = qobject_cast<QStandardItemModel*>(
            child<QTableView>(*dialog, "subscriberTable")->model());
        EXPECT_EQ(m->item(0, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(m->item(1, 0)->checkState(), Qt::Unchecked);
        m->item(0, 0)->setCheckState(Qt::Unchecked);
        m->item(1, 0)->setCheckState(Qt::Checked);
        child<QLineEdit>(*dialog, "nameEdit")->setText(QStringLiteral(" Crew "));
        clickLater(*dialog);
    });
    click(groups, "editButton");
    EXPECT_EQ(recipients().GetGroupName(2), QStringLiteral("Crew"));
    // The ticks swap Ann for Bob, so only id 2 is stored as a member, and the name comes back
    // trimmed.
    EXPECT_EQ(recipients().groupById(2)->AbonentIDsComaSeparated, QStringLiteral("2"));
    EXPECT_EQ(memberNames(2), QStringList{"Bob"});
    EXPECT_EQ(groups.focusedGroupId(), 2);
    // Renaming changes the group list, so one group update is reported along with the
    // fRecipientGroups change.
    EXPECT_EQ(host.groupUpdates, 1);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{host.config.fRecipientGroups});
}

}  // namespace
}  // namespace telmara
