/*
 * Drives the SNMP command editor panel through its widgets, found by object name. Each test checks
 * one of three things: the TSnmpCommand record behind the fixture's Reboot (in Router) and Alarm
 * (in Switch) command nodes, the host's list of recorded changes, or the configuration as
 * reopened. Reboot shows the set-request layout with OID, data type and value columns, while Alarm
 * shows the trap layout with bound tags only. The helpers setCount, choose and pick imitate user
 * actions, so the panel reacts through the same signals a person would trigger. A node is loaded
 * with UpdateDisplayData before any edit, and selecting nodes alone is expected to record no
 * change.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

#include "ModalDriver.h"
#include "PersonTyping.h"
#include "SnmpPanelFixture.h"
#include "model/QtPrinters.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/snmp/TfrmSnmpCommand.h"

namespace telmara {
namespace {

using Col = TfrmSnmpCommand::Column;

class SnmpCommandPanel : public test::SnmpPanelFixture {
protected:
    SnmpCommandPanel()
    {
        // Group 2 is the id later picked by findData(2) and expected back in AcceptGroup; the list
        // is refilled so the panel's group combo offers it.
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Admins"), {});
        panel.FillAbonentGroupsList();
        panel.resize(700, 600);
        panel.show();
    }
    // Returns the record the node holds by reference, so panel edits can be seen through it at
    // once without reopening.
    static TSnmpCommand& rec(TreeNode* node) { return *node->dataAs<TSnmpCommand>(); }
    template <typename T>
    T* w(const char* name)
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; the streamed name tells which widget lookup failed.
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableWidget* grid() { return w<QTableWidget>("ValsGrid"); }
    // Sets count - 1, then steps up by one so the last change arrives as a user step would; the
    // first test counts exactly one recorded change per call, e.g. setCount(3) sets 2, then steps
    // to 3.
    void setCount(qint64 count)
    {
        auto* spin = w<Int64SpinBox>("edtValues");
        spin->setValue(count - 1);
        spin->stepBy(1);
    }
    void choose(QComboBox* combo, int index)
    {
        // setCurrentIndex does not emit activated, which Qt sends only on a user choice, so it is
        // emitted by hand to reach whatever listens for user choices.
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    QComboBox* dataType(int row)
    {
        // The data type is a combo placed as a cell widget, not a table item, so it is fetched
        // with cellWidget.
        return qobject_cast<QComboBox*>(grid()->cellWidget(row, Col::colDataType));
    }
    // Double-clicks the tag `path` ("top/child/leaf") in the picker of row `row`.
    void pick(int row, const QStringList& path)
    {
        // Walks the tree one path level at a time, matching column 0 text first against top-level
        // items and then against the children of the item found; a missing level fails the test
        // and names that level's text.
        auto* picker = qobject_cast<TagPickerEdit*>(grid()->cellWidget(row, Col::colOid));
        ASSERT_NE(picker, nullptr);
        QTreeWidget* tree = picker->openPicker();
        QTreeWidgetItem* item = nullptr;
        for (const QString& text : path) {
            QTreeWidgetItem* next = nullptr;
            const int count = item ? item->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* c = item ? item->child(i) : tree->topLevelItem(i);
                if (c->text(0) == text) next = c;
            }
            ASSERT_NE(next, nullptr) << text.toStdString();
            item = next;
        }
        // pickItem takes the found item as the double-click would.
        picker->pickItem(item);
    }

    TfrmSnmpCommand panel{host};
};

TEST_F(SnmpCommandPanel, SetRequestEntriesAreStoredAndSurviveSaveAndReopen)
{
    // Loading Reboot gives the set-request layout, with the data type column shown.
    panel.UpdateDisplayData(reboot);
    EXPECT_EQ(w<QLabel>("lblValuesCount")->text(), "Number of values");
    EXPECT_TRUE(w<QLabel>("lblDescription")->text().startsWith("A list of values to be written"));
    EXPECT_EQ(grid()->horizontalHeaderItem(Col::colOid)->text(), "OID");
    EXPECT_FALSE(grid()->isColumnHidden(Col::colDataType));

    // New rows start with an empty OID, value "0" and the first data type, OctetString; row 1
    // keeps that type and so saves as 0.
    setCount(3);
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(rec(reboot).Oids, (QStringList{"", "", ""}));
    EXPECT_EQ(rec(reboot).Values, (QStringList{"0", "0", "0"}));
    EXPECT_EQ(dataType(2)->currentText(), "OctetString");
    grid()->item(0, Col::colOid)->setText(QStringLiteral("1.3.6.1.4.1.9.2.9.9.0"));
    // Index 1 of the data type combo is saved as DataTypes 1 for row 0.
    choose(dataType(0), 1);
    grid()->item(0, Col::colValue)->setText(QStringLiteral("[var.X]"));
    grid()->item(1, Col::colOid)->setText(QStringLiteral("1.3.6.1.2.1.1.5.0"));
    choose(w<RecipientGroupCombo>("edtAlarmGroup"),
           w<RecipientGroupCombo>("edtAlarmGroup")->findData(2));
    choose(w<QComboBox>("edtCommandResult"), 2);
    // Shrinking to 2 drops row 2 and keeps rows 0 and 1 as edited.
    setCount(2);
    // Eight changes: one for each of the two setCount calls and one for each of the six cell and
    // combo edits above.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(8, reboot));

    const auto config = reopened();
    const TSnmpCommand& c = *test::tagNode(config->root(), "Router", TNodeType::ntCommand, "Reboot")
                                 ->dataAs<TSnmpCommand>();
    EXPECT_EQ(c.ValsCount, 2);
    EXPECT_EQ(c.Oids, (QStringList{"1.3.6.1.4.1.9.2.9.9.0", "1.3.6.1.2.1.1.5.0"}));
    EXPECT_EQ(c.DataTypes, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(c.Values, (QStringList{"[var.X]", "0"}));
    EXPECT_EQ(c.AcceptGroup, 2);
    // Result combo index 2 is saved as rsrSendIfError.
    EXPECT_EQ(c.CommandSendReaction, TResultSendReaction::rsrSendIfError);
}

// A set value may name a tag: its cell offers the picker, whose pick is stored at once, short
// in the command's own device.
TEST_F(SnmpCommandPanel, ASetValueCellPicksATag)
{
    panel.UpdateDisplayData(reboot);
    setCount(1);
    const QRect cell = grid()->visualItemRect(grid()->item(0, Col::colValue));
    // Selecting the value cell first makes F2 open the editor on that cell; F4 then opens the
    // picker with its filter field.
    test::clickInto(grid()->viewport(), cell.center());
    QTest::keyClick(grid(), Qt::Key_F2);
    auto* editor = grid()->findChild<TagPickerEdit*>(QStringLiteral("cellTagPicker"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor->lineEdit(), Qt::Key_F4);
    ASSERT_NE(editor->pickerFilter(), nullptr);
    // "upti" narrows the list down to Uptime, and Return takes the match.
    QTest::keyClicks(editor->pickerFilter(), QStringLiteral("upti"));
    QTest::keyClick(editor->pickerFilter(), Qt::Key_Return);
    EXPECT_EQ(rec(reboot).Values, QStringList{"[Uptime]"});
    EXPECT_EQ(grid()->item(0, Col::colValue)->text(), "[Uptime]");
}

TEST_F(SnmpCommandPanel, TrapTagsArePickedWithTheTrapsOwnDeviceAsPrefix)
{
    panel.UpdateDisplayData(reboot);  // the manager layout first: the switch must follow
    panel.UpdateDisplayData(trap);
    // The trap layout lists tags only: the data type and value columns are hidden and the OID
    // column is relabelled.
    EXPECT_EQ(w<QLabel>("lblValuesCount")->text(), "Number of tags");
    EXPECT_TRUE(w<QLabel>("lblDescription")->text().endsWith("\"Device name.tag name\""));
    EXPECT_EQ(grid()->horizontalHeaderItem(Col::colOid)->text(), "Binded tags");
    EXPECT_TRUE(grid()->isColumnHidden(Col::colDataType));
    EXPECT_TRUE(grid()->isColumnHidden(Col::colValue));

    // A count typed but not confirmed is taken when pending edits are committed.
    w<Int64SpinBox>("edtValues")->findChild<QLineEdit*>()->setText(QStringLiteral("2"));
    panel.FinishEnteringName();
    ASSERT_EQ(rec(trap).ValsCount, 2);
    // Picker paths start at the channel's caption, then the device, then the tag; variables sit in
    // their own top-level branch and are stored as [var.X].
    const QString channel = manager->caption();
    pick(0, {channel, "Router", "Uptime"});
    pick(1, {"Variables", "X"});
    EXPECT_EQ(rec(trap).Oids, (QStringList{"[Router.Uptime]", "[var.X]"}));

    const auto config = reopened();
    EXPECT_EQ(test::tagNode(config->root(), "Switch", TNodeType::ntCommand, "Alarm")
                  ->dataAs<TSnmpCommand>()
                  ->Oids,
              (QStringList{"[Router.Uptime]", "[var.X]"}));
}

TEST_F(SnmpCommandPanel, SelectingNodesChangesNothingAndKeepsWhatTheControlsCannotShow)
{
    TSnmpCommand& c = rec(reboot);
    // Two entries whose data type 20 and reaction 9 fall outside what the combos list, so those
    // controls show no selection (-1).
    resizeSnmpCommandEntries(c, 2);
    c.DataTypes = {20, 3};
    c.CommandSendReaction = static_cast<TResultSendReaction>(9);
    // Snapshot of the saved form; it must match again after the round of selections below.
    const QByteArray before = savedBytes();
    panel.UpdateDisplayData(reboot);
    EXPECT_EQ(dataType(0)->currentIndex(), -1);
    EXPECT_EQ(w<QComboBox>("edtCommandResult")->currentIndex(), -1);
    panel.UpdateDisplayData(trap);
    panel.FillAbonentGroupsList();
    panel.UpdateDisplayData(reboot);
    // Selecting nothing must not write either.
    panel.UpdateDisplayData(nullptr);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());

    c.AcceptGroup = 777;  // a group that is gone shows as the empty group
    panel.UpdateDisplayData(reboot);
    EXPECT_EQ(w<RecipientGroupCombo>("edtAlarmGroup")->groupId(-1), kEmptyGroupId);
    // An unrelated edit writes only its own cell's value; the unshowable data types, the reaction
    // and the missing group id stay as set.
    grid()->item(1, Col::colValue)->setText(QStringLiteral("5"));
    EXPECT_EQ(c.Values.at(1), "5");
    EXPECT_EQ(c.DataTypes, (std::vector<std::uint8_t>{20, 3}));
    EXPECT_EQ(static_cast<int>(c.CommandSendReaction), 9);
    EXPECT_EQ(c.AcceptGroup, 777);
}

TEST_F(SnmpCommandPanel, RenameRewritesReferencesAndAnEmptiedNameIsRefused)
{
    // One reference to this command and one to the Switch's Alarm; only the first must follow the
    // rename.
    QString& text = referenceText(QStringLiteral("[Router.Reboot] [Switch.Alarm]"));
    panel.UpdateDisplayData(reboot);
    typeName(panel, "edtName", QStringLiteral("Restart"));
    EXPECT_EQ(rec(reboot).Name, "Restart");
    EXPECT_EQ(reboot->caption(), "Restart");
    EXPECT_EQ(text, "[Router.Restart] [Switch.Alarm]");

    test::ModalDriver driver;
    // Queues OK for the warning raised by the refused whitespace-only name; exactly one message is
    // expected.
    driver.answerMessageBox(QMessageBox::Ok);
    typeName(panel, "edtName", QStringLiteral(" "));
    EXPECT_EQ(driver.texts().size(), 1);
    EXPECT_EQ(rec(reboot).Name, "Restart");
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("edtName"))->text(), "Restart");
    EXPECT_EQ(text, "[Router.Restart] [Switch.Alarm]");
}

}  // namespace
}  // namespace telmara
