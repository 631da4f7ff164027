#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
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
    DESCRIPTION "A row." INDEX { testIndex, IMPLIED testKey } ::= { testTable 1 }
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

class SnmpImportWindowTest : public ::testing::Test {
protected:
    SnmpImportWindowTest()
    {
        TreeNode* channel = addChannel(host.config);
        channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
        device = addDevice(host.config, channel);
        values = device->firstChild();
        selected = device;
    }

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
        return const_cast<MibObject*>(window.mibTree().findByLabel(label));
    }

    void focus(const QString& label)
    {
        QTreeWidgetItem* item = window.itemFor(label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        window.tree().setCurrentItem(item);
    }

    static void type(QLineEdit& edit, const QString& text)
    {
        edit.setText(text);
        Q_EMIT edit.textEdited(text);
    }

    QTemporaryDir dir;
    test::FakeEditorHost host;
    TreeNode* device;
    TreeNode* values;
    TreeNode* selected;
    TfrmSnmpImport window{host, [this] { return selected; }, QStringLiteral(TELMARA_APP_DIR),
                          nullptr};
    test::ModalDriver modals;
};

TEST_F(SnmpImportWindowTest, ShowsTheTreeAndTheDetailsOfTheFocusedRow)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Import from mib file"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    window.openFiles({write("test.mib", kModule)});
    ASSERT_NE(window.itemFor(QStringLiteral("testEntry")), nullptr);
    EXPECT_EQ(window.itemFor(QStringLiteral("testEvent")), nullptr);  // carries no value

    focus(QStringLiteral("testName"));
    EXPECT_EQ(window.detailText(QStringLiteral("Syntax:")), QStringLiteral("Octet String"));
    EXPECT_EQ(window.detailText(QStringLiteral("Access:")), QStringLiteral("READ-WRITE"));
    EXPECT_EQ(window.detailText(QStringLiteral("Object ID:")),
              QStringLiteral("1.3.6.1.4.1.99999.1.1"));
    EXPECT_EQ(window.detailText(QStringLiteral("Description:")),
              QStringLiteral("The name.\nSecond line."));
    EXPECT_EQ(window.instanceIdEdit().text(), QStringLiteral("0"));
    EXPECT_FALSE(window.instanceIdEdit().isHidden());
    EXPECT_TRUE(window.highInstanceIdEdit().isHidden());

    focus(QStringLiteral("testEntry"));
    EXPECT_EQ(window.detailText(QStringLiteral("Index:")),
              QStringLiteral(" testIndex IMPLIED testKey"));
    EXPECT_EQ(window.highInstanceIdEdit().text(), QStringLiteral("1"));
    EXPECT_FALSE(window.highInstanceIdEdit().isHidden());

    focus(QStringLiteral("testTable"));
    EXPECT_TRUE(window.instanceIdEdit().isHidden());
}

TEST_F(SnmpImportWindowTest, InstanceFieldsOfARowGoToItsColumnsAndMarksGoDown)
{
    window.openFiles({write("test.mib", kModule)});
    focus(QStringLiteral("testEntry"));
    type(window.instanceIdEdit(), QStringLiteral("2"));
    type(window.highInstanceIdEdit(), QStringLiteral("5"));
    EXPECT_EQ(object(QStringLiteral("testCount"))->lowInstance, 2);
    EXPECT_EQ(object(QStringLiteral("testCount"))->highInstance, 5);
    type(window.highInstanceIdEdit(), QStringLiteral("five"));
    EXPECT_EQ(object(QStringLiteral("testIndex"))->highInstance, -1);

    window.itemFor(QStringLiteral("testTable"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(window.itemFor(QStringLiteral("testCount"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(object(QStringLiteral("testCount"))->checked);
    window.itemFor(QStringLiteral("testEntry"))->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(object(QStringLiteral("testCount"))->checked);
    EXPECT_EQ(window.itemFor(QStringLiteral("testTable"))->checkState(0), Qt::Checked);
}

TEST_F(SnmpImportWindowTest, ImportIsOneStructureChangeAndOneCommittedChange)
{
    window.openFiles({write("test.mib", kModule)});
    focus(QStringLiteral("testEntry"));
    type(window.highInstanceIdEdit(), QStringLiteral("2"));
    window.itemFor(QStringLiteral("testCount"))->setCheckState(0, Qt::Checked);
    window.importMarked();
    EXPECT_EQ(host.structureChanges, std::vector<TreeNode*>{values});
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{values});
    ASSERT_EQ(values->childCount(), 2);
    EXPECT_EQ(values->firstChild()->dataAs<TSNMPValue>()->Oid,
              QStringLiteral(".1.3.6.1.4.1.99999.1.2.1.3.1"));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(SnmpImportWindowTest, RefusedImportsShowTheirMessageAndChangeNothing)
{
    window.openFiles({write("test.mib", kModule)});
    window.itemFor(QStringLiteral("testCount"))->setCheckState(0, Qt::Checked);
    window.tree().clearSelection();
    modals.answerMessageBox(QMessageBox::Ok);
    window.importMarked();

    focus(QStringLiteral("testCount"));
    type(window.instanceIdEdit(), QStringLiteral("0"));
    type(window.highInstanceIdEdit(), QStringLiteral("2147483647"));
    modals.answerMessageBox(QMessageBox::Ok);
    window.importMarked();

    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts()[0], QStringLiteral("No items selected for import"));
    EXPECT_TRUE(modals.texts()[1].contains(QStringLiteral("more than 1000")));
    EXPECT_EQ(values->childCount(), 0);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(SnmpImportWindowTest, UnreadableFilesAreReportedAndLeaveTheTreeAsItWas)
{
    window.openFiles({write("test.mib", kModule)});
    object(QStringLiteral("testCount"))->checked = true;
    modals.answerMessageBox(QMessageBox::Ok);
    window.openFiles(
        {write("broken.mib", "BROKEN-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE ::= {")});
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].startsWith(QStringLiteral("The file \"")))
        << modals.texts()[0].toStdString();
    EXPECT_TRUE(modals.texts()[0].contains(QStringLiteral("could not be read")));
    // The tree was not read again: the mark is still there.
    EXPECT_TRUE(object(QStringLiteral("testCount"))->checked);

    // The broken file is forgotten: the next file reads without a report.
    window.openFiles({write("IF-LESS-MIB.txt", "IF-LESS-MIB DEFINITIONS ::= BEGIN\nEND\n")});
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_NE(object(QStringLiteral("testCount")), nullptr);
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(SnmpImportWindowTest, AMissingReaderProgramIsReportedAndChangesNothing)
{
    TfrmSnmpImport orphan(
        host, [this] { return selected; }, dir.path(), nullptr);
    modals.answerMessageBox(QMessageBox::Ok);
    orphan.loadAllMibs();
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].startsWith(QStringLiteral("The MIB files could not be read")));
    EXPECT_TRUE(orphan.mibTree().empty());
}

TEST_F(SnmpImportWindowTest, LoadAllReadsTheShippedModulesAndClearForgetsThem)
{
    window.openFiles({write("test.mib", kModule)});
    window.loadAllMibs();
    EXPECT_NE(window.itemFor(QStringLiteral("ifHCInOctets")), nullptr);
    EXPECT_NE(window.itemFor(QStringLiteral("testCount")), nullptr);
    focus(QStringLiteral("ifXEntry"));
    EXPECT_EQ(window.detailText(QStringLiteral("Index:")), QStringLiteral(" ifIndex"));

    if (const char* shot = std::getenv("TELMARA_MIB_SCREENSHOT")) {
        window.resize(900, 600);
        window.tree().expandAll();
        focus(QStringLiteral("ifHCInOctets"));
        window.grab().save(QString::fromLocal8Bit(shot));
    }

    window.clearTree();
    EXPECT_EQ(window.tree().topLevelItemCount(), 0);
    window.loadAllMibs();
    EXPECT_NE(window.itemFor(QStringLiteral("sysDescr")), nullptr);
    EXPECT_EQ(window.itemFor(QStringLiteral("testCount")), nullptr);
}

TEST(SnmpImportFromMainWindow, TheCommandOpensOneToolWindowAndImportKeepsTheSelection)
{
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(QStringLiteral(TELMARA_APP_DIR));
    Configuration& config = window.configuration();
    TreeNode* channel = config.fCommChannels->firstChild();
    channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPManager;
    window.selectNode(channel);
    window.runCommand(CommandId::DevAdd);
    TreeNode* device = window.selectedNode();
    ASSERT_TRUE(device && device->is(TNodeType::ntDevice));
    QApplication::processEvents();

    window.runCommand(CommandId::ImportFromMib);
    window.runCommand(CommandId::ImportFromMib);
    const auto tools = window.findChildren<TfrmSnmpImport*>();
    ASSERT_EQ(tools.size(), 1);
    TfrmSnmpImport& import = *tools.front();
    EXPECT_TRUE(import.isVisible());
    EXPECT_FALSE(import.isModal());

    import.loadAllMibs();
    import.itemFor(QStringLiteral("sysDescr"))->setCheckState(0, Qt::Checked);
    import.tree().setCurrentItem(import.itemFor(QStringLiteral("sysDescr")));
    import.importMarked();
    EXPECT_EQ(window.selectedNode(), device);
    EXPECT_TRUE(window.isModified());
    const TreeNode* value = device->firstChild()->firstChild();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->dataAs<TSNMPValue>()->Oid, QStringLiteral(".1.3.6.1.2.1.1.1.0"));
}

}  // namespace
}  // namespace telmara
