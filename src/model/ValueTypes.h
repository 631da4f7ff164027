#pragma once
// The one-byte value type codes of values, commands, system values and variables.

#include <cstdint>

namespace telmara {

namespace valuetype {
constexpr std::uint8_t SmallInt = 2;
constexpr std::uint8_t Integer = 3;
constexpr std::uint8_t Single = 4;
constexpr std::uint8_t Double = 5;
constexpr std::uint8_t Boolean = 11;
constexpr std::uint8_t ShortInt = 16;
constexpr std::uint8_t Byte = 17;
constexpr std::uint8_t Word = 18;
constexpr std::uint8_t DWord = 19;
constexpr std::uint8_t Int64 = 20;
constexpr std::uint8_t String = 72;
}  // namespace valuetype

// A numeric code of the table (every code but String and unknown ones).
bool isNumericValueType(std::uint8_t code);
// A numeric code whose values are integers (every numeric code but Single and Double).
bool isIntegerValueType(std::uint8_t code);

}  // namespace telmara
