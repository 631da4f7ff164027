// Undo and redo in the window: every kind of committed change goes back and forth to the
// very same saved configuration, with the tree's selection and expanded branches of then.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "UnsavedChangesSupport.h"
#include "model/Configuration.h"
#include "model/SampleConfiguration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/EditorPanel.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"
#include "ui/undo/CaptionPaths.h"

namespace telmara {
namespace {

// Looks only at the direct children of `parent`, not deeper, and returns the first one of `type`,
// or nullptr when none matches.
TreeNode* firstOfType(TreeNode* parent, TNodeType type)
{
    for (const auto& child : parent->children())
        if (child->is(type)) return child.get();
    return nullptr;
}

class UndoTest : public testing::Test {
protected:
    // Writes a freshly built sample to a file and opens it, so every test starts from a
    // configuration that equals its file, with the window shown so the tree view can expand and
    // select.
    UndoTest()
    {
        Configuration sample{ProgramDefaults{}};
        buildSampleConfiguration(sample, SampleSize{4, 6, 1, 2});
        saveToFile(sample, samplePath);
        window.show();
        EXPECT_TRUE(window.OpenFromFile(samplePath, true));
        // Installs a history whose clock reads `now`, so the tests move time by changing that
        // field instead of waiting.
        useHistory(UndoHistory::kDefaultMemoryLimit);
    }

    void useHistory(qint64 memoryLimit)
    {
        // The window takes ownership of the new history; the `now` it reads is a member of this
        // fixture, which outlives the window's use of it.
        window.setUndoHistory(
            std::make_unique<UndoHistory>(memoryLimit, 1500, [this] { return now; }));
    }

    Configuration& config() { return window.configuration(); }
    TreeNode* channel() { return config().fCommChannels->firstChild(); }
    TreeNode* device(int i = 0) { return channel()->child(i); }
    TreeNode* valuesOf(TreeNode* dev) { return dev->firstChild(); }
    TreeNode* plainValue(TreeNode* dev) { return firstOfType(valuesOf(dev), TNodeType::ntValue); }

    void select(TreeNode* node)
    {
        window.selectNode(node);
        QApplication::processEvents();
    }
    // The user stops typing: the merge timer fires once the clock has passed the window.
    void pauseTyping()
    {
        // 2000 is past the 1500 merge window given to the history, so the timeout closes the open
        // step.
        now += 2000;
        ASSERT_TRUE(window.undoMergeTimer()->isActive());
        // Invoking the slot directly fires the timeout at once, without waiting on the real timer
        // interval.
        QMetaObject::invokeMethod(window.undoMergeTimer(), "timeout");
        ASSERT_FALSE(window.history().hasOpenStep());
    }
    // What an editor panel does when it stores a field.
    void storeScale(TreeNode* value, double coefficient)
    {
        // The record field is written behind the window's back; only the following notification
        // lets the window record the change.
        value->dataAs<TValueRec>()->ScaleCoef = coefficient;
        window.configurationChanged(value);
    }
    // The saved document without the moment of saving, which every save writes anew.
    QString xml()
    {
        // Compiled once for all calls; strips the save timestamp so two saves of the same
        // configuration compare equal.
        static const QRegularExpression savedAt(QStringLiteral(" DateTime=\"[^\"]*\""));
        return QString::fromUtf8(saveSettingsDocument(config(), true, false).bytes).remove(savedAt);
    }
    QString selectedCaption() const
    {
        return window.selectedNode() ? window.selectedNode()->caption() : QString();
    }
    // After undo or redo no panel holds a node of the replaced configuration, which is freed
    // once the events are handled, and the shown one shows the restored selection.
    void expectPanelsOnTheRestoredTree()
    {
        QApplication::processEvents();
        const TreeNode* root = &config().root();
        window.dock().forEachPanel([&](PanelKind, EditorPanel& panel) {
            // A panel still pointing into the freed tree fails the isWithin check against the
            // current root.
            EXPECT_TRUE(!panel.shownNode() || panel.shownNode()->isWithin(root));
        });
        if (EditorPanel* shown = window.dock().currentPanel(); shown && shown->shownNode()) {
            EXPECT_EQ(shown->shownNode(), window.selectedNode());
            EXPECT_TRUE(shown->isEnabled());
        }
    }
    bool expanded(TreeNode* node) const
    {
        // Goes through the model index of the node, since QTreeView tracks expansion per index.
        return window.treeView().isExpanded(window.treeModel().indexFromNode(node));
    }

    QTemporaryDir dir;
    // Initialized from `dir`, which is declared first and so already exists when this line runs.
    const QString samplePath = dir.filePath(QStringLiteral("sample.kcf"));
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver modals;
    qint64 now = 0;
};

TEST_F(UndoTest, EveryKindOfChangeGoesBackAndForthToTheSameSavedConfiguration)
{
    const QString importPath = dir.filePath(QStringLiteral("import.kcf"));
    {
        // A second, smaller sample whose devices the import case brings in.
        Configuration other{ProgramDefaults{}};
        buildSampleConfiguration(other, SampleSize{2, 2, 1, 0});
        // Device names must be new to the configuration that takes them.
        for (const auto& device : other.fCommChannels->firstChild()->children()) {
            device->setCaption(QStringLiteral("Imported ") + device->caption());
            device->dataAs<TBasicDevice>()->Name = device->caption();
        }
        saveToFile(other, importPath);
    }
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // One case per kind of committed change: editor store, add, delete, clone, drag-and-drop move
    // and import.
    const Case cases[] = {
        {"editor store",
         [&] {
             select(plainValue(device()));
             storeScale(plainValue(device()), 12.5);
         }},
        {"add",
         [&] {
             select(channel());
             window.runCommand(CommandId::DevAdd);
         }},
        {"delete",
         [&] {
             select(plainValue(device(1)));
             // Queues the Yes answer for the delete confirmation that the command asks.
             modals.answerMessageBox(QMessageBox::Yes);
             window.runCommand(CommandId::Del);
         }},
        {"clone",
         [&] {
             select(device());
             window.runCommand(CommandId::Clone);
         }},
        {"move",
         [&] {
             TreeNode* value = plainValue(device());
             TreeNode* alarms = firstOfType(valuesOf(device()), TNodeType::ntValuesGroup);
             select(value);
             // Dropping the value onto the values group is the move.
             ASSERT_TRUE(window.treeModel().drop(value, alarms));
         }},
        {"import",
         [&] {
             select(channel());
             ASSERT_TRUE(window.importDevices(importPath));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening before each case gives it the same starting configuration and an empty
        // history, so the undo action starts disabled.
        ASSERT_TRUE(window.OpenFromFile(samplePath, true));
        EXPECT_FALSE(window.undoAction()->isEnabled());
        const QString before = xml();
        c.change();
        QApplication::processEvents();
        const QString after = xml();
        // Guards against a case that changed nothing, which would make the undo checks pass
        // trivially.
        ASSERT_NE(before, after);
        EXPECT_TRUE(window.isModified());
        ASSERT_TRUE(window.undoAction()->isEnabled());
        EXPECT_FALSE(window.redoAction()->isEnabled());

        window.undo();
        EXPECT_EQ(xml(), before);
        // The undone state is the one opened from the file, so the window counts it as saved.
        EXPECT_FALSE(window.isModified());  // back where the file is
        EXPECT_FALSE(window.undoAction()->isEnabled());
        ASSERT_TRUE(window.redoAction()->isEnabled());
        expectPanelsOnTheRestoredTree();
        window.redo();
        EXPECT_EQ(xml(), after);
        EXPECT_TRUE(window.isModified());
        expectPanelsOnTheRestoredTree();
        // The second undo shows that the step can be undone again after a redo.
        window.undo();
        EXPECT_EQ(xml(), before);
        expectPanelsOnTheRestoredTree();
    }
    // Any dialog that appeared without a queued answer is listed and fails the test.
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(UndoTest, TheSelectionAndExpandedBranchesOfThenComeBack)
{
    QTreeView& tree = window.treeView();
    TreeNode* value = plainValue(device());
    // Positions are captured as caption paths because undo replaces every node, leaving these
    // pointers stale.
    const CaptionPath valuePath = captionPathOf(value);
    const CaptionPath devicePath = captionPathOf(device());
    select(value);  // expands its branch
    storeScale(value, 3);
    // The change is followed by collapsing and moving the selection, so the undo has to restore
    // the view from before the change, not the current one.
    tree.collapse(window.treeModel().indexFromNode(device()));
    select(device(1));

    window.undo();
    EXPECT_EQ(captionPathOf(window.selectedNode()), valuePath);
    EXPECT_TRUE(expanded(nodeAtCaptionPath(config().root(), devicePath)));
    EXPECT_TRUE(expanded(nodeAtCaptionPath(config().root(), captionPathOf(valuesOf(device())))));
    // device(1) was only selected, never expanded, before the store, so it stays collapsed.
    EXPECT_FALSE(expanded(device(1)));

    // An undone addition shows the node the command started from; redoing it, the new node.
    select(device(1));
    window.runCommand(CommandId::ValAdd);
    const CaptionPath added = captionPathOf(window.selectedNode());
    // Ensures the command actually selected a new node, so the undo and redo checks tell the two
    // views apart.
    ASSERT_NE(added, captionPathOf(device(1)));
    window.undo();
    EXPECT_EQ(captionPathOf(window.selectedNode()), captionPathOf(device(1)));
    window.redo();
    EXPECT_EQ(captionPathOf(window.selectedNode()), added);

    // An undone deletion shows the deleted node again.
    TreeNode* doomed = plainValue(device(1));
    const CaptionPath doomedPath = captionPathOf(doomed);
    select(doomed);
    modals.answerMessageBox(QMessageBox::Yes);
    window.runCommand(CommandId::Del);
    // Confirms the node is gone, so the undo has something to bring back.
    ASSERT_EQ(nodeAtCaptionPath(config().root(), doomedPath), nullptr);
    window.undo();
    EXPECT_EQ(captionPathOf(window.selectedNode()), doomedPath);
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(UndoTest, KeystrokesOfOneFieldMakeOneStep)
{
    TreeNode* value = plainValue(device());
    select(value);
    const QString original = xml();
    // Stores 400 ms apart, each within the 1500 window of the one before, so all four join one
    // step.
    for (int key = 1; key <= 4; ++key, now += 400)
        storeScale(value, key);  // one store per keystroke
    EXPECT_EQ(window.history().stepCount(), 1u);
    const QString typed = xml();
    pauseTyping();  // the next keystroke starts a step of its own
    // Same node, but the window has ended, so this opens a second step.
    storeScale(plainValue(device()), 42);
    EXPECT_EQ(window.history().stepCount(), 2u);
    // Another node, or the same node after a change of the tree's shape, starts a step.
    TreeNode* other = firstOfType(valuesOf(device()), TNodeType::ntValuesGroup)->firstChild();
    select(other);
    storeScale(other, 7);
    EXPECT_EQ(window.history().stepCount(), 3u);
    select(channel());
    window.runCommand(CommandId::DevAdd);
    select(other);
    storeScale(other, 8);
    // The DevAdd is step 4, and storing on `other` after it opens step 5, although `other` was the
    // last node stored.
    EXPECT_EQ(window.history().stepCount(), 5u);

    // Four undos take back steps 5 to 2 (the open step 5 is closed first), leaving the state after
    // the first four keystrokes.
    for (int i = 0; i < 4; ++i) window.undo();
    EXPECT_EQ(xml(), typed);
    window.undo();
    EXPECT_EQ(xml(), original);
}

TEST_F(UndoTest, TypingWritesTheDocumentOnceWhenTheStepCloses)
{
    TreeNode* value = plainValue(device());
    select(value);
    const QString original = xml();
    const std::size_t writes = window.history().snapshotsTaken();
    // Thirty stores 100 ms apart keep one step open; the document is not written while it stays
    // open.
    for (int key = 1; key <= 30; ++key, now += 100) storeScale(value, key);
    EXPECT_EQ(window.history().snapshotsTaken(), writes);
    EXPECT_TRUE(window.undoAction()->isEnabled());
    const QString typed = xml();

    // The timer firing before the clock has passed the window waits again.
    ASSERT_TRUE(window.undoMergeTimer()->isActive());
    // The last store was only 100 ms earlier, inside the window, so the timeout leaves the step
    // open and rearms the timer.
    QMetaObject::invokeMethod(window.undoMergeTimer(), "timeout");
    EXPECT_TRUE(window.history().hasOpenStep());
    EXPECT_TRUE(window.undoMergeTimer()->isActive());
    pauseTyping();
    // Closing the step writes exactly one document for all thirty keystrokes.
    EXPECT_EQ(window.history().snapshotsTaken(), writes + 1);

    // Selecting another node closes the step before that node is changed.
    storeScale(value, 99);
    TreeNode* other = plainValue(device(1));
    // Moving the selection closes the open step holding the 99, before `other` is touched.
    select(other);
    EXPECT_FALSE(window.history().hasOpenStep());
    const QString beforeOther = xml();
    storeScale(other, 7);
    // Undoing a step still open closes it first: redo comes back to it.
    window.undo();
    EXPECT_EQ(xml(), beforeOther);
    window.redo();
    EXPECT_NE(xml(), beforeOther);
    // Two undos pass the step on `other` and the step holding 99, arriving at the state after the
    // thirty keystrokes.
    window.undo();
    window.undo();
    EXPECT_EQ(xml(), typed);
    window.undo();
    EXPECT_EQ(xml(), original);
}

TEST_F(UndoTest, MemoryStaysBoundedByDroppingTheOldestSteps)
{
    // Right after the fixture the history holds the opened document alone, so this is roughly the
    // size of one document.
    const qint64 documentSize = window.history().memoryUsed();
    ASSERT_GT(documentSize, 0);
    // Room for about four documents of this size.
    useHistory(documentSize * 4);
    TreeNode* value = plainValue(device());
    select(value);
    QStringList states;
    for (int i = 1; i <= 8; ++i) {
        storeScale(value, i);
        // Closes each step so every store counts as its own step.
        pauseTyping();
        states << xml();
        EXPECT_LE(window.history().memoryUsed(), documentSize * 4);
    }
    EXPECT_EQ(window.history().stepCount(), 3u);
    while (window.undoAction()->isEnabled()) window.undo();
    // With three steps kept, going back from states[7] stops at states[4]; states[0] to states[3]
    // were dropped along with the opened document.
    EXPECT_EQ(xml(), states[4]);  // the oldest states are gone
}

TEST_F(UndoTest, OpeningStartsANewHistoryAndSavingMarksTheStateInTheFile)
{
    TreeNode* value = plainValue(device());
    select(value);
    storeScale(value, 5);
    // Saving marks the current history position as the saved state.
    ASSERT_TRUE(window.SaveToFile(dir.filePath(QStringLiteral("saved.xml"))));
    EXPECT_FALSE(window.isModified());
    now += 5000;
    storeScale(plainValue(device()), 6);
    EXPECT_TRUE(window.isModified());
    window.undo();
    // One undo reaches the saved state again, so the window is unmodified.
    EXPECT_FALSE(window.isModified());
    window.undo();
    // The state before the store of 5 was never saved to saved.xml.
    EXPECT_TRUE(window.isModified());
    window.redo();
    EXPECT_FALSE(window.isModified());

    ASSERT_TRUE(window.OpenFromFile(samplePath, true));
    EXPECT_FALSE(window.history().canUndo());
    EXPECT_FALSE(window.history().canRedo());
    EXPECT_FALSE(window.undoAction()->isEnabled());
    EXPECT_FALSE(window.redoAction()->isEnabled());

    storeScale(plainValue(device()), 9);
    // Answers the unsaved-changes prompt that the store of 9 provokes.
    modals.answerMessageBox(QMessageBox::Discard);
    window.newConfiguration();
    EXPECT_FALSE(window.undoAction()->isEnabled());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(UndoTest, APendingNameIsStoredBeforeTheUndoAndUndoneByIt)
{
    test::PendingNamePanel* panel = nullptr;
    // Hands out the pending-name panel for device panels and records the latest one made, so
    // `panel` follows the panels rebuilt by undo.
    window.setPanelFactory([&](PanelKind kind, QWidget* parent) -> EditorPanel* {
        if (kind != PanelKind::Device) return nullptr;
        panel = new test::PendingNamePanel(window, parent);
        return panel;
    });
    // An earlier committed change on another device, so the history already holds a step behind
    // the pending rename.
    storeScale(plainValue(device(1)), 2);
    select(device());
    ASSERT_NE(panel, nullptr);
    const QString original = device()->caption();
    // Typed, not yet stored: undo stores it first and then takes it back.
    panel->nameEdit->setText(QStringLiteral("Renamed pump"));
    window.undo();
    // The panels were made afresh for the restored configuration.
    EXPECT_EQ(selectedCaption(), original);
    ASSERT_EQ(window.selectedNode()->type(), TNodeType::ntDevice);
    // `panel` is now the rebuilt panel, filled from the restored device.
    EXPECT_EQ(panel->nameEdit->text(), original);
    window.redo();
    EXPECT_EQ(selectedCaption(), QStringLiteral("Renamed pump"));
}

TEST_F(UndoTest, TheEditMenuAndTheTreeMenuOfferUndoAndRedoWithTheirKeys)
{
    auto* edit = window.findChild<QMenu*>(QStringLiteral("mnuEdit"));
    ASSERT_NE(edit, nullptr);
    // The edit menu is the first entry of the menu bar.
    EXPECT_EQ(window.menuBar()->actions().constFirst(), edit->menuAction());
    EXPECT_TRUE(edit->actions().contains(window.undoAction()));
    EXPECT_TRUE(edit->actions().contains(window.redoAction()));
    EXPECT_TRUE(window.strips().contextMenu()->actions().contains(window.undoAction()));
    EXPECT_TRUE(window.strips().contextMenu()->actions().contains(window.redoAction()));
    EXPECT_EQ(window.undoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(window.redoAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(
        window.redoAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    select(channel());
    const QString before = xml();
    // Triggering the actions goes the same way as their menu entries and shortcuts.
    window.strips().action(CommandId::DevAdd)->trigger();
    window.undoAction()->trigger();
    EXPECT_EQ(xml(), before);
    window.redoAction()->trigger();
    EXPECT_NE(xml(), before);
}

}  // namespace
}  // namespace telmara
