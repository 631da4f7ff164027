/*
 * Converts the values of a Modbus command between the CommandValue variant (integer, double or
 * text) and a document's numeric fields. Writing turns the value into an integer or a real, then
 * narrows it to the width its type code stores. Binary reading widens the value back with that
 * code's signedness. XML reading takes the number whole and reinterprets it only when it lies in
 * the range the writer produces for that code. Texts are parsed with commandValueNumber. The
 * writer and the reader must be given the same type code.
 */
#include "CommandValues.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

#include "model/CommandValueFit.h"
#include "model/ValueTypes.h"

namespace telmara {

namespace {

// NaN becomes 0. nearbyint uses the current rounding mode, which by default rounds halves to even,
// so 2.5 becomes 2. Results beyond the int64 range saturate, so 1e19 becomes the largest int64.
std::int64_t roundToInt64(double d)
{
    if (std::isnan(d)) return 0;
    d = std::nearbyint(d);
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // 2^63 does not fit in int64, so it saturates already; -2^63 fits exactly, so only values
    // below it saturate.
    if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (d < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Integers pass through and doubles are rounded. A text is parsed, and a text that is no number
// gives 0.
std::int64_t integerOf(const CommandValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) return roundToInt64(*d);
    const auto parsed = commandValueNumber(value);
    if (!parsed) return 0;
    return parsed->integral ? parsed->integer : roundToInt64(parsed->real);
}

// The same order as integerOf, but a text that is no number gives 0.0.
double realOf(const CommandValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    const auto parsed = commandValueNumber(value);
    return parsed ? parsed->real : 0.0;
}

float toFloat32(double d)
{
    // Out-of-range conversions are undefined in C++; binary32 overflows to infinity.
    constexpr double kMax = std::numeric_limits<float>::max();
    // For example, 1e39 becomes +infinity, while values in range round to the nearest float.
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The XML form of a value is a number of any size: read it whole. A number within the
// stored field is what the writer put there and reads as the binary form does (a SmallInt
// byte of 251 is -5); any other number, and a text that is no number, is kept as written,
// so a value the field cannot hold is never read as 0.
CommandValue readXmlNumericValue(DocumentReader& in, std::string_view name, std::uint8_t valueType)
{
    // A missing attribute reads as 0.
    if (!in.hasAttribute(name)) return std::int64_t{0};
    const QString text = in.readText(name);
    std::optional<CommandNumber> number = commandValueNumber(CommandValue{text});
    if (!number) {
        // Floating-point fields are written with exponents and as "INF" or "NaN".
        bool ok = false;
        const double real = text.trimmed().toDouble(&ok);
        // A text that neither parser accepts stays a text, so the command keeps it as written.
        if (!ok) return text;
        number = CommandNumber{false, 0, real};
    }
    switch (valueType) {
        // For example, 251 becomes -5 through int8. A negative number or 300 falls through and
        // stays as written.
        case 2:
            if (number->integral && number->integer >= 0 && number->integer <= 255)
                return std::int64_t{static_cast<std::int8_t>(number->integer)};
            break;
        // For example, 65535 becomes -1. Values outside 0..65535 stay as written.
        case 16:
            if (number->integral && number->integer >= 0 && number->integer <= 65535)
                return std::int64_t{static_cast<std::int16_t>(number->integer)};
            break;
        // The writer stores code 19 through int32, so values above 2^31-1 come back negative: -1
        // reads as 4294967295. Non-negative numbers are already right and fall through.
        case 19:
            if (number->integral && number->integer < 0 &&
                number->integer >= std::numeric_limits<std::int32_t>::min())
                return std::int64_t{static_cast<std::uint32_t>(number->integer)};
            break;
        case 4:
            // Rounds through binary32 so the value equals what the binary form yields. NaN and
            // infinities fail this test and stay as parsed.
            if (std::fabs(number->real) <= std::numeric_limits<float>::max())
                return double{static_cast<float>(number->real)};
            break;
        default:
            break;
    }
    if (number->integral) return number->integer;
    return number->real;
}

}  // namespace

bool isNumericText(const QString& text)
{
    return commandValueNumber(CommandValue{text}).has_value();
}

CommandValue commandValueAt(const TCommandRec& command, int index)
{
    // Negative indexes also give 0.
    if (index >= 0 && index < static_cast<int>(command.Values.size()))
        return command.Values[static_cast<std::size_t>(index)];
    return std::int64_t{0};
}

bool hasNumericForm(const TCommandRec& command)
{
    // Counts to ValsCount, not to the list size, so missing positions are checked as the number 0.
    for (int i = 0; i < command.ValsCount; ++i) {
        const CommandValueFit fit = commandValueFit(command.ValueType, commandValueAt(command, i));
        if (!fit.isNumber || !fit.fitsStoredWidth) return false;
    }
    return true;
}

void writeNumericValue(DocumentWriter& out, std::string_view name, std::uint8_t valueType,
                       const CommandValue& value)
{
    // Narrowing to the stored width keeps the low bits (two's complement).
    switch (valueType) {
        case 2:
        case 11:
        case 17:
            // For example, -5 under code 2 is written as byte 251, and 300 would be written as 44.
            out.writeUInt8(name, static_cast<std::uint8_t>(integerOf(value)));
            break;
        case 16:
        case 18:
            out.writeUInt16(name, static_cast<std::uint16_t>(integerOf(value)));
            break;
        case 3:
        case 19:
            // The int64 is cut to its low 32 bits through uint32 before it is stored as int32.
            out.writeInt32(name,
                           static_cast<std::int32_t>(static_cast<std::uint32_t>(integerOf(value))));
            break;
        case 20:
            out.writeInt64(name, integerOf(value));
            break;
        case 4:
            out.writeFloat32(name, toFloat32(realOf(value)));
            break;
        case 5:
            out.writeFloat64(name, realOf(value));
            break;
        default:
            break;
    }
}

CommandValue readNumericValue(DocumentReader& in, std::string_view name, std::uint8_t valueType)
{
    // XML numbers go through the whole-number path; the binary form is read at the code's fixed
    // width.
    if (in.human()) return readXmlNumericValue(in, name, valueType);
    switch (valueType) {
        case 2:  // signed, though only its low byte is stored
            return std::int64_t{static_cast<std::int8_t>(in.readUInt8(name))};
        case 11:
        case 17:
            return std::int64_t{in.readUInt8(name)};
        case 16:
            return std::int64_t{static_cast<std::int16_t>(in.readUInt16(name))};
        case 18:
            return std::int64_t{in.readUInt16(name)};
        case 3:
            return std::int64_t{in.readInt32(name)};
        case 19:
            // The int32 field is read as unsigned, so -1 becomes 4294967295.
            return std::int64_t{static_cast<std::uint32_t>(in.readInt32(name))};
        case 20:
            return in.readInt64(name);
        case 4:
            return double{in.readFloat32(name)};
        case 5:
            return in.readFloat64(name);
        default:
            return std::int64_t{0};
    }
}

QString commandValueText(const CommandValue& value)
{
    // Doubles use the shortest text that reads back as the same value; texts are trimmed but not
    // parsed.
    if (const auto* i = std::get_if<std::int64_t>(&value)) return QString::number(*i);
    if (const auto* d = std::get_if<double>(&value))
        return QString::number(*d, 'g', QLocale::FloatingPointShortest);
    return std::get<QString>(value).trimmed();
}

}  // namespace telmara
