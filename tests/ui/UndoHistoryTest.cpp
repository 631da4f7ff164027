// The undo history on its own: steps, open steps and their documents, the memory bound and
// the saved state.

#include <gtest/gtest.h>

#include <functional>

#include "ui/undo/UndoHistory.h"

namespace telmara {
namespace {

TreeViewState viewAt(const QString& caption)
{
    return TreeViewState{CaptionPath{{caption, 0}}, {}};
}

QByteArray doc(const char* text)
{
    return QByteArray(text);
}

class UndoHistoryTest : public testing::Test {
protected:
    UndoHistoryTest()
    {
        history.setSnapshot([this]() -> std::optional<QByteArray> {
            if (failSnapshot) return std::nullopt;
            return state;
        });
    }

    UndoHistory history{UndoHistory::kDefaultMemoryLimit, 1500, [this] { return now; }};
    qint64 now = 0;
    QByteArray state;  // the configuration as the snapshot writes it
    bool failSnapshot = false;
};

TEST_F(UndoHistoryTest, UndoAndRedoWalkTheStepsWithTheViewsAroundEachChange)
{
    EXPECT_FALSE(history.canUndo());  // nothing recorded yet
    history.reset(doc("A"), viewAt("start"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    history.record(doc("B"), viewAt("before B"), viewAt("after B"));
    history.record(doc("C"), viewAt("before C"), viewAt("after C"));
    EXPECT_EQ(history.stepCount(), 2u);

    auto back = history.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->document, "B");
    EXPECT_EQ(back->view.selected, viewAt("before C").selected);
    back = history.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->document, "A");
    EXPECT_EQ(back->view.selected, viewAt("before B").selected);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());

    auto forward = history.redo();
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->document, "B");
    EXPECT_EQ(forward->view.selected, viewAt("after B").selected);

    // A new change after undoing drops what could have been redone.
    history.record(doc("D"), viewAt("before D"), viewAt("after D"));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(history.undo()->document, "B");
    EXPECT_EQ(history.undo()->document, "A");
}

TEST_F(UndoHistoryTest, AnOpenStepTakesFollowingChangesUntilItIsClosed)
{
    struct Case {
        const char* name;
        std::function<void(UndoHistory&, qint64& now)> between;
        bool keepOpen;
        std::size_t steps;
    };
    const Case cases[] = {
        {"within the merge window",
         [](UndoHistory& h, qint64& now) {
             now += 1500;
             EXPECT_FALSE(h.closeIfMergeWindowEnded());
         },
         true, 1},
        {"after the merge window",
         [](UndoHistory& h, qint64& now) {
             now += 1501;
             EXPECT_TRUE(h.closeIfMergeWindowEnded());
         },
         true, 2},
        {"closed between", [](UndoHistory& h, qint64&) { EXPECT_TRUE(h.closeStep()); }, true, 2},
        // The open step's document was never taken: a change that closes it joins it.
        {"closing change", [](UndoHistory&, qint64&) {}, false, 1},
        {"undo between",
         [](UndoHistory& h, qint64&) {
             h.undo();
             h.redo();
         },
         true, 2},
        {"save between", [](UndoHistory& h, qint64&) { h.markSaved(); }, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = 10000;
        history.reset(doc("A"), viewAt("a"));
        state = "B";
        history.record(viewAt("b0"), viewAt("b1"), true);
        c.between(history, now);
        state = "C";
        history.record(viewAt("c0"), viewAt("c1"), c.keepOpen);
        EXPECT_EQ(history.stepCount(), c.steps);
        // Undoing the joined step goes back past both changes, to the view before the first.
        const auto back = history.undo();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->document, c.steps == 1 ? "A" : "B");
        EXPECT_EQ(back->view.selected, viewAt(c.steps == 1 ? "b0" : "c0").selected);
        const auto forward = history.redo();
        ASSERT_TRUE(forward);
        EXPECT_EQ(forward->document, "C");
        EXPECT_EQ(forward->view.selected, viewAt("c1").selected);
    }
}

TEST_F(UndoHistoryTest, TypingOnWritesTheDocumentOnceWhenTheStepCloses)
{
    history.reset(doc("A"), viewAt("a"));
    for (int i = 0; i < 50; ++i, now += 1000) {
        state = QByteArray::number(i);
        history.record({}, {}, true);
        ASSERT_EQ(history.msUntilMergeWindowEnds(), 1501);
    }
    EXPECT_EQ(history.snapshotsTaken(), 0u);
    EXPECT_EQ(history.stepCount(), 1u);
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.atSavedState());
    now += 1;
    EXPECT_FALSE(history.closeIfMergeWindowEnded());  // the last keystroke came 1000 ms ago
    now += 500;
    EXPECT_EQ(history.msUntilMergeWindowEnds(), 0);
    EXPECT_TRUE(history.closeIfMergeWindowEnded());
    EXPECT_FALSE(history.hasOpenStep());
    EXPECT_EQ(history.snapshotsTaken(), 1u);
    EXPECT_EQ(history.memoryUsed(), 1 + 2);  // "A" and "49"
    EXPECT_EQ(history.undo()->document, "A");
    EXPECT_EQ(history.redo()->document, "49");
    EXPECT_EQ(history.snapshotsTaken(), 1u);

    // Undoing a step still open closes it first, so that redo comes back to it.
    state = "typed";
    history.record({}, {}, true);
    EXPECT_EQ(history.undo()->document, "49");
    EXPECT_EQ(history.redo()->document, "typed");
    EXPECT_EQ(history.snapshotsTaken(), 2u);

    // A configuration that cannot be written ends the history: its steps could no longer be
    // told apart from the changes after them.
    failSnapshot = true;
    history.record({}, {}, true);
    EXPECT_FALSE(history.undo());
    EXPECT_TRUE(history.isEmpty());
    EXPECT_FALSE(history.canUndo());
}

TEST_F(UndoHistoryTest, TheOldestStepsGoWhenTheMemoryLimitIsReached)
{
    UndoHistory bounded(350, 1500, [this] { return now; });
    const auto document = [](char c) { return QByteArray(100, c); };
    bounded.reset(document('0'), {});
    for (char c = '1'; c <= '6'; ++c) bounded.record(document(c), {}, {});
    EXPECT_LE(bounded.memoryUsed(), 350);
    EXPECT_EQ(bounded.stepCount(), 2u);
    // Only the newest states are left to return to.
    EXPECT_EQ(bounded.undo()->document, document('5'));
    EXPECT_EQ(bounded.undo()->document, document('4'));
    EXPECT_FALSE(bounded.canUndo());

    // A state larger than the limit on its own is still the current one.
    bounded.record(QByteArray(1000, 'x'), {}, {});
    EXPECT_FALSE(bounded.canUndo());
    EXPECT_FALSE(bounded.canRedo());
    EXPECT_EQ(bounded.memoryUsed(), 1000);
}

TEST_F(UndoHistoryTest, TheSavedStateIsKnownAgainAfterUndoAndRedo)
{
    history.reset(doc("A"), {});
    EXPECT_TRUE(history.atSavedState());
    history.record(doc("B"), {}, {});
    EXPECT_FALSE(history.atSavedState());
    history.markSaved();
    history.record(doc("C"), {}, {});
    history.undo();
    EXPECT_TRUE(history.atSavedState());
    history.undo();
    EXPECT_FALSE(history.atSavedState());
    history.redo();
    EXPECT_TRUE(history.atSavedState());

    // The saved state is gone once another change replaces it as the next step.
    history.undo();
    history.record(doc("D"), {}, {});
    history.undo();
    EXPECT_FALSE(history.atSavedState());

    // Dropped for memory, the saved state can no longer be reached.
    UndoHistory bounded(2, 1500, [this] { return now; });
    bounded.reset(doc("A"), {});
    bounded.record(doc("B"), {}, {});
    bounded.record(doc("C"), {}, {});
    EXPECT_EQ(bounded.stepCount(), 1u);
    bounded.undo();
    EXPECT_FALSE(bounded.atSavedState());
}

}  // namespace
}  // namespace telmara
