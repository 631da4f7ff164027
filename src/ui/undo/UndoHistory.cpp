/*
 * `entries_` holds one document per state, `current_` indexes the state shown and `saved_` the
 * saved one. `open_` holds a step whose document is pending until closeStep asks `snapshot_` for
 * it. `memoryUsed_` is the sum of the kept documents' sizes, updated on every push and pop. A
 * change goes through record, then the open step, then closeStep or addStep, and finally
 * enforceLimit.
 */
#include "UndoHistory.h"

#include <QElapsedTimer>
#include <algorithm>

namespace telmara {
namespace {

qint64 monotonicMs()
{
    // Started on the first call; every history using the default clock shares this timer.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

UndoHistory::UndoHistory(qint64 memoryLimit, qint64 mergeWindowMs, Clock clock)
    : memoryLimit_(memoryLimit),
      mergeWindowMs_(mergeWindowMs),
      clock_(clock ? std::move(clock) : Clock(monotonicMs))
{
}

void UndoHistory::reset(QByteArray document, TreeViewState view)
{
    clear();
    memoryUsed_ = document.size();
    entries_.push_back(Entry{std::move(document), view, view});
    // Index 0, the only entry, is the saved state.
    saved_ = 0;
}

void UndoHistory::clear()
{
    entries_.clear();
    current_ = 0;
    saved_.reset();
    memoryUsed_ = 0;
    open_.reset();
}

void UndoHistory::record(TreeViewState viewBefore, TreeViewState viewAfter, bool keepOpen)
{
    const qint64 now = clock_();
    // Merging keeps the step's first viewBefore and moves only its viewAfter and its time.
    if (open_) {
        open_->viewAfter = std::move(viewAfter);
        open_->lastChange = now;
    } else {
        dropRedoSteps();
        open_ = OpenStep{std::move(viewBefore), std::move(viewAfter), now};
    }
    if (!keepOpen) closeStep();
}

void UndoHistory::record(QByteArray document, TreeViewState viewBefore, TreeViewState viewAfter)
{
    // The open step's pending document is dropped and its viewBefore taken over, so its changes
    // and this one become one step.
    if (open_) viewBefore = std::exchange(open_, std::nullopt)->viewBefore;
    dropRedoSteps();
    addStep(std::move(document), std::move(viewBefore), std::move(viewAfter));
}

bool UndoHistory::closeStep()
{
    if (!open_) return true;
    OpenStep step = std::exchange(open_, std::nullopt).value();
    // Without a snapshot function there is no document either, and the history is cleared.
    std::optional<QByteArray> document = snapshot_ ? snapshot_() : std::nullopt;
    if (snapshot_) ++snapshotsTaken_;
    if (!document) {
        clear();
        return false;
    }
    addStep(std::move(*document), std::move(step.viewBefore), std::move(step.viewAfter));
    return true;
}

std::optional<qint64> UndoHistory::msUntilMergeWindowEnds() const
{
    if (!open_) return std::nullopt;
    // The window includes its last millisecond: a change then still joins the step.
    return std::max<qint64>(0, open_->lastChange + mergeWindowMs_ + 1 - clock_());
}

bool UndoHistory::closeIfMergeWindowEnded()
{
    const std::optional<qint64> left = msUntilMergeWindowEnds();
    if (!left) return true;
    if (*left > 0) return false;
    closeStep();
    return true;
}

void UndoHistory::dropRedoSteps()
{
    while (canRedo()) {
        memoryUsed_ -= entries_.back().document.size();
        entries_.pop_back();
    }
    // A saved state past the current one was among the steps just dropped.
    if (saved_ && *saved_ > current_) saved_.reset();
}

void UndoHistory::addStep(QByteArray document, TreeViewState viewBefore, TreeViewState viewAfter)
{
    if (entries_.empty()) {
        // Without the state before the change there is nothing to go back to: the history
        // starts here.
        reset(std::move(document), std::move(viewAfter));
        // Unlike a plain reset, this state is not taken as saved.
        saved_.reset();
        return;
    }
    memoryUsed_ += document.size();
    entries_.push_back(Entry{std::move(document), std::move(viewBefore), std::move(viewAfter)});
    // The callers have dropped the redo steps, so the new entry is the newest and becomes current.
    current_ = entries_.size() - 1;
    enforceLimit();
}

void UndoHistory::enforceLimit()
{
    // The oldest steps go first; past the current state only the redo steps are left to go.
    while (memoryUsed_ > memoryLimit_ && current_ > 0) {
        memoryUsed_ -= entries_.front().document.size();
        entries_.erase(entries_.begin());
        --current_;
        // Each dropped entry shifts the saved index down by one; if the saved entry itself is
        // dropped, the saved mark is lost.
        if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
    }
    while (memoryUsed_ > memoryLimit_ && canRedo()) {
        memoryUsed_ -= entries_.back().document.size();
        entries_.pop_back();
        if (saved_ && *saved_ >= entries_.size()) saved_.reset();
    }
}

std::optional<UndoHistory::Restore> UndoHistory::undo()
{
    if (!closeStep() || !canUndo()) return std::nullopt;
    const Entry& undone = entries_[current_];
    --current_;
    // The earlier entry's document comes back with the view from before the undone change.
    return Restore{entries_[current_].document, undone.viewBefore};
}

std::optional<UndoHistory::Restore> UndoHistory::redo()
{
    if (!closeStep() || !canRedo()) return std::nullopt;
    ++current_;
    const Entry& redone = entries_[current_];
    return Restore{redone.document, redone.viewAfter};
}

void UndoHistory::markSaved()
{
    // A later keystroke must not fold into the state that is now in the file.
    if (!closeStep() || entries_.empty()) return;
    saved_ = current_;
}

}  // namespace telmara
