#pragma once
// The undo history of one configuration: whole binary settings documents, one per step, with
// the tree view's selection and expanded branches around each change. Knows no widgets; the
// window writes (through the snapshot function) and loads the documents and shows the views.
//
// Writing the document of a large configuration takes tens of milliseconds, too long for every
// keystroke of a field. So a change only opens (or extends) the newest step; its document is
// taken once, when the step closes: before the next change that starts a step of its own,
// when the merge window has passed, before undo, redo and saving, or whenever it is asked for.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace telmara {

// A node named by the captions from its top-level node down; each caption comes with how
// many earlier siblings carry the same caption, so equal captions stay apart.
using CaptionPath = QList<std::pair<QString, int>>;

// What the tree view showed: the selected node and the expanded branches, parents first.
struct TreeViewState {
    CaptionPath selected;
    QList<CaptionPath> expanded;
};

class UndoHistory {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;
    // Writes the configuration as it is now; nothing when it cannot be written.
    using Snapshot = std::function<std::optional<QByteArray>()>;
    static constexpr qint64 kDefaultMemoryLimit = 64 * 1024 * 1024;
    static constexpr qint64 kDefaultMergeWindowMs = 1500;

    explicit UndoHistory(qint64 memoryLimit = kDefaultMemoryLimit,
                         qint64 mergeWindowMs = kDefaultMergeWindowMs, Clock clock = {});

    void setSnapshot(Snapshot snapshot) { snapshot_ = std::move(snapshot); }

    // Starts a new history whose only state is `document`, taken as saved.
    void reset(QByteArray document, TreeViewState view);
    // Forgets everything: nothing to undo or redo until the next reset.
    void clear();
    bool isEmpty() const { return entries_.empty(); }

    // The configuration changed; `viewBefore` is what the view showed when the change started,
    // `viewAfter` what it shows now. The change joins the open step, if any (its document was
    // not taken and can no longer be told apart from this change), or opens a new one, which
    // drops the steps that could be redone. With `keepOpen` the step stays open for the next
    // changes until it is closed (the caller closes it before a change of another kind, and
    // the merge window after the last change ends it), so the keystrokes of one field make
    // one step; without, it is closed at once.
    void record(TreeViewState viewBefore, TreeViewState viewAfter, bool keepOpen = false);
    // As `record`, with the document given instead of taken: the step is closed at once.
    void record(QByteArray document, TreeViewState viewBefore, TreeViewState viewAfter);

    // Takes the document of the open step, so that the next change starts a step of its own.
    // False when the snapshot failed: the history is then cleared (its steps could no longer
    // be told apart from the changes after them).
    bool closeStep();
    bool hasOpenStep() const { return open_.has_value(); }
    // Milliseconds until the open step's merge window has passed (0 when it has); nothing
    // without an open step.
    std::optional<qint64> msUntilMergeWindowEnds() const;
    // Closes the open step when its merge window has passed; false when it is still open.
    bool closeIfMergeWindowEnded();
    // How many documents the snapshot function has written.
    std::size_t snapshotsTaken() const { return snapshotsTaken_; }

    bool canUndo() const { return current_ > 0 || open_; }
    bool canRedo() const { return !open_ && current_ + 1 < entries_.size(); }

    struct Restore {
        QByteArray document;
        TreeViewState view;
    };
    // Moves one step back (forward) and returns the document to load and the view to show:
    // the view from before the undone change, or after the redone one. Nothing when there is
    // no such step. An open step is closed first.
    std::optional<Restore> undo();
    std::optional<Restore> redo();

    // The current state is the one in the file (an open step is closed first).
    void markSaved();
    // Whether the current state is the one last saved (or opened).
    bool atSavedState() const { return !open_ && saved_ && *saved_ == current_; }

    // Bytes held by the documents; kept at or below the limit by dropping the oldest steps
    // (the current state itself is always kept).
    qint64 memoryUsed() const { return memoryUsed_; }
    std::size_t stepCount() const
    {
        return (entries_.empty() ? 0 : entries_.size() - 1) + (open_ ? 1 : 0);
    }

private:
    struct Entry {
        QByteArray document;
        TreeViewState viewBefore;  // the view when the change leading here started
        TreeViewState viewAfter;   // the view once it was made
    };
    // A step whose document is not taken yet.
    struct OpenStep {
        TreeViewState viewBefore;
        TreeViewState viewAfter;
        qint64 lastChange;
    };
    void addStep(QByteArray document, TreeViewState viewBefore, TreeViewState viewAfter);
    void dropRedoSteps();
    void enforceLimit();

    qint64 memoryLimit_;
    qint64 mergeWindowMs_;
    Clock clock_;
    std::vector<Entry> entries_;
    std::size_t current_ = 0;
    std::optional<std::size_t> saved_;
    qint64 memoryUsed_ = 0;
    Snapshot snapshot_;
    std::optional<OpenStep> open_;
    std::size_t snapshotsTaken_ = 0;
};

}  // namespace telmara
