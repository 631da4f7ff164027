#pragma once
// The texts read from one document, each distinct text converted once: identical texts in
// the model then share one string. Documents repeat most of their texts (numbers, the
// names and references of the tags of devices of one kind), so a repeat costs a lookup
// instead of a conversion and an allocation while loading, and no free when the
// configuration goes.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace telmara {

class TextCache {
public:
    // The text of the UTF-8 bytes `utf8`, which must stay in place, unchanged, while the
    // cache lives (the cache keeps no copy of them).
    QString text(std::string_view utf8);

private:
    // Past this many distinct texts a document is unlike the usual ones; its further
    // texts are converted without being kept.
    static constexpr std::size_t kMaxTexts = std::size_t{1} << 16;

    // One slot of the open-addressing table; `entry` indexes texts_, 0 marks a free slot.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };
    // The first bytes of each text are kept beside it, so that telling a repeat needs no
    // look back at its first occurrence, far behind in the document.
    static constexpr std::size_t kHeadSize = 24;
    struct Entry {
        QString text;
        const char* utf8 = nullptr;  // the first occurrence, in the document
        std::uint32_t size = 0;
        std::array<char, kHeadSize> head{};

        bool holds(std::string_view bytes) const;
    };

    void grow();

    std::vector<Slot> slots_;   // a power of two in size, or empty
    std::vector<Entry> texts_;  // texts_[0] is unused, so that entry 0 means none
};

}  // namespace telmara
