#pragma once
// A set of 32-bit ids in one flat table (open addressing, linear probing). A document of
// tens of thousands of tags offers every id to the registry while it loads: a node-based
// set would pay an allocation and a chain of cache misses for each of them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace telmara {

class IdHashSet {
public:
    bool contains(std::uint32_t id) const;
    // False when the id was already in the set.
    bool insert(std::uint32_t id);
    void erase(std::uint32_t id);
    void clear();
    std::size_t size() const { return count_ + (hasEmptyKey_ ? 1 : 0); }

private:
    // The one id that marks a free slot; kept beside the table.
    static constexpr std::uint32_t kEmpty = 0;

    // The home slot of an id. Fibonacci hashing spreads the ids of a document, whatever
    // their pattern, and the mask keeps the result inside the table.
    std::size_t slotOf(std::uint32_t id) const
    {
        const std::uint64_t mixed = std::uint64_t{id} * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
    }
    void grow();

    std::vector<std::uint32_t> slots_;  // a power of two in size, or empty
    std::size_t count_ = 0;             // ids in slots_
    bool hasEmptyKey_ = false;
};

}  // namespace telmara
