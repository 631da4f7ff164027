#pragma once
// A set of enumeration members stored as one byte: bit n is set when the member with
// ordinal n is in the set (the stored form of every set type of the configuration).

#include <cstdint>
#include <initializer_list>

namespace telmara {

template <typename E>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> members)
    {
        for (E m : members) insert(m);
    }
    static constexpr EnumSet fromByte(std::uint8_t bits)
    {
        EnumSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool contains(E m) const { return (bits_ & mask(m)) != 0; }
    constexpr void insert(E m) { bits_ = static_cast<std::uint8_t>(bits_ | mask(m)); }
    constexpr void remove(E m) { bits_ = static_cast<std::uint8_t>(bits_ & ~mask(m)); }
    constexpr void set(E m, bool on) { on ? insert(m) : remove(m); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint8_t toByte() const { return bits_; }

    friend constexpr bool operator==(EnumSet, EnumSet) = default;

private:
    static constexpr std::uint8_t mask(E m)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m));
    }
    std::uint8_t bits_ = 0;
};

}  // namespace telmara
