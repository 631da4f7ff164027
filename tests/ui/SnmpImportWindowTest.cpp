/*
 * Drives the MIB import tool window through its public hooks and synthetic input, checking how it
 * reads MIB text, shows and marks objects, filters by search, and adds SNMP values to a
 * configuration. Two module texts feed most tests: one with a scalar, a one-index table and a
 * notification, and one whose type import cannot be resolved and whose table has two indexes. The
 * fixture writes modules into a temporary folder and opens them through readWith, which waits for
 * the asynchronous reader before checking. Modal boxes are answered in advance through the modal
 * driver, and the fake host records structure and content changes for checks after importMarked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/CommRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "ui/dialogs/mib/TfrmSnmpImport.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

// Numbered under the standard enterprises arc, so testName resolves to 1.3.6.1.4.1 + 99999
// (testMib) + 1 (testObjects) + 1 = 1.3.6.1.4.1.99999.1.1, as the details test expects.
const QByteArray kModule = R"(TEST-MIB DEFINITIONS ::= BEGIN
IMPORTS
    OBJECT-TYPE, NOTIFICATION-TYPE, Counter32, Integer32, enterprises FROM SNMPv2-SMI
    DisplayString FROM SNMPv2-TC;
testMib    OBJECT IDENTIFIER ::= { enterprises 99999 }
testObjects OBJECT IDENTIFIER ::= { testMib 1 }
testName OBJECT-TYPE
    SYNTAX DisplayString MAX-ACCESS read-write STATUS current
    DESCRIPTION "The name.
                 Second line."
    ::= { testObjects 1 }
testTable OBJECT-TYPE
    SYNTAX SEQUENCE OF TestEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Rows." ::= { testObjects 2 }
testEntry OBJECT-TYPE
    SYNTAX TestEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "A row." INDEX { testIndex } ::= { testTable 1 }
TestEntry ::= SEQUENCE { testIndex Integer32, testKey DisplayString, testCount Counter32 }
testIndex OBJECT-TYPE
    SYNTAX Integer32 (1..100) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Index." ::= { testEntry 1 }
testKey OBJECT-TYPE
    SYNTAX DisplayString MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Key." ::= { testEntry 2 }
testCount OBJECT-TYPE
    SYNTAX Counter32 MAX-ACCESS read-only STATUS current
    DESCRIPTION "Count." ::= { testEntry 3 }
testEvent NOTIFICATION-TYPE
    OBJECTS { testCount } STATUS current DESCRIPTION "An event." ::= { testMib 2 }
END
)";

// A UPS maker's module: its temperature type comes from a module that is not there, and its
// output table has two indexes.
const QByteArray kUpsModule = R"(ACME-UPS-MIB DEFINITIONS ::= BEGIN
IMPORTS
    MODULE-IDENTITY, OBJECT-TYPE, Integer32, Gauge32, TimeTicks, enterprises FROM SNMPv2-SMI
    DisplayString FROM SNMPv2-TC
    AcmeTemperature FROM ACME-TC;
acmeUps MODULE-IDENTITY
    LAST-UPDATED "202601010000Z" ORGANIZATION "Acme Power" CONTACT-INFO "support@acme.invalid"
    DESCRIPTION "Management of Acme uninterruptible power supplies." ::= { enterprises 61235 }
upsObjects OBJECT IDENTIFIER ::= { acmeUps 1 }
upsIdent   OBJECT IDENTIFIER ::= { upsObjects 1 }
upsBattery OBJECT IDENTIFIER ::= { upsObjects 2 }
upsOutput  OBJECT IDENTIFIER ::= { upsObjects 3 }
upsIdentModel OBJECT-TYPE SYNTAX DisplayString (SIZE (0..32)) MAX-ACCESS read-only STATUS current
    DESCRIPTION "The model of the UPS." ::= { upsIdent 1 }
upsIdentFirmware OBJECT-TYPE SYNTAX DisplayString MAX-ACCESS read-only STATUS current
    DESCRIPTION "The firmware version." ::= { upsIdent 2 }
upsIdentName OBJECT-TYPE SYNTAX DisplayString MAX-ACCESS read-write STATUS current
    DESCRIPTION "A name given by the operator." ::= { upsIdent 10 }
upsBatteryStatus OBJECT-TYPE
    SYNTAX INTEGER { unknown(1), normal(2), low(3), depleted(4) }
    MAX-ACCESS read-only STATUS current
    DESCRIPTION "The state of the battery." ::= { upsBattery 1 }
upsSecondsOnBattery OBJECT-TYPE SYNTAX TimeTicks MAX-ACCESS read-only STATUS current
    DESCRIPTION "Time on battery power." ::= { upsBattery 2 }
upsBatteryCharge OBJECT-TYPE SYNTAX Gauge32 (0..100) UNITS "percent" MAX-ACCESS read-only
    STATUS current DESCRIPTION "Remaining charge." ::= { upsBattery 4 }
upsBatteryTemperature OBJECT-TYPE SYNTAX AcmeTemperature MAX-ACCESS read-only STATUS current
    DESCRIPTION "Battery temperature." ::= { upsBattery 7 }
upsOutputTable OBJECT-TYPE SYNTAX SEQUENCE OF UpsOutputEntry MAX-ACCESS not-accessible
    STATUS current DESCRIPTION "Output lines per output group." ::= { upsOutput 2 }
upsOutputEntry OBJECT-TYPE SYNTAX UpsOutputEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "One output line." INDEX { upsOutputGroup, upsOutputLine }
    ::= { upsOutputTable 1 }
UpsOutputEntry ::= SEQUENCE { upsOutputGroup Integer32, upsOutputLine Integer32,
    upsOutputVoltage Integer32, upsOutputCurrent Integer32, upsOutputPower Integer32 }
upsOutputGroup OBJECT-TYPE SYNTAX Integer32 (1..8) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "The output group." ::= { upsOutputEntry 1 }
upsOutputLine OBJECT-TYPE SYNTAX Integer32 (1..3) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "The line of the group." ::= { upsOutputEntry 2 }
upsOutputVoltage OBJECT-TYPE SYNTAX Integer32 UNITS "V" MAX-ACCESS read-only STATUS current
    DESCRIPTION "Output voltage." ::= { upsOutputEntry 3 }
upsOutputCurrent OBJECT-TYPE SYNTAX Integer32 UNITS "0.1 A" MAX-ACCESS read-only STATUS current
    DESCRIPTION "Output current." ::= { upsOutputEntry 4 }
upsOutputPower OBJECT-TYPE SYNTAX Integer32 UNITS "W" MAX-ACCESS read-only STATUS current
    DESCRIPTION "Output power." ::= { upsOutputEntry 5 }
upsOutputSwitch OBJECT-TYPE SYNTAX INTEGER { off(1), on(2) } MAX-ACCESS read-write
    STATUS current DESCRIPTION "Switches the output." ::= { upsOutput 1 }
END
)";

// Runs a command that reads MIB files and waits, in the event loop, for its end.
void readWith(TfrmSnmpImport& tool, const std::function<void()>& command)
{
    // Set by the readingFinished handler, so a command that finishes before returning is told
    // apart from one still running.
    bool finished = false;
    QEventLoop loop;
    // Connected before the command runs, so a finish signal raised inside the command itself is
    // not missed.
    const auto connection = QObject::connect(&tool, &TfrmSnmpImport::readingFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    command();
    // After the command, reading is either still running or already over; neither means the
    // command never started a read.
    EXPECT_TRUE(tool.isReading() || finished);
    // The loop only runs when the finish has not come yet; entering it after a synchronous finish
    // would wait for the guard timer.
    if (!finished) {
        QTimer guard;  // only against a hang: the reader itself has a time limit
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        // 180000 ms is three minutes; on timeout the loop quits with finished still false, and the
        // assertion below fails the test.
        guard.start(180000);
        loop.exec();
    }
    // Dropped before returning because the handler captures this function's locals by reference
    // and must not run once they are gone.
    QObject::disconnect(connection);
    // ASSERT in a void helper returns only from the helper; the calling test continues past it.
    ASSERT_TRUE(finished);
    EXPECT_FALSE(tool.isReading());
}

// Sends a left press and release 5 pixels into the widget directly to it, without a real mouse, so
// focus and click handling run synchronously.
void click(QWidget& widget)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// Sends a key press and release to the widget; text is what a line edit inserts, so an empty text
// acts only as a shortcut or command key.
void key(QWidget& widget, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

void typeText(QWidget& widget, const QString& text)
{
    // Each character goes out as Key_unknown with its text, so the line edit inserts it as typed
    // input and emits textEdited each time.
    for (const QChar c : text) key(widget, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// Builds one SNMP manager channel with one device and the import window under test; tests retarget
// the import by reassigning selected.
class SnmpImportWindowTest : public ::testing::Test {
protected:
    // The window member is built before this body runs; its selection lambda reads selected only
    // when called, so setting it here is in time.
    SnmpImportWindowTest()
    {
        TreeNode* channel = addChannel(host.config);
        channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
        device = addDevice(host.config, channel);
        // The device's first child is where imports land while the device itself is the selection,
        // as the change checks below show.
        values = device->firstChild();
        selected = device;
    }

    // The file is written inside the temporary folder and its full path returned; a failed open is
    // only reported, and the path is returned anyway.
    QString write(const char* name, const QByteArray& text) const
    {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    MibObject* object(const QString& label) const
    {
        // The tree hands back a const object; tests cast it to set or read marks and instance
        // fields directly.
        return const_cast<MibObject*>(window.mibTree().findByLabel(label));
    }

    // Makes the labelled row current, which is what fills the detail labels and instance fields; a
    // missing row ends only this helper.
    void focus(const QString& label)
    {
        QTreeWidgetItem* item = window.itemFor(label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        window.tree().setCurrentItem(item);
    }

    static void type(QLineEdit& edit, const QString& text)
    {
        edit.setText(text);
        // setText alone does not emit textEdited, which the window listens to for storing instance
        // values, so the signal is raised by hand.
        Q_EMIT edit.textEdited(text);
    }

    void open(const QStringList& files)
    {
        readWith(window, [&] { window.openFiles(files); });
    }
    void loadAll()
    {
        readWith(window, [&] { window.loadAllMibs(); });
    }

    QTemporaryDir dir;
    test::FakeEditorHost host;
    TreeNode* device;
    TreeNode* values;
    TreeNode* selected;
    // The program folder holds the reader program and shipped modules; the orphan and slow tests
    // pass the temporary folder instead.
    TfrmSnmpImport window{host, [this] { return selected; }, QStringLiteral(TELMARA_APP_DIR),
                          nullptr};
    // Answers queued modal boxes and records their texts; boxes with no queued answer show up in
    // unexpected().
    test::ModalDriver modals;
};

TEST_F(SnmpImportWindowTest, ShowsTheTreeAndTheDetailsOfTheFocusedRow)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Import from mib file"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    open({write("test.mib", kModule)});
    ASSERT_NE(window.itemFor(QStringLiteral("testEntry")), nullptr);
    // Notifications carry no value and get no row in the tree.
    EXPECT_EQ(window.itemFor(QStringLiteral("testEvent")), nullptr);  // carries no value

    focus(QStringLiteral("testName"));
    EXPECT_EQ(window.detailText(QStringLiteral("Syntax:")), QStringLiteral("Octet String"));
    EXPECT_EQ(window.detailText(QStringLiteral("Access:")), QStringLiteral("READ-WRITE"));
    EXPECT_EQ(window.detailText(QStringLiteral("Object ID:")),
              QStringLiteral("1.3.6.1.4.1.99999.1.1"));
    EXPECT_EQ(window.detailText(QStringLiteral("Description:")),
              QStringLiteral("The name.\nSecond line."));
    // A scalar starts with instance 0 and one visible instance field; the high field stays hidden.
    EXPECT_EQ(window.instanceIdEdit().text(), QStringLiteral("0"));
    EXPECT_FALSE(window.instanceIdEdit().isHidden());
    EXPECT_TRUE(window.highInstanceIdEdit().isHidden());

    focus(QStringLiteral("testEntry"));
    // The index text is the INDEX list with a leading space, here one name.
    EXPECT_EQ(window.detailText(QStringLiteral("Index:")), QStringLiteral(" testIndex"));
    EXPECT_EQ(window.highInstanceIdEdit().text(), QStringLiteral("1"));
    EXPECT_FALSE(window.highInstanceIdEdit().isHidden());

    // A table row itself takes no instance, so its instance field is hidden.
    focus(QStringLiteral("testTable"));
    EXPECT_TRUE(window.instanceIdEdit().isHidden());
}

TEST_F(SnmpImportWindowTest, InstanceFieldsOfARowGoToItsColumnsAndMarksGoDown)
{
    open({write("test.mib", kModule)});
    focus(QStringLiteral("testEntry"));
    // Instance values typed on a row are stored on its columns: testCount gets low 2 and high 5.
    type(window.instanceIdEdit(), QStringLiteral("2"));
    type(window.highInstanceIdEdit(), QStringLiteral("5"));
    EXPECT_EQ(object(QStringLiteral("testCount"))->lowInstance, 2);
    EXPECT_EQ(object(QStringLiteral("testCount"))->highInstance, 5);
    // A non-numeric high value stores -1 on the columns.
    type(window.highInstanceIdEdit(), QStringLiteral("five"));
    EXPECT_EQ(object(QStringLiteral("testIndex"))->highInstance, -1);

    // Checking the table checks every row below; unchecking the entry clears its columns but
    // leaves the table's own check state as it was.
    window.itemFor(QStringLiteral("testTable"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(window.itemFor(QStringLiteral("testCount"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(object(QStringLiteral("testCount"))->checked);
    window.itemFor(QStringLiteral("testEntry"))->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(object(QStringLiteral("testCount"))->checked);
    EXPECT_EQ(window.itemFor(QStringLiteral("testTable"))->checkState(0), Qt::Checked);
}

TEST_F(SnmpImportWindowTest, ImportIsOneStructureChangeAndOneCommittedChange)
{
    open({write("test.mib", kModule)});
    focus(QStringLiteral("testEntry"));
    // With the row's high instance 2, the one marked column yields two values, instances 1 and 2.
    type(window.highInstanceIdEdit(), QStringLiteral("2"));
    window.itemFor(QStringLiteral("testCount"))->setCheckState(0, Qt::Checked);
    window.importMarked();
    // The whole import counts as one structure change and one committed change, both on the values
    // folder.
    EXPECT_EQ(host.structureChanges, std::vector<TreeNode*>{values});
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{values});
    ASSERT_EQ(values->childCount(), 2);
    // testTable 2, testEntry 1, testCount 3, then instance 1: .1.3.6.1.4.1.99999.1.2.1.3.1.
    EXPECT_EQ(values->firstChild()->dataAs<TSNMPValue>()->Oid,
              QStringLiteral(".1.3.6.1.4.1.99999.1.2.1.3.1"));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(SnmpImportWindowTest, RefusedImportsShowTheirMessageAndChangeNothing)
{
    open({write("test.mib", kModule)});
    window.itemFor(QStringLiteral("testCount"))->setCheckState(0, Qt::Checked);
    // A mark with no current row is refused with the first message.
    window.tree().clearSelection();
    modals.answerMessageBox(QMessageBox::Ok);
    window.importMarked();

    focus(QStringLiteral("testCount"));
    type(window.instanceIdEdit(), QStringLiteral("0"));
    // Range 0..2147483647 would give 2147483648 values, far above the 1000 limit, so the second
    // import is refused too.
    type(window.highInstanceIdEdit(), QStringLiteral("2147483647"));
    modals.answerMessageBox(QMessageBox::Ok);
    window.importMarked();

    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts()[0], QStringLiteral("No items selected for import"));
    EXPECT_TRUE(modals.texts()[1].contains(QStringLiteral("more than 1000")));
    // Neither refusal adds a value or reports a change to the host.
    EXPECT_EQ(values->childCount(), 0);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(SnmpImportWindowTest, UnreadableFilesAreReportedAndLeaveTheTreeAsItWas)
{
    open({write("test.mib", kModule)});
    object(QStringLiteral("testCount"))->checked = true;
    modals.answerMessageBox(QMessageBox::Ok);
    // The text stops inside an OID value, so the reader fails on this file.
    open({write("broken.mib", "BROKEN-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE ::= {")});
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].startsWith(QStringLiteral("The file \"")))
        << modals.texts()[0].toStdString();
    EXPECT_TRUE(modals.texts()[0].contains(QStringLiteral("could not be read")));
    // The tree was not read again: the mark is still there.
    EXPECT_TRUE(object(QStringLiteral("testCount"))->checked);

    // The broken file is forgotten: the next file reads without a report.
    open({write("IF-LESS-MIB.txt", "IF-LESS-MIB DEFINITIONS ::= BEGIN\nEND\n")});
    // Still one message: the broken file was not read again with the new one.
    EXPECT_EQ(modals.texts().size(), 1);
    // The earlier module stays in the tree after the later read.
    EXPECT_NE(object(QStringLiteral("testCount")), nullptr);
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(SnmpImportWindowTest, AMissingReaderProgramIsReportedAndChangesNothing)
{
    // The temporary folder is empty here, so the window finds no reader program to run.
    TfrmSnmpImport orphan(
        host, [this] { return selected; }, dir.path(), nullptr);
    modals.answerMessageBox(QMessageBox::Ok);
    readWith(orphan, [&] { orphan.loadAllMibs(); });
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].startsWith(QStringLiteral("The MIB files could not be read")));
    // The failed read leaves the orphan window's tree empty.
    EXPECT_TRUE(orphan.mibTree().empty());
}

TEST_F(SnmpImportWindowTest, TheWindowStaysLiveWhileReadingAndMayCloseMeanwhile)
{
    const QString reader = write("telmara-mib-reader", "#!/bin/sh\nexec sleep 600\n");
    // Without the owner execute bit the script could not be started as a program.
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto slow = std::make_unique<TfrmSnmpImport>(
        host, [this] { return selected; }, dir.path(), nullptr);
    slow->loadAllMibs();
    EXPECT_TRUE(slow->isReading());
    EXPECT_EQ(slow->statusText(), QStringLiteral("Reading the MIB files..."));
    // Events are processed while reading, so the window does not block the loop.
    QApplication::processEvents();  // the event loop runs on
    EXPECT_TRUE(slow->isReading());
    slow.reset();  // stops the reader; no answer arrives later
    QApplication::processEvents();
    // Destroying the window mid-read produces no late message box.
    EXPECT_TRUE(modals.texts().isEmpty());
}

TEST_F(SnmpImportWindowTest, LoadAllReadsTheShippedModulesAndClearForgetsThem)
{
    open({write("test.mib", kModule)});
    // Loading all shipped modules adds to what is open rather than replacing it: both ifHCInOctets
    // and testCount are present.
    loadAll();
    EXPECT_NE(window.itemFor(QStringLiteral("ifHCInOctets")), nullptr);
    EXPECT_NE(window.itemFor(QStringLiteral("testCount")), nullptr);
    focus(QStringLiteral("ifXEntry"));
    EXPECT_EQ(window.detailText(QStringLiteral("Index:")), QStringLiteral(" ifIndex"));

    // Saves a picture of the expanded tree only when the variable names a target file.
    if (const char* shot = std::getenv("TELMARA_MIB_SCREENSHOT")) {
        window.resize(900, 600);
        window.tree().expandAll();
        focus(QStringLiteral("ifHCInOctets"));
        window.grab().save(QString::fromLocal8Bit(shot));
    }

    // Clearing empties the tree and drops the opened file, so the next load-all brings only
    // shipped modules.
    window.clearTree();
    EXPECT_EQ(window.tree().topLevelItemCount(), 0);
    loadAll();
    EXPECT_NE(window.itemFor(QStringLiteral("sysDescr")), nullptr);
    EXPECT_EQ(window.itemFor(QStringLiteral("testCount")), nullptr);
}

TEST_F(SnmpImportWindowTest, AVendorModuleWithAMissingImportLoadsWithWarnings)
{
    open({write("ACME-UPS-MIB.my", kUpsModule)});
    // A missing import module does not raise a message box; it is named in the status line with
    // the file that needs it.
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'\n').toStdString();
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("ACME-TC")))
        << window.statusText().toStdString();
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("ACME-UPS-MIB.my")));

    // Siblings by number: 1, 2, 10 (not 1, 10, 2).
    const QTreeWidgetItem* ident = window.itemFor(QStringLiteral("upsIdent"));
    ASSERT_NE(ident, nullptr);
    // Sorting by number puts upsIdentName, arc 10, third.
    ASSERT_EQ(ident->childCount(), 3);
    EXPECT_EQ(ident->child(2)->text(0), QStringLiteral("upsIdentName"));

    // The object of an unknown type is there, with a warning, and is not imported.
    QTreeWidgetItem* temperature = window.itemFor(QStringLiteral("upsBatteryTemperature"));
    ASSERT_NE(temperature, nullptr);
    // The unresolved type is flagged on the row's tooltip and in its syntax detail.
    EXPECT_FALSE(temperature->toolTip(0).isEmpty());
    focus(QStringLiteral("upsBatteryTemperature"));
    EXPECT_TRUE(window.detailText(QStringLiteral("Syntax:")).contains(QStringLiteral("not known")));

    if (const char* shot = std::getenv("TELMARA_MIB_SCREENSHOT")) {
        window.resize(900, 620);
        window.tree().expandAll();
        focus(QStringLiteral("upsOutputEntry"));
        window.grab().save(QString::fromLocal8Bit(shot));
    }

    window.itemFor(QStringLiteral("upsBattery"))->setCheckState(0, Qt::Checked);
    focus(QStringLiteral("upsBattery"));
    // upsBattery holds four objects; the one of unknown type is skipped, leaving three values and
    // one group.
    window.importMarked();
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{values});
    // A values group and three values; the temperature is left out and said so.
    EXPECT_EQ(window.statusText(),
              QStringLiteral("3 values were added. 1 values group was added. 1 marked object "
                             "was left out."));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(SnmpImportWindowTest, TwoIndexRowsTakeIndexValuesAndNothingImportedIsExplained)
{
    open({write("ACME-UPS-MIB.my", kUpsModule)});
    focus(QStringLiteral("upsOutputEntry"));
    // A two-index row starts with one value per index, 1.1.
    EXPECT_EQ(window.instanceIdEdit().text(), QStringLiteral("1.1"));
    type(window.instanceIdEdit(), QStringLiteral("2.1"));
    // The high value replaces only the last index part: 2.1 through 2.3, three values.
    type(window.highInstanceIdEdit(), QStringLiteral("3"));
    window.itemFor(QStringLiteral("upsOutputPower"))->setCheckState(0, Qt::Checked);
    window.importMarked();
    EXPECT_EQ(window.statusText(), QStringLiteral("3 values were added."));
    QStringList oids;
    for (const auto& v : values->children()) oids << v->dataAs<TSNMPValue>()->Oid;
    // Column upsOutputPower (.5) of upsOutputEntry (.2.1) under upsOutput (.3), followed by the
    // first index 2.
    const QString column = QStringLiteral(".1.3.6.1.4.1.61235.1.3.2.1.5.2.");
    EXPECT_EQ(oids, QStringList({column + "1", column + "2", column + "3"}));

    // Under the commands only writable objects count: none of the marked is.
    selected = device->lastChild();
    ASSERT_TRUE(selected->is(TNodeType::ntCommandsFolder));
    modals.answerMessageBox(QMessageBox::Ok);
    window.importMarked();
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].startsWith(QStringLiteral("Nothing was imported")))
        << modals.texts()[0].toStdString();
    // The refused import leaves the commands folder empty.
    EXPECT_EQ(selected->childCount(), 0);
}

TEST_F(SnmpImportWindowTest, TheSearchBoxShowsMatchesWithTheirAncestors)
{
    open({write("ACME-UPS-MIB.my", kUpsModule)});
    // Shown so the line edit can take focus and keyboard input from the click.
    window.show();
    QLineEdit& search = window.searchEdit();
    click(search);
    typeText(search, QStringLiteral("charge"));
    // True only for a row that exists and is not hidden by the search.
    const auto shown = [this](const char* label) {
        const QTreeWidgetItem* item = window.itemFor(QString::fromLatin1(label));
        return item && !item->isHidden();
    };
    EXPECT_TRUE(shown("upsBatteryCharge"));
    EXPECT_TRUE(shown("upsBattery"));
    EXPECT_TRUE(shown("acmeUps"));
    // Ancestors of a match are expanded as well as shown.
    EXPECT_TRUE(window.itemFor(QStringLiteral("upsBattery"))->isExpanded());
    EXPECT_FALSE(shown("upsBatteryStatus"));
    EXPECT_FALSE(shown("upsIdent"));

    // An identifier finds its object and everything below it.
    key(search, Qt::Key_A, Qt::ControlModifier);
    // This is upsOutputTable's OID; matches include everything below it, while upsOutputSwitch
    // (.3.1) stays hidden.
    typeText(search, QStringLiteral(".1.3.6.1.4.1.61235.1.3.2"));
    EXPECT_TRUE(shown("upsOutputTable"));
    EXPECT_TRUE(shown("upsOutputVoltage"));
    EXPECT_FALSE(shown("upsOutputSwitch"));
    EXPECT_FALSE(shown("upsBatteryCharge"));

    key(search, Qt::Key_A, Qt::ControlModifier);
    // Emptying the search shows every row again.
    key(search, Qt::Key_Backspace);
    EXPECT_TRUE(shown("upsOutputSwitch"));
    EXPECT_TRUE(shown("upsBatteryStatus"));
}

TEST(SnmpImportFromMainWindow, TheCommandOpensOneToolWindowAndImportKeepsTheSelection)
{
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(QStringLiteral(TELMARA_APP_DIR));
    Configuration& config = window.configuration();
    TreeNode* channel = config.fCommChannels->firstChild();
    channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
    window.selectNode(channel);
    // Adding a device selects it, which the import later must leave selected.
    window.runCommand(CommandId::DevAdd);
    TreeNode* device = window.selectedNode();
    ASSERT_TRUE(device && device->is(TNodeType::ntDevice));
    QApplication::processEvents();

    window.runCommand(CommandId::ImportFromMib);
    // A second run of the command reuses the open tool window instead of creating another.
    window.runCommand(CommandId::ImportFromMib);
    const auto tools = window.findChildren<TfrmSnmpImport*>();
    ASSERT_EQ(tools.size(), 1);
    TfrmSnmpImport& import = *tools.front();
    EXPECT_TRUE(import.isVisible());
    // The tool is not modal, so the main window stays usable while it is open.
    EXPECT_FALSE(import.isModal());

    readWith(import, [&] { import.loadAllMibs(); });
    import.itemFor(QStringLiteral("sysDescr"))->setCheckState(0, Qt::Checked);
    import.tree().setCurrentItem(import.itemFor(QStringLiteral("sysDescr")));
    import.importMarked();
    // Importing does not move the main window's selection, yet marks the configuration modified.
    EXPECT_EQ(window.selectedNode(), device);
    EXPECT_TRUE(window.isModified());
    const TreeNode* value = device->firstChild()->firstChild();
    ASSERT_NE(value, nullptr);
    // sysDescr is 1.3.6.1.2.1.1.1, and the scalar instance 0 is appended.
    EXPECT_EQ(value->dataAs<TSNMPValue>()->Oid, QStringLiteral(".1.3.6.1.2.1.1.1.0"));
}

}  // namespace
}  // namespace telmara
