// The undo history on its own: steps, merging, the memory bound and the saved state.

#include <gtest/gtest.h>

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
    UndoHistory history{UndoHistory::kDefaultMemoryLimit, 1500, [this] { return now; }};
    qint64 now = 0;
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

TEST_F(UndoHistoryTest, ChangesOfOneKeyInQuickSuccessionMakeOneStep)
{
    struct Case {
        const char* name;
        quintptr secondKey;
        qint64 secondAt;
        bool undoBetween;
        bool saveBetween;
        std::size_t steps;
    };
    const Case cases[] = {
        {"same key within the window", 7, 1500, false, false, 1},
        {"same key after the window", 7, 1501, false, false, 2},
        {"another key", 8, 100, false, false, 2},
        {"no key", 0, 100, false, false, 2},
        {"undo between", 7, 100, true, false, 2},
        {"save between", 7, 100, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = 10000;
        history.reset(doc("A"), viewAt("a"));
        history.record(doc("B"), viewAt("b0"), viewAt("b1"), 7);
        if (c.undoBetween) {
            history.undo();
            history.redo();
        }
        if (c.saveBetween) history.markSaved();
        now += c.secondAt;
        history.record(doc("C"), viewAt("c0"), viewAt("c1"), c.secondKey);
        EXPECT_EQ(history.stepCount(), c.steps);
        // Undoing the merged step goes back past both changes, to the view before the first.
        const auto back = history.undo();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->document, c.steps == 1 ? "A" : "B");
        if (c.steps == 1) {
            EXPECT_EQ(back->view.selected, viewAt("b0").selected);
        }
        EXPECT_EQ(history.redo()->view.selected, viewAt("c1").selected);
    }

    // Typing on keeps the step open while each keystroke follows the last closely.
    now = 0;
    history.reset(doc("A"), viewAt("a"));
    for (int i = 0; i < 10; ++i, now += 1000) history.record(doc("x"), {}, {}, 7);
    EXPECT_EQ(history.stepCount(), 1u);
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
