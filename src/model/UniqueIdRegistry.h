#pragma once
// The registry of tag ids in use in one configuration. Ids read from a document are offered
// to it and replaced by a fresh random id when taken; new tags draw ids from it too, so
// that no two tags of a configuration ever share an id.

#include <cstdint>
#include <random>
#include <set>

namespace telmara {

constexpr std::uint32_t kFirstRandomTagId = 1000;
constexpr std::uint32_t kLastRandomTagId = 2147483646;

class UniqueIdRegistry {
public:
    UniqueIdRegistry();

    // Seeds the generator; tests use a fixed seed to get repeatable ids.
    void seed(std::uint32_t value) { random_.seed(value); }
    void clear() { ids_.clear(); }
    bool contains(std::uint32_t id) const { return ids_.count(id) != 0; }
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

private:
    std::uint32_t draw();
    void accept(std::uint32_t id);

    std::set<std::uint32_t> ids_;
    std::mt19937 random_;
};

}  // namespace telmara
