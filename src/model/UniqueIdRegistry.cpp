#include "UniqueIdRegistry.h"

#include <iterator>

#include "ModelError.h"

namespace telmara {

UniqueIdRegistry::UniqueIdRegistry() : random_(std::random_device{}()) {}

std::uint32_t UniqueIdRegistry::draw()
{
    // A uniform draw below 2147482647, plus 1000: 1000 to 2147483646 inclusive.
    std::uniform_int_distribution<std::uint32_t> dist(kFirstRandomTagId, kLastRandomTagId);
    return dist(random_);
}

void UniqueIdRegistry::accept(std::uint32_t id)
{
    auto [it, inserted] = ids_.insert(id);
    if (!inserted) return;
    // The registry must stay strictly ascending; a broken order means a damaged registry
    // and ends the reading of the document.
    const bool afterPrevious = it == ids_.begin() || *std::prev(it) < id;
    const auto next = std::next(it);
    const bool beforeNext = next == ids_.end() || id < *next;
    if (!afterPrevious || !beforeNext) {
        const auto position = std::distance(ids_.begin(), it) + 1;
        throw ModelError(QStringLiteral("list position %1").arg(position));
    }
}

std::uint32_t UniqueIdRegistry::AcquireUniqueId(std::uint32_t storedId)
{
    std::uint32_t id = storedId;
    while (id == 0 || contains(id)) id = draw();
    accept(id);
    if (storedId != 0 && id != storedId) replaced_.push_back({storedId, id});
    return id;
}

std::uint32_t UniqueIdRegistry::newTagId() { return AcquireUniqueId(0); }

}  // namespace telmara
