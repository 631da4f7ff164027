#include "UndoHistory.h"

#include <QElapsedTimer>

namespace telmara {
namespace {

qint64 monotonicMs()
{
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
    saved_ = 0;
}

void UndoHistory::clear()
{
    entries_.clear();
    current_ = 0;
    saved_.reset();
    memoryUsed_ = 0;
    breakMerge();
}

void UndoHistory::record(QByteArray document, TreeViewState viewBefore, TreeViewState viewAfter,
                         quintptr mergeKey)
{
    if (entries_.empty()) {
        // Without the state before the change there is nothing to go back to: the history
        // starts here.
        reset(std::move(document), std::move(viewAfter));
        saved_.reset();
        return;
    }
    const qint64 now = clock_();
    while (canRedo()) {
        memoryUsed_ -= entries_.back().document.size();
        entries_.pop_back();
    }
    if (saved_ && *saved_ > current_) saved_.reset();
    const bool merge = mergeKey != 0 && mergeKey == mergeKey_ && current_ > 0 &&
                       now - mergeTime_ <= mergeWindowMs_;
    if (merge) {
        Entry& last = entries_[current_];
        memoryUsed_ += document.size() - last.document.size();
        last.document = std::move(document);
        last.viewAfter = std::move(viewAfter);
    } else {
        memoryUsed_ += document.size();
        entries_.push_back(Entry{std::move(document), std::move(viewBefore), std::move(viewAfter)});
        current_ = entries_.size() - 1;
    }
    mergeKey_ = mergeKey;
    mergeTime_ = now;
    enforceLimit();
}

void UndoHistory::enforceLimit()
{
    // The oldest steps go first; past the current state only the redo steps are left to go.
    while (memoryUsed_ > memoryLimit_ && current_ > 0) {
        memoryUsed_ -= entries_.front().document.size();
        entries_.erase(entries_.begin());
        --current_;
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
    if (!canUndo()) return std::nullopt;
    breakMerge();
    const Entry& undone = entries_[current_];
    --current_;
    return Restore{entries_[current_].document, undone.viewBefore};
}

std::optional<UndoHistory::Restore> UndoHistory::redo()
{
    if (!canRedo()) return std::nullopt;
    breakMerge();
    ++current_;
    const Entry& redone = entries_[current_];
    return Restore{redone.document, redone.viewAfter};
}

void UndoHistory::markSaved()
{
    if (entries_.empty()) return;
    saved_ = current_;
    // A later keystroke must not fold into the state that is now in the file.
    breakMerge();
}

}  // namespace telmara
