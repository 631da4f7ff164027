#pragma once
// Whether a number written by a Modbus command fits its value type, and whether the numeric
// form of the settings document keeps it whole. The two differ: a SmallInt holds
// -32768..32767 but the numeric form stores it in one byte, and a ShortInt holds -128..127
// in two bytes. The settings writer, the configuration check and the command editor all ask
// here, so a value the editor marks is the one the check lists, and a value the numeric form
// would cut is written in the text form instead.

#include <QString>
#include <cstdint>
#include <optional>

#include "TagRecords.h"

namespace telmara {

// A command value read as a number: `integer` is exact when `integral`; `real` always holds
// the number.
struct CommandNumber {
    bool integral = false;
    std::int64_t integer = 0;
    double real = 0;
};

// The number that a command value holds: integers, and decimals with "." or "," as mark
// (an optional sign, no exponent); a blank text is 0. None for any other text (a tag
// reference, an expression).
std::optional<CommandNumber> commandValueNumber(const CommandValue& value);

struct CommandValueFit {
    bool isNumber = false;        // false for texts: they are neither checked nor marked
    bool fitsType = true;         // within the range of the value type
    bool fitsStoredWidth = true;  // the numeric form of the document reads it back as it is
};

// Integer types take the number rounded to the nearest integer, as the writer stores it.
// Codes outside the type table have no range to check, and their numeric form stores
// nothing (it reads back as 0).
CommandValueFit commandValueFit(std::uint8_t valueType, const CommandValue& value);

// The range of a value type as its hint shows it ("-32768..32767"); "0..1" for Boolean;
// empty for codes outside the type table.
QString valueTypeRangeText(std::uint8_t valueType);

}  // namespace telmara
