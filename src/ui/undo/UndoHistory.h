#pragma once
// The undo history of one configuration: whole binary settings documents, one per step, with
// the tree view's selection and expanded branches around each change. Knows no widgets; the
// window writes and loads the documents and shows the views.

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
    static constexpr qint64 kDefaultMemoryLimit = 64 * 1024 * 1024;
    static constexpr qint64 kDefaultMergeWindowMs = 1500;

    explicit UndoHistory(qint64 memoryLimit = kDefaultMemoryLimit,
                         qint64 mergeWindowMs = kDefaultMergeWindowMs, Clock clock = {});

    // Starts a new history whose only state is `document`, taken as saved.
    void reset(QByteArray document, TreeViewState view);
    // Forgets everything: nothing to undo or redo until the next reset.
    void clear();
    bool isEmpty() const { return entries_.empty(); }

    // The configuration became `document` through one change; `viewBefore` is what the view
    // showed when the change started, `viewAfter` what it shows now. A change with the same
    // `mergeKey` (never 0) as the one recorded just before, within the merge window, replaces
    // that step instead of adding one: the keystrokes of one field make one step. Steps that
    // could be redone are dropped.
    void record(QByteArray document, TreeViewState viewBefore, TreeViewState viewAfter,
                quintptr mergeKey = 0);

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ + 1 < entries_.size(); }

    struct Restore {
        QByteArray document;
        TreeViewState view;
    };
    // Moves one step back (forward) and returns the document to load and the view to show:
    // the view from before the undone change, or after the redone one. Nothing when there is
    // no such step.
    std::optional<Restore> undo();
    std::optional<Restore> redo();

    // The current state is the one in the file.
    void markSaved();
    // Whether the current state is the one last saved (or opened).
    bool atSavedState() const { return saved_ && *saved_ == current_; }

    // Bytes held by the documents; kept at or below the limit by dropping the oldest steps
    // (the current state itself is always kept).
    qint64 memoryUsed() const { return memoryUsed_; }
    std::size_t stepCount() const { return entries_.empty() ? 0 : entries_.size() - 1; }

private:
    struct Entry {
        QByteArray document;
        TreeViewState viewBefore;  // the view when the change leading here started
        TreeViewState viewAfter;   // the view once it was made
    };
    void enforceLimit();
    void breakMerge() { mergeKey_ = 0; }

    qint64 memoryLimit_;
    qint64 mergeWindowMs_;
    Clock clock_;
    std::vector<Entry> entries_;
    std::size_t current_ = 0;
    std::optional<std::size_t> saved_;
    qint64 memoryUsed_ = 0;
    quintptr mergeKey_ = 0;  // of the last recorded step while it may still take a change
    qint64 mergeTime_ = 0;
};

}  // namespace telmara
