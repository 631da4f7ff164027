/*
 * Tests TfrmModemStrings, the panel that lists the user or system modem strings of the node given
 * to UpdateDisplayData and edits them through TfrmStringAdd dialogs. The fixture takes a
 * test::FakeEditorHost configuration, adds two user strings and a message action on the first
 * system value that cites both as "[str.name]", and shows the panel. test::ModalDriver answers
 * each dialog and message box with handlers queued before the click, and the fixture's destructor
 * checks that all were used and no other modal appeared. The tests cover adding, renaming,
 * deleting, the limit on count, read-only system names, each stored change being reported in
 * host.changes, and the strings surviving a save and reload in both document forms.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/strings/TfrmModemStrings.h"
#include "ui/editors/strings/TfrmStringAdd.h"

namespace telmara {
namespace {

// A missing child throws instead of failing softly, so googletest reports the exception and ends
// the test before a null is used.
template <typename T>
T& child(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    if (!widget) throw std::runtime_error(std::string("no child ") + name);
    return *widget;
}

// A saved document without the time of saving in its header.
QByteArray saved(Configuration& config, bool human)
{
    const QByteArray document = saveSettingsDocument(config, human, false).bytes;
    // The binary form loses its first 14 bytes and the readable form its DateTime attribute, so
    // two saves of an unchanged configuration compare equal.
    if (!human) return document.mid(14);
    return QString::fromUtf8(document)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

// What a user sees in the string dialog, and what the test types before "Ok".
struct SeenDialog {
    QString caption;
    QString name;
    QString value;
    bool nameReadOnly = false;
    // Stays "<hidden>" when the dialog has no initialValueEdit; "<editable>" marks one that exists
    // but is not read-only.
    QString initialValue = QStringLiteral("<hidden>");
};

// Any other modal is a failure; it is rejected from the event loop so its exec returns and the
// test can go on.
TfrmStringAdd* asDialog(QWidget* w)
{
    auto* dialog = qobject_cast<TfrmStringAdd*>(w);
    if (!dialog) {
        ADD_FAILURE() << "unexpected modal " << w->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(w)) QTimer::singleShot(0, d, &QDialog::reject);
    }
    return dialog;
}

// Records the dialog as shown, types `name` (unless null) and `value`, then clicks "Ok"
// from the event loop, since the click may open a message box.
test::ModalDriver::Handler typeAndOk(SeenDialog* seen, const QString& name, const QString& value)
{
    return [=](QWidget* w) {
        TfrmStringAdd* dialog = asDialog(w);
        if (!dialog) return;
        auto& nameEdit = child<QLineEdit>(*dialog, "nameEdit");
        auto& valueEdit = child<QLineEdit>(*dialog, "valueEdit");
        if (seen) {
            seen->caption = child<QWidget>(*dialog, "captionLabel").property("text").toString();
            seen->name = nameEdit.text();
            seen->value = valueEdit.text();
            seen->nameReadOnly = nameEdit.isReadOnly();
            if (auto* initial = dialog->findChild<QLineEdit*>(QStringLiteral("initialValueEdit")))
                seen->initialValue = initial->isReadOnly() ? initial->text() : "<editable>";
        }
        // A null name leaves the name field as shown, while an empty but non-null name would clear
        // it.
        if (!name.isNull()) nameEdit.setText(name);
        valueEdit.setText(value);
        auto& ok = child<QAbstractButton>(*dialog, "okButton");
        // The click is deferred until the handler has returned; with the button as the timer's
        // context, the click is dropped if the button is destroyed first.
        QTimer::singleShot(0, &ok, [&ok] { ok.click(); });
    };
}

// The dialog after a refusal: still open, the typed name kept; cancel it.
test::ModalDriver::Handler expectOpenAndCancel(const QString& typedName)
{
    return [=](QWidget* w) {
        TfrmStringAdd* dialog = asDialog(w);
        if (!dialog) return;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(child<QLineEdit>(*dialog, "nameEdit").text(), typedName);
        // The reject is deferred so the handler returns before the dialog's exec ends.
        QTimer::singleShot(0, dialog, &QDialog::reject);
    };
}

// Types `name` and clicks "Ok", whose refusal's message box the next handler answers; then
// expects the dialog still open with the typed name kept, and cancels it.
test::ModalDriver::Handler typeOkRefusedAndCancel(const QString& name)
{
    return [=](QWidget* w) {
        TfrmStringAdd* dialog = asDialog(w);
        if (!dialog) return;
        child<QLineEdit>(*dialog, "nameEdit").setText(name);
        child<QLineEdit>(*dialog, "valueEdit").setText(QStringLiteral("x"));
        child<QAbstractButton>(*dialog, "okButton").click();  // returns once the box is answered
        // The message box was answered inside the click, so by now the refusal has been handled
        // and the dialog must still be open.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(child<QLineEdit>(*dialog, "nameEdit").text(), name);
        dialog->reject();
    };
}

void waitUntilHandled(const test::ModalDriver& driver)
{
    // exec() returns only after every queued modal was answered; this only drains leftovers.
    QCoreApplication::processEvents();
    EXPECT_TRUE(driver.allHandled());
}

class ModemStringsPanel : public ::testing::Test {
protected:
    ModemStringsPanel()
    {
        // Walks the system tags in order and keeps the first node of type ntSystemValue as the
        // owner of the test action.
        for (TreeNode* n = host.config.fSystemTags; n; n = n->nextWithin(host.config.fSystemTags))
            if (n->is(TNodeType::ntSystemValue)) {
                owner = n;
                break;
            }
        users().push_back({"old", "1"});
        users().push_back({"other", "2"});
        TSchedEventAction message;
        message.ActionType = TTaskType::tsSendMessageToGroup;
        // The text cites both user strings, so a rename must rewrite "[str.old]" and a delete of
        // that string must be refused.
        message.AlarmText = QStringLiteral("level [str.old] of [str.other]");
        owner->dataAs<TSystemValueRec>()->Actions.append(message);
        panel.resize(600, 400);
        panel.show();
    }
    ~ModemStringsPanel() override
    {
        EXPECT_TRUE(driver.allHandled());
        EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join('\n').toStdString();
    }

    TModemStrings& strings() { return *host.config.fStrings->dataAs<TModemStrings>(); }
    TModemStringsArray& users() { return strings().UserStrings; }
    // The system strings are the first child of the strings node and the user strings its last.
    TreeNode* systemNode() { return host.config.fStrings->firstChild(); }
    TreeNode* userNode() { return host.config.fStrings->lastChild(); }
    QString ownerText() { return owner->dataAs<TSystemValueRec>()->Actions[0].AlarmText; }

    QTableView& table() { return child<QTableView>(panel, "stringTable"); }
    QPushButton& button(const QString& text)
    {
        for (QPushButton* b : panel.findChildren<QPushButton*>())
            if (b->text() == text) return *b;
        throw std::runtime_error("no button " + text.toStdString());
    }
    // A current index in column 0 is what enables Edit and Delete.
    void focusRow(int row) { table().setCurrentIndex(table().model()->index(row, 0)); }
    // Each row reads "name=value" from columns 0 and 1, so the expected lists show both parts.
    QStringList rows()
    {
        QStringList texts;
        const QAbstractItemModel& m = *table().model();
        for (int r = 0; r < m.rowCount(); ++r)
            texts << m.index(r, 0).data().toString() + "=" + m.index(r, 1).data().toString();
        return texts;
    }

    test::FakeEditorHost host;
    // Members start in declaration order, so the host and its configuration exist before the panel
    // is built on them.
    TfrmModemStrings panel{host};
    test::ModalDriver driver;
    TreeNode* owner = nullptr;
};

TEST_F(ModemStringsPanel, UserStringsAreAddedChangedAndDeletedAndSurviveSaving)
{
    panel.UpdateDisplayData(userNode());
    EXPECT_EQ(rows(), QStringList({"old=1", "other=2"}));
    EXPECT_TRUE(button("Add").isEnabled());
    // With no focused row only Add is enabled.
    EXPECT_FALSE(button("Edit").isEnabled());
    EXPECT_FALSE(button("Delete").isEnabled());

    // Add: trimmed name, value as typed, appended at the end and focused.
    SeenDialog seen;
    // The name is trimmed to "greeting" while the value " Hello " is kept with its spaces.
    driver.onNextModal(typeAndOk(&seen, "  greeting ", " Hello "));
    button("Add").click();
    waitUntilHandled(driver);
    EXPECT_EQ(seen.caption, "Adding a new string to the configuration");
    EXPECT_EQ(seen.initialValue, "<hidden>");
    EXPECT_EQ(users().back(), (TModemString{"greeting", " Hello "}));
    EXPECT_EQ(rows().last(), "greeting= Hello ");
    // The new string is the third row, index 2, and gets the focus.
    EXPECT_EQ(panel.focusedRow(), 2);
    // One stored change is reported, naming the user strings node.
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0], userNode());

    // Refusals keep the dialog open and store nothing.
    const struct {
        QString typed;
        QString message;
    } refusals[] = {
        {"_sys_mine", "_SYS_ string names are reserved for system use."},
        {"   ", "String name not defined."},
        {"GREETING", "String with the name GREETING already exists."},
    };
    for (const auto& r : refusals) {
        driver.onNextModal(typeOkRefusedAndCancel(r.typed));
        // The Ok answer is queued after the dialog handler because the refusal box opens from
        // within the dialog.
        driver.answerMessageBox(QMessageBox::Ok);
        button("Add").click();
        waitUntilHandled(driver);
        EXPECT_EQ(driver.texts().last(), r.message);
    }
    EXPECT_EQ(users().size(), 3u);
    EXPECT_EQ(host.changes.size(), 1u);

    // Edit with a rename rewrites every reference; cancel changes nothing.
    focusRow(0);
    EXPECT_TRUE(button("Edit").isEnabled());
    EXPECT_TRUE(button("Delete").isEnabled());
    // Opening Edit and cancelling must store nothing and report no change.
    driver.onNextModal(expectOpenAndCancel("old"));
    button("Edit").click();
    waitUntilHandled(driver);
    EXPECT_EQ(host.changes.size(), 1u);

    // The typed name " renamed" is stored trimmed.
    driver.onNextModal(typeAndOk(&seen, " renamed", "9"));
    button("Edit").click();
    waitUntilHandled(driver);
    EXPECT_EQ(seen.caption, "Change string");
    EXPECT_EQ(seen.name, "old");
    EXPECT_EQ(seen.value, "1");
    EXPECT_FALSE(seen.nameReadOnly);
    EXPECT_EQ(users()[0], (TModemString{"renamed", "9"}));
    // The rename rewrites the citation of the old name and leaves "[str.other]" as it was.
    EXPECT_EQ(ownerText(), "level [str.renamed] of [str.other]");
    EXPECT_EQ(rows()[0], "renamed=9");
    EXPECT_EQ(panel.focusedRow(), 0);
    EXPECT_EQ(host.changes.size(), 2u);

    // Delete of a string in use is refused with the places; "No" asks nothing more.
    driver.answerMessageBox(QMessageBox::No);
    button("Delete").click();
    waitUntilHandled(driver);
    EXPECT_EQ(driver.texts().last(), "Are you sure you want to delete the selected string?");
    // After "Yes" the use check refuses, and its box is answered with Ok.
    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Ok);
    button("Delete").click();
    waitUntilHandled(driver);
    const QString refusal = driver.texts().last();
    EXPECT_TRUE(
        refusal.startsWith("String \"renamed\" can not be deleted because it is used in "
                           "the following nodes:\r\n"))
        << refusal.toStdString();
    // The refusal lists the place that uses the string by the owner's caption.
    EXPECT_TRUE(refusal.contains(owner->caption())) << refusal.toStdString();
    EXPECT_EQ(users().size(), 3u);
    EXPECT_EQ(host.changes.size(), 2u);

    // Unused: deleted, later strings move up.
    owner->dataAs<TSystemValueRec>()->Actions.clear();
    driver.answerMessageBox(QMessageBox::Yes);
    button("Delete").click();
    waitUntilHandled(driver);
    EXPECT_EQ(rows(), QStringList({"other=2", "greeting= Hello "}));
    // Row 0 is deleted and the focus stays on row 0, which now holds "other".
    EXPECT_EQ(panel.focusedRow(), 0);
    EXPECT_EQ(host.changes.size(), 3u);

    // Both the binary (false) and readable (true) forms must reload the same user and system
    // strings.
    for (bool human : {false, true}) {
        SCOPED_TRACE(human);
        const QByteArray document = saveSettingsDocument(host.config, human, false).bytes;
        const auto reopened = loadConfiguration(document, human);
        const auto* back = reopened->fStrings->dataAs<TModemStrings>();
        EXPECT_EQ(back->UserStrings, users());
        EXPECT_EQ(back->SystemStrings, strings().SystemStrings);
    }
}

TEST_F(ModemStringsPanel, SystemStringGetsANewValueAndKeepsItsName)
{
    panel.UpdateDisplayData(systemNode());
    // Strings cannot be added to the system list.
    EXPECT_FALSE(button("Add").isEnabled());
    int row = -1;
    // Finds the row by name rather than by a fixed position in the system list.
    for (int i = 0; i < int(strings().SystemStrings.size()); ++i)
        if (strings().SystemStrings[std::size_t(i)].Name == "_SYS_VALUE_NA") row = i;
    ASSERT_GE(row, 0);
    focusRow(row);
    EXPECT_TRUE(button("Edit").isEnabled());
    // System strings can be edited but not deleted.
    EXPECT_FALSE(button("Delete").isEnabled());

    SeenDialog seen;
    // The typed "changed" has no effect because the name field is read-only; only the value "n/d"
    // is stored.
    driver.onNextModal(typeAndOk(&seen, "changed", "n/d"));  // the name field is read-only
    button("Edit").click();
    waitUntilHandled(driver);
    EXPECT_EQ(seen.caption, "Change string");
    EXPECT_TRUE(seen.nameReadOnly);
    // A read-only initial value field shows "N/A" for this system string.
    EXPECT_EQ(seen.initialValue, "N/A");
    EXPECT_EQ(strings().SystemStrings[std::size_t(row)], (TModemString{"_SYS_VALUE_NA", "n/d"}));
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0], systemNode());

    const auto reopened =
        loadConfiguration(saveSettingsDocument(host.config, true, false).bytes, true);
    EXPECT_EQ(reopened->fStrings->dataAs<TModemStrings>()->SystemStrings, strings().SystemStrings);
}

TEST_F(ModemStringsPanel, NoDialogOpensBeyondTheLastStringTheDocumentHolds)
{
    // Fills the user list up to kMaxUserStrings, naming each "s" plus its index so no two names
    // clash.
    while (int(users().size()) < kMaxUserStrings)
        users().push_back({QString("s%1").arg(users().size()), {}});
    panel.UpdateDisplayData(userNode());
    // Only a message box is expected; a string dialog opening now would be reported as unexpected.
    driver.answerMessageBox(QMessageBox::Ok);
    button("Add").click();
    waitUntilHandled(driver);
    EXPECT_EQ(driver.texts().last(), "No more than 255 user strings can be defined.");
    EXPECT_EQ(int(users().size()), kMaxUserStrings);
    EXPECT_TRUE(host.changes.empty());
}

// Showing nodes and moving the focus must not alter the configuration, not even a user string with
// an empty name as a loaded file may hold.
TEST_F(ModemStringsPanel, SelectingNodesChangesNothing)
{
    users().push_back({"", "unnamed from a file"});
    for (bool human : {false, true}) {
        const QByteArray before = saved(host.config, human);
        for (TreeNode* node : {userNode(), systemNode(), userNode(), systemNode()}) {
            panel.UpdateDisplayData(node);
            focusRow(1);
        }
        // A null node leaves the table empty and Edit disabled.
        panel.UpdateDisplayData(nullptr);
        EXPECT_TRUE(rows().isEmpty());
        EXPECT_FALSE(button("Edit").isEnabled());
        // The document saved after browsing must match the one saved before, byte for byte.
        EXPECT_EQ(saved(host.config, human), before);
    }
    EXPECT_TRUE(host.changes.empty());
}

}  // namespace
}  // namespace telmara
