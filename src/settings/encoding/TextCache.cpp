#include "TextCache.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace telmara {

namespace {

constexpr std::size_t kFirstSlots = 1024;

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

// Eight bytes at a time; the texts of a document are short.
std::uint32_t hashOf(std::string_view bytes)
{
    std::uint64_t h = bytes.size() * 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        h = mix(h ^ word);
    }
    if (i < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, bytes.size() - i);
        h = mix(h ^ word);
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

QString convert(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

bool TextCache::Entry::holds(std::string_view bytes) const
{
    if (bytes.size() != size) return false;
    const std::size_t inHead = std::min<std::size_t>(size, kHeadSize);
    if (std::memcmp(head.data(), bytes.data(), inHead) != 0) return false;
    return size <= kHeadSize ||
           std::memcmp(utf8 + kHeadSize, bytes.data() + kHeadSize, size - kHeadSize) == 0;
}

QString TextCache::text(std::string_view utf8)
{
    if (slots_.empty()) {
        slots_.resize(kFirstSlots);
        texts_.emplace_back();
    }
    // Longer texts are not kept: the size must fit the entry.
    if (utf8.size() > std::numeric_limits<std::uint32_t>::max()) return convert(utf8);
    const std::uint32_t hash = hashOf(utf8);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i].entry != 0; i = (i + 1) & mask) {
        if (slots_[i].hash == hash && texts_[slots_[i].entry].holds(utf8))
            return texts_[slots_[i].entry].text;
    }
    if (texts_.size() > kMaxTexts) return convert(utf8);
    slots_[i] = {hash, static_cast<std::uint32_t>(texts_.size())};
    Entry& entry = texts_.emplace_back();
    entry.text = convert(utf8);
    entry.utf8 = utf8.data();
    entry.size = static_cast<std::uint32_t>(utf8.size());
    std::memcpy(entry.head.data(), utf8.data(), std::min(utf8.size(), kHeadSize));
    // At most half full, so probe runs stay short and a free slot always ends them.
    if (texts_.size() * 2 > slots_.size()) grow();
    return entry.text;
}

void TextCache::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace telmara
