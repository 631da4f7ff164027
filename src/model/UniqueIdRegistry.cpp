/*
 * Hands out tag ids: a stored id is kept while unused, otherwise ids are drawn from a Mersenne
 * Twister until one is free.
 */
#include "UniqueIdRegistry.h"

namespace telmara {

UniqueIdRegistry::UniqueIdRegistry() : random_(std::random_device{}()) {}

std::uint32_t UniqueIdRegistry::draw()
{
    // A uniform draw below 2147482647, plus 1000: 1000 to 2147483646 inclusive.
    std::uniform_int_distribution<std::uint32_t> dist(kFirstRandomTagId, kLastRandomTagId);
    return dist(random_);
}

std::uint32_t UniqueIdRegistry::AcquireUniqueId(std::uint32_t storedId)
{
    std::uint32_t id = storedId;
    while (id == 0 || !ids_.insert(id)) id = draw();
    if (storedId != 0 && id != storedId) replaced_.push_back({storedId, id});
    return id;
}

std::uint32_t UniqueIdRegistry::newTagId() { return AcquireUniqueId(0); }

}  // namespace telmara
