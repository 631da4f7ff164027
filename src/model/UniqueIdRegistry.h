#pragma once
// The registry of tag ids in use in one configuration. Ids read from a document are offered
// to it and replaced by a fresh random id when taken; new tags draw ids from it too, so
// that no two tags of a configuration ever share an id.

#include <cstdint>
#include <random>
#include <vector>

#include "IdHashSet.h"

namespace telmara {

constexpr std::uint32_t kFirstRandomTagId = 1000;
constexpr std::uint32_t kLastRandomTagId = 2147483646;

// A stored id that was already taken and the id given in its place.
struct ReplacedTagId {
    std::uint32_t stored = 0;
    std::uint32_t given = 0;
};

class UniqueIdRegistry {
public:
    UniqueIdRegistry();

    // Seeds the generator; tests use a fixed seed to get repeatable ids.
    void seed(std::uint32_t value) { random_.seed(value); }
    void clear()
    {
        ids_.clear();
        replaced_.clear();
    }
    bool contains(std::uint32_t id) const { return ids_.contains(id); }
    std::size_t size() const { return ids_.size(); }

    // Enters an id without drawing (the fixed ids of the built-in tags).
    void reserve(std::uint32_t id) { ids_.insert(id); }
    // Offers a stored id: kept when it is not 0 and not yet taken, otherwise replaced by
    // a fresh random id. Returns the accepted id.
    std::uint32_t AcquireUniqueId(std::uint32_t storedId);
    // A fresh random id from 1000 to 2147483646 that no tag uses yet, entered at once.
    std::uint32_t newTagId();
    // Returns an id to the pool when its tag is removed.
    void release(std::uint32_t id) { ids_.erase(id); }
    // The non-zero ids offered to AcquireUniqueId that were replaced because they were taken,
    // in order: the duplicates a document held, for checks to report.
    const std::vector<ReplacedTagId>& replacedIds() const { return replaced_; }

private:
    std::uint32_t draw();

    IdHashSet ids_;
    std::vector<ReplacedTagId> replaced_;
    std::mt19937 random_;
};

}  // namespace telmara
