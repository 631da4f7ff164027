#pragma once
// What one settings document may make the loader build. Every element opened and every
// field read may create part of the configuration (an element a tree node with its record,
// a field a command value or a group member), so counting them bounds the memory a
// document can claim, whatever its counts say: a few kilobytes of a long-form document,
// whose empty elements are 4 bytes and deflate to almost nothing, could otherwise announce
// millions of records and gigabytes of memory.
//
// The limits sit far above real configurations. A configuration of 100 devices with 20,000
// values, 400 commands and 200 variables, about the largest modems run, opens about 50,000
// elements and reads about 300,000 fields; the limits allow ten and more times that, while
// a document that reaches them holds a few hundred megabytes of configuration at most. A
// counted list may announce (binary: a UInt16 count per list; XML: its children) no more
// elements than the whole document may open, so such a count is refused before anything
// is built for it.

#include <cstdint>

namespace telmara {

class ReadBudget {
public:
    static constexpr std::int64_t kMaxElements = 500'000;
    static constexpr std::int64_t kMaxFieldReads = 5'000'000;

    void elementOpened()
    {
        if (++elements_ > kMaxElements) refuseElements();
    }
    void fieldRead()
    {
        if (++fieldReads_ > kMaxFieldReads) refuseFields();
    }
    // A counted list of `count` elements is about to be read.
    void elementsAnnounced(int count)
    {
        announced_ += count;
        if (announced_ > kMaxElements) refuseElements();
    }

private:
    // Throw UserError with the message to show.
    [[noreturn]] static void refuseElements();
    [[noreturn]] static void refuseFields();

    std::int64_t elements_ = 0;
    std::int64_t fieldReads_ = 0;
    std::int64_t announced_ = 0;
};

}  // namespace telmara
