/*
 * Tests the problems panel of TfrmMain: after changes the window waits for a pause, runs a check
 * that lists each problem as a row with its kind, the node's path joined by "->" and a detail, and
 * shows the panel when a new problem appears, while a panel the user closed stays hidden for the
 * same problems. A double click on a row selects its node in the tree, clearing the tree filter
 * when the node is hidden by it. The fixture opens a crafted configuration saved to a temporary
 * file, waits for the pending check by polling without a fixed pause, and maps a row's place text
 * back to its node.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeDelete.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "settings/FileCommands.h"
#include "ui/main/ProblemsPanel.h"
#include "ui/main/TfrmMain.h"
#include "ui/main/TreeFilterBox.h"

namespace telmara {
namespace {

using Kind = ConfigurationProblem::Kind;

// Adds a value under the device with its name, caption, type and address, read with function 3.
TreeNode* namedValue(Configuration& config, TreeNode* device, const QString& name,
                     std::uint8_t type, std::uint16_t address)
{
    TreeNode* node = addValue(config, device);
    auto* rec = node->dataAs<TValueRec>();
    rec->Name = name;
    rec->ValueType = type;
    rec->Adress = address;
    rec->ReadFunc = 3;
    node->setCaption(name);
    return node;
}

class ProblemsPanelTest : public ::testing::Test {
protected:
    ProblemsPanelTest() { window.show(); }

    ProblemsPanel& panel() { return window.problemsPanel(); }
    Configuration& config() { return window.configuration(); }

    // Until the check that waits for its quiet moment has run; no fixed pause.
    void waitForCheck()
    {
        QElapsedTimer waited;
        waited.start();
        // Each round blocks for up to 50 ms waiting for events; the wait gives up after 20000 ms.
        while (window.problemCheckPending() && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(window.problemCheckPending());
        // One more pass lets updates posted by the finished check reach the panel.
        QApplication::processEvents();
    }

    // Column 0 holds the kind, 1 the place and 2 the detail.
    QStringList rows(int column)
    {
        QStringList texts;
        for (int i = 0; i < panel().list().topLevelItemCount(); ++i)
            texts << panel().list().topLevelItem(i)->text(column);
        return texts;
    }

    // A configuration with a missing tag and two values of one device on shared registers,
    // opened from a file.
    void openCrafted()
    {
        Configuration crafted{ProgramDefaults{}};
        TreeNode* device = addDevice(crafted, crafted.fCommChannels->firstChild());
        device->dataAs<TBasicDevice>()->Name = QStringLiteral("Boiler");
        device->setCaption(QStringLiteral("Boiler"));
        // The test expects Flow (Integer at 10) and Low word (Word at 11) to be reported as a
        // register overlap.
        TreeNode* flow =
            namedValue(crafted, device, QStringLiteral("Flow"), valuetype::Integer, 10);
        TSchedEventAction& action = flow->dataAs<TValueRec>()->Actions.append();
        action.ActionType = TTaskType::tsSendMessageToGroup;
        // No tag is named Pump.Flow, so this action produces the missing-tag problem.
        action.AlarmText = QStringLiteral("Flow is [Pump.Flow]");
        namedValue(crafted, device, QStringLiteral("Low word"), valuetype::Word, 11);
        const QString path = dir.filePath(QStringLiteral("crafted.kcf"));
        saveToFile(crafted, path);
        ASSERT_TRUE(window.OpenFromFile(path, true));
        waitForCheck();
    }

    TreeNode* nodeAt(const QString& place)
    {
        TreeNode& root = config().root();
        // Walks the whole tree in order and compares each node's path joined by "->" with the
        // place text; null when none matches.
        for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root))
            if (n->path().join(QStringLiteral("->")) == place) return n;
        return nullptr;
    }

    void doubleClickRow(int row)
    {
        QTreeWidget& list = panel().list();
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        ASSERT_TRUE(rect.isValid());
        QWidget* viewport = list.viewport();
        const QPointF at = rect.center();
        const QPointF global = viewport->mapToGlobal(at);
        // The press, release, double-click and release order is the sequence a real double click
        // delivers.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
};

TEST_F(ProblemsPanelTest, HiddenWhileCleanListsTheChecksProblemsAndTheViewMenuOpensIt)
{
    waitForCheck();
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(panel().problemCount(), 0);
    QAction* toggle = window.findChild<QAction*>(QStringLiteral("actionShowProblems"));
    ASSERT_TRUE(toggle);
    // The view menu action toggles the panel even when there are no problems.
    toggle->trigger();
    EXPECT_TRUE(panel().isVisible());
    toggle->trigger();
    EXPECT_TRUE(panel().isHidden());

    openCrafted();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(rows(0), (QStringList{ProblemsPanel::kindText(Kind::MissingTag),
                                    ProblemsPanel::kindText(Kind::RegisterOverlap)}));
    const QStringList places = rows(1);
    ASSERT_EQ(places.size(), 2);
    EXPECT_TRUE(places[0].endsWith(QStringLiteral("->Boiler->Values->Flow")));
    EXPECT_TRUE(places[1].endsWith(QStringLiteral("->Boiler->Values->Low word")));
    EXPECT_EQ(rows(2)[0], QStringLiteral("action 1: \"[Pump.Flow]\" names no existing tag"));
}

TEST_F(ProblemsPanelTest, RefreshedOnceChangesPauseAndNotBefore)
{
    openCrafted();
    TreeNode* low = nodeAt(rows(1)[1]);
    ASSERT_TRUE(low);
    // The user closes the panel; the same problems do not bring it back.
    panel().hide();

    // Several stores in a row: the list keeps the last result until the changes pause.
    for (std::uint16_t address : {12, 13, 14}) {
        low->dataAs<TValueRec>()->Adress = address;
        window.configurationChanged(low);
        EXPECT_TRUE(window.problemCheckPending());
        EXPECT_EQ(panel().problemCount(), 2);
    }
    waitForCheck();
    EXPECT_EQ(rows(0), QStringList{ProblemsPanel::kindText(Kind::MissingTag)});
    // The overlap is gone and only an old problem remains, so the panel the user closed stays
    // hidden.
    EXPECT_TRUE(panel().isHidden());

    // A new problem opens the panel again: a value read with a bit function as Word.
    low->dataAs<TValueRec>()->ReadFunc = 1;
    window.configurationChanged(low);
    waitForCheck();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(rows(0), (QStringList{ProblemsPanel::kindText(Kind::MissingTag),
                                    ProblemsPanel::kindText(Kind::TypeForFunction)}));

    // A tree command refreshes it too: the value is deleted.
    window.changeTreeStructure(*low->parent(), [&] { removeNode(config(), *low); });
    window.configurationChanged(nullptr);
    waitForCheck();
    EXPECT_EQ(panel().problemCount(), 1);
}

TEST_F(ProblemsPanelTest, DoubleClickSelectsTheRowsNodeEvenWhenTheFilterHidesIt)
{
    openCrafted();
    TreeNode* flow = nodeAt(rows(1)[0]);
    TreeNode* low = nodeAt(rows(1)[1]);
    ASSERT_TRUE(flow && low);

    doubleClickRow(1);
    EXPECT_EQ(window.selectedNode(), low);

    // Hidden by the filter: the filter is cleared so the selection can be seen.
    window.treeFilter().lineEdit().setText(QStringLiteral("word"));
    QApplication::processEvents();
    doubleClickRow(0);
    EXPECT_EQ(window.selectedNode(), flow);
    EXPECT_TRUE(window.treeFilter().lineEdit().text().isEmpty());

    // A row whose node was deleted before the next check selects nothing (and reads no
    // freed node).
    window.changeTreeStructure(*low->parent(), [&] { removeNode(config(), *low); });
    TreeNode* before = window.selectedNode();
    doubleClickRow(1);
    EXPECT_EQ(window.selectedNode(), before);
}

}  // namespace
}  // namespace telmara
