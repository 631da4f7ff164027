/*
 * Reads a command value as a number and checks it against two ranges of its value type: what the
 * type accepts and what the numeric form stores. commandValueNumber turns the variant into a
 * CommandNumber, parsing text with parseNumberText. commandValueFit then looks the code up in
 * kIntegerTypes and rounds through storedInteger, or checks the float limits for Single and
 * Double. valueTypeRangeText reads its hint from the same table.
 */
#include "CommandValueFit.h"

#include <cmath>
#include <limits>

#include "ValueTypes.h"

namespace telmara {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// After trimming, the text may hold an optional sign, digits and at most one '.' or ','; any other
// text gives none. Example: " -1,5 " has two digits and one mark, so it becomes -1.5 through the
// dotted copy.
std::optional<CommandNumber> parseNumberText(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty()) return CommandNumber{true, 0, 0};
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-') ++i;
    int digits = 0;
    int marks = 0;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            ++digits;
        else if ((text[i] == u'.' || text[i] == u',') && marks == 0)
            ++marks;
        else
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    CommandNumber n;
    // Only text without a mark is tried as an int64. When toLongLong fails, as past the int64
    // range, the number stays non-integral and lives only in `real`.
    if (marks == 0) {
        bool ok = false;
        n.integer = text.toLongLong(&ok);
        n.integral = ok;
    }
    QString dotted = text;
    dotted.replace(u',', u'.');
    n.real = n.integral ? static_cast<double>(n.integer) : dotted.toDouble();
    return n;
}

// Inclusive bounds of an integer type or of its stored field.
struct IntegerRange {
    std::int64_t min;
    std::int64_t max;
};

struct IntegerType {
    std::uint8_t code;
    IntegerRange type;
    IntegerRange stored;  // what the numeric form reads back (by the type's signedness)
    const char* rangeText;
};

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUInt32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Example: 200 fits a SmallInt but not its stored -128..127, while 1000 fits a ShortInt's stored
// width but not the type.
constexpr IntegerType kIntegerTypes[] = {
    {valuetype::SmallInt, {-32768, 32767}, {-128, 127}, "-32768..32767"},
    {valuetype::Boolean, {0, 1}, {0, 255}, "0..1"},
    {valuetype::Byte, {0, 255}, {0, 255}, "0..255"},
    {valuetype::ShortInt, {-128, 127}, {-32768, 32767}, "-128..127"},
    {valuetype::Word, {0, 65535}, {0, 65535}, "0..65535"},
    {valuetype::Integer, {kInt32Min, kInt32Max}, {kInt32Min, kInt32Max}, "-2147483648..2147483647"},
    {valuetype::DWord, {0, kUInt32Max}, {0, kUInt32Max}, "0..4294967295"},
    {valuetype::Int64, {kInt64Min, kInt64Max}, {kInt64Min, kInt64Max}, "-2 ^ 63..2 ^ 63-1"},
};

const IntegerType* integerType(std::uint8_t code)
{
    for (const IntegerType& t : kIntegerTypes)
        if (t.code == code) return &t;
    return nullptr;
}

bool within(std::int64_t n, IntegerRange r)
{
    return n >= r.min && n <= r.max;
}

// The integer the writer stores for the number; none when no 64-bit integer holds it.
std::optional<std::int64_t> storedInteger(const CommandNumber& n)
{
    if (n.integral) return n.integer;
    // In the default rounding mode ties go to even: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(n.real);
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // 2^63 is exact as a double, so every accepted value converts without overflow; infinities
    // fail the comparisons.
    if (std::isnan(rounded) || rounded >= kLimit || rounded < -kLimit) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

}  // namespace

// A double is never marked integral, even when it is whole, so integer types round it.
std::optional<CommandNumber> commandValueNumber(const CommandValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return CommandNumber{true, *i, static_cast<double>(*i)};
    if (const auto* d = std::get_if<double>(&value)) return CommandNumber{false, 0, *d};
    return parseNumberText(std::get<QString>(value));
}

CommandValueFit commandValueFit(std::uint8_t valueType, const CommandValue& value)
{
    const std::optional<CommandNumber> number = commandValueNumber(value);
    // Non-numbers pass both checks, so only numeric values are flagged.
    if (!number) return {false, true, true};
    CommandValueFit fit{true, true, true};
    if (const IntegerType* t = integerType(valueType)) {
        const std::optional<std::int64_t> n = storedInteger(*number);
        fit.fitsType = n && within(*n, t->type);
        fit.fitsStoredWidth = n && within(*n, t->stored);
    } else if (valueType == valuetype::Single) {
        // Beyond the largest binary32 the stored number would become infinite.
        fit.fitsType = std::isfinite(number->real) &&
                       std::fabs(number->real) <= std::numeric_limits<float>::max();
        fit.fitsStoredWidth = fit.fitsType;
    } else if (valueType == valuetype::Double) {
        fit.fitsType = fit.fitsStoredWidth = std::isfinite(number->real);
    } else {
        // Other codes keep fitsType and fit the stored width only for 0, which is what their
        // numeric form reads back.
        fit.fitsStoredWidth = number->real == 0;
    }
    return fit;
}

QString valueTypeRangeText(std::uint8_t valueType)
{
    if (const IntegerType* t = integerType(valueType)) return QString::fromLatin1(t->rangeText);
    if (valueType == valuetype::Single) return QStringLiteral("1.5 x 10 ^ -45 .. 3.4 x 10 ^ 38");
    if (valueType == valuetype::Double) return QStringLiteral("5.0 x 10 ^ -324 .. 1.7 x 10 ^ 308");
    return {};
}

}  // namespace telmara
