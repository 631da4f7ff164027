/*
 * Interns the texts of one document in an open-addressing table with linear probing. Each slot
 * holds a 32-bit hash and an index into texts_, and a text seen again returns the QString made on
 * its first occurrence. A new text is converted once and kept with its size, its first bytes and a
 * pointer into the document. The table doubles before it passes half full.
 */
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

template <typename Word>
Word load(const char* p)
{
    Word word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Eight bytes at a time, the last step overlapping the one before, so that no step reads
// outside the text; the texts of a document are short.
std::uint32_t hashOf(std::string_view bytes)
{
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::uint64_t h = n * 0x9E3779B97F4A7C15ULL;
    if (n >= 8) {
        // Example: a 12-byte text mixes bytes 0-7 in the loop, then bytes 4-11 as the overlapping
        // last word. A text of exactly 8 bytes skips the loop and is mixed once.
        for (std::size_t i = 0; i + 8 < n; i += 8) h = mix(h ^ load<std::uint64_t>(p + i));
        h = mix(h ^ load<std::uint64_t>(p + n - 8));
    } else if (n >= 4) {
        h = mix(h ^ load<std::uint32_t>(p) ^ (std::uint64_t{load<std::uint32_t>(p + n - 4)} << 32));
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i) word = (word << 8) | static_cast<unsigned char>(p[i]);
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
    // Only texts longer than the head reach back to their first occurrence in the document.
    return size <= kHeadSize ||
           std::memcmp(utf8 + kHeadSize, bytes.data() + kHeadSize, size - kHeadSize) == 0;
}

QString TextCache::text(std::string_view utf8)
{
    // The table is set up on the first call, with the unused entry 0 already in place.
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
    // Past the limit the free slot found is left free, so later copies of this text are converted
    // again.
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
        // The stored hashes are reused, so no text is hashed again, and entry indices do not
        // change.
        std::size_t i = slot.hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace telmara
