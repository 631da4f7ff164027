#pragma once
// Common base of every record a tree node can carry, so a node can own any of them and
// callers can ask for the kind they expect with dataAs<T>().

namespace telmara {

struct Record {
    Record() = default;
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;
    Record(Record&&) = default;
    Record& operator=(Record&&) = default;
    virtual ~Record() = default;
};

}  // namespace telmara
