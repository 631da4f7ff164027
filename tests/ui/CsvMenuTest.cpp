// A device's tags out to a CSV table and back in, from the tree's context menu.

#include <gtest/gtest.h>

#include <QFileDialog>

#include "TagToolsFixture.h"

namespace telmara {
namespace {

// Sets up a Pump device with a value Level, a values group Tanks holding Depth, and a command
// Start, plus an empty Tank device, all on the first channel.
class CsvMenuTest : public test::TagToolsFixture {
protected:
    CsvMenuTest()
    {
        pump = add(firstChannel(), CommandId::DevAdd, QStringLiteral("Pump"));
        add(pump, CommandId::ValAdd, QStringLiteral("Level"));
        tanks = add(pump, CommandId::ValGrAdd, QStringLiteral("Tanks"));
        add(tanks, CommandId::ValAdd, QStringLiteral("Depth"));
        add(pump, CommandId::CmdAdd, QStringLiteral("Start"));
        tank = add(firstChannel(), CommandId::DevAdd, QStringLiteral("Tank"));
    }

    // Exports `node` through its menu item to `file`; returns the file dialog's proposed name.
    QString exportTo(TreeNode* node, const QString& file)
    {
        QString proposed;
        // Records the file name the save dialog proposes before test::chooseFile answers it, so
        // the test can check the name derived from the device caption.
        modals.onNextModal([&proposed, file](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w);
                dialog && !dialog->selectedFiles().isEmpty())
                proposed = QFileInfo(dialog->selectedFiles().constFirst()).fileName();
            test::chooseFile(file)(w);
        });
        menuItemOn(node, "miExportTagCsv")->trigger();
        // Fails if the menu action opened no file dialog for the hook to handle.
        EXPECT_TRUE(modals.allHandled());
        return proposed;
    }

    QByteArray read(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }

    // Walks the device's subtree with nextWithin and counts value and command nodes at any depth,
    // the bool adding 0 or 1. For Pump this gives Level, Depth and Start, which is 3.
    int tagCount(const TreeNode* device) const
    {
        int n = 0;
        for (const TreeNode* t = device->firstChild(); t; t = t->nextWithin(device))
            n += t->is(TNodeType::ntValue) || t->is(TNodeType::ntCommand);
        return n;
    }

    TreeNode* pump = nullptr;
    TreeNode* tanks = nullptr;
    TreeNode* tank = nullptr;
};

TEST_F(CsvMenuTest, ExportThenImportIntoAnEmptyDeviceGivesTheSameTable)
{
    const QString pumpCsv = path(QStringLiteral("pump.csv"));
    EXPECT_EQ(exportTo(pump, pumpCsv), QStringLiteral("Pump.csv"));
    const QByteArray table = read(pumpCsv);
    // The row for Depth names its group Tanks in the second field. The fields are separated by ';'
    // and the lines end in CRLF.
    ASSERT_TRUE(table.contains("\r\nValue;Tanks;Depth;")) << table.toStdString();
    // Saving first clears the modified flag, so isModified afterwards shows that the import itself
    // changed the configuration.
    saveWindow();

    modals.onNextModal(test::chooseFile(pumpCsv));
    const int changesBefore = layoutChanges;
    menuItemOn(tank, "miImportTagCsv")->trigger();
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
    EXPECT_EQ(tagCount(tank), 3);
    EXPECT_TRUE(window.isModified());
    EXPECT_EQ(window.selectedNode(), tank);
    // layoutChanges is the fixture's counter of model layout notifications; it must grow so that
    // the views show the imported tags.
    EXPECT_GT(layoutChanges, changesBefore) << "the views were not told of the new tags";

    const QString tankCsv = path(QStringLiteral("tank.csv"));
    EXPECT_EQ(exportTo(tank, tankCsv), QStringLiteral("Tank.csv"));
    // A round trip into a different, empty device must reproduce the exported bytes exactly.
    EXPECT_EQ(read(tankCsv).toStdString(), table.toStdString());
}

TEST_F(CsvMenuTest, ARefusedImportNamesTheFailingLineAndChangesNothing)
{
    const QString pumpCsv = path(QStringLiteral("pump.csv"));
    exportTo(pump, pumpCsv);
    QList<QByteArray> lines = read(pumpCsv).split('\n');
    int bad = 0;
    while (bad < lines.size() && !lines[bad].startsWith("Value;Tanks;Depth;")) ++bad;
    ASSERT_LT(bad, lines.size());
    lines[bad].replace("Value;Tanks;Depth;", "Value;Tanks;Bad!;");
    const QString broken = path(QStringLiteral("broken.csv"));
    writeFileAtomically(broken, lines.join('\n'));
    saveWindow();
    const QByteArray before = configBytes();

    modals.onNextModal(test::chooseFile(broken));
    modals.answerMessageBox(QMessageBox::Ok);
    menuItemOn(tank, "miImportTagCsv")->trigger();
    ASSERT_EQ(modals.texts().size(), 1);
    // Lines are 0-based in the list but 1-based in the message, hence bad + 1.
    EXPECT_TRUE(modals.texts()[0].contains(
        QStringLiteral("\nLine %1: Identificator must not contain special characters")
            .arg(bad + 1)))
        << modals.texts()[0].toStdString();
    // A refused import is all or nothing: no tags are added, the saved bytes are unchanged, and
    // the window stays unmodified.
    EXPECT_EQ(tagCount(tank), 0);
    EXPECT_EQ(configBytes(), before);
    EXPECT_FALSE(window.isModified());

    // Many failing rows: the box lists the first ones and holds all in its details.
    QByteArray many = lines[0] + '\n';
    for (int i = 0; i < 14; ++i) many += lines[bad] + '\n';
    writeFileAtomically(broken, many);
    QString text;
    QString details;
    modals.onNextModal(test::chooseFile(broken));
    modals.onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        details = box->detailedText();
        box->accept();
    });
    menuItemOn(tank, "miImportTagCsv")->trigger();
    EXPECT_EQ(text.count(QStringLiteral("\nLine ")), 12) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n... and 2 more"))) << text.toStdString();
    EXPECT_EQ(details.count(QStringLiteral("Line ")), 14);
    EXPECT_TRUE(details.contains(QStringLiteral("Line 15: "))) << details.toStdString();
    EXPECT_EQ(tagCount(tank), 0);
}

TEST_F(CsvMenuTest, OfferedOnModbusDevicesAndTheirValuesGroups)
{
    // Both menu items must be visible on Modbus device nodes and values groups only. Their
    // folders, a group's child and the channel must not show them.
    const std::pair<TreeNode*, bool> cases[] = {
        {pump, true},
        {tanks, true},
        {pump->firstChild(), false},  // the values folder
        {pump->lastChild(), false},   // the commands folder
        {tanks->firstChild(), false},
        {firstChannel(), false},
    };
    for (const auto& [node, offered] : cases) {
        SCOPED_TRACE(node->caption().toStdString());
        EXPECT_EQ(menuItemOn(node, "miExportTagCsv")->isVisible(), offered);
        EXPECT_EQ(menuItemOn(node, "miImportTagCsv")->isVisible(), offered);
    }
}

}  // namespace
}  // namespace telmara
