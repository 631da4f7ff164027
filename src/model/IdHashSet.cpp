#include "IdHashSet.h"

namespace telmara {

namespace {

constexpr std::size_t kFirstCapacity = 64;

}  // namespace

bool IdHashSet::contains(std::uint32_t id) const
{
    if (id == kEmpty) return hasEmptyKey_;
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(id);; i = (i + 1) & mask) {
        if (slots_[i] == id) return true;
        if (slots_[i] == kEmpty) return false;
    }
}

bool IdHashSet::insert(std::uint32_t id)
{
    if (id == kEmpty) {
        const bool added = !hasEmptyKey_;
        hasEmptyKey_ = true;
        return added;
    }
    // At most three quarters full: probe runs stay short (ids are spread evenly), a free
    // slot always ends them, and the table of a large document still fits a fast cache.
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(id);; i = (i + 1) & mask) {
        if (slots_[i] == id) return false;
        if (slots_[i] == kEmpty) {
            slots_[i] = id;
            ++count_;
            return true;
        }
    }
}

void IdHashSet::erase(std::uint32_t id)
{
    if (id == kEmpty) {
        hasEmptyKey_ = false;
        return;
    }
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slotOf(id);
    while (slots_[hole] != id) {
        if (slots_[hole] == kEmpty) return;
        hole = (hole + 1) & mask;
    }
    // Backward shift: every later id of the run whose home slot does not lie between the
    // hole and itself moves into the hole, so no lookup meets a gap before its id.
    for (std::size_t next = (hole + 1) & mask; slots_[next] != kEmpty; next = (next + 1) & mask) {
        const std::size_t home = slotOf(slots_[next]);
        const bool homeInGap =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeInGap) continue;
        slots_[hole] = slots_[next];
        hole = next;
    }
    slots_[hole] = kEmpty;
    --count_;
}

void IdHashSet::clear()
{
    slots_.clear();
    count_ = 0;
    hasEmptyKey_ = false;
}

void IdHashSet::grow()
{
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstCapacity : old.size() * 2, kEmpty);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t id : old) {
        if (id == kEmpty) continue;
        std::size_t i = slotOf(id);
        while (slots_[i] != kEmpty) i = (i + 1) & mask;
        slots_[i] = id;
    }
}

}  // namespace telmara
