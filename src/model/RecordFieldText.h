#pragma once
// Field values as text and the templates that make a record field of a member: shared by
// the field tables and the field listing of every record kind. Internal to the model.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <charconv>
#include <limits>
#include <type_traits>

#include "EnumSet.h"
#include "RecordFields.h"

namespace telmara::fieldtext {

// Texts of field values: numbers in the C locale, the shortest text that reads back to the
// same number, flags and booleans as 0 or 1, codes as their numbers.
inline QString textOf(const QString& v)
{
    return v;
}
inline QString textOf(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}
inline QString textOf(float v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
inline QString textOf(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
inline QString textOf(const QStringList& v)
{
    return v.join(u'\n');
}
template <typename T>
requires std::is_integral_v<T> QString textOf(T v)
{
    return QString::number(v);
}
template <typename T>
requires std::is_enum_v<T> QString textOf(T v)
{
    return QString::number(static_cast<std::underlying_type_t<T>>(v));
}
template <typename E>
QString textOf(EnumSet<E> v)
{
    return QString::number(v.toByte());
}

inline bool parse(const QString& t, QString& v)
{
    v = t;
    return true;
}
inline bool parse(const QString& t, bool& v)
{
    if (t != QLatin1String("0") && t != QLatin1String("1")) return false;
    v = t == QLatin1String("1");
    return true;
}
// Numbers are written without spaces or signs of plus; anything else is no number here.
inline bool plainNumber(const QString& t)
{
    return !t.isEmpty() && t == t.trimmed() && !t.startsWith(u'+');
}
inline bool parse(const QString& t, float& v)
{
    if (!plainNumber(t)) return false;
    bool ok = false;
    v = t.toFloat(&ok);
    return ok;
}
inline bool parse(const QString& t, double& v)
{
    if (!plainNumber(t)) return false;
    bool ok = false;
    v = t.toDouble(&ok);
    return ok;
}
template <typename T>
requires std::is_integral_v<T>
bool parse(const QString& t, T& v)
{
    if (!plainNumber(t)) return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) return false;
    if constexpr (std::is_signed_v<T>) {
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
    } else {
        if (n < 0 || static_cast<unsigned long long>(n) > std::numeric_limits<T>::max())
            return false;
    }
    v = static_cast<T>(n);
    return true;
}
template <typename T>
requires std::is_enum_v<T>
bool parse(const QString& t, T& v)
{
    std::underlying_type_t<T> n{};
    if (!parse(t, n)) return false;
    v = static_cast<T>(n);
    return true;
}

template <class R, auto M>
QString getField(const R& r)
{
    return textOf(r.*M);
}
template <class R, auto M>
bool setField(R& r, const QString& t)
{
    auto v = r.*M;
    if (!parse(t, v)) return false;
    r.*M = v;
    return true;
}
template <class R, auto M>
constexpr FieldAccess<R> field(const char* name)
{
    return {name, &getField<R, M>, &setField<R, M>};
}

// One bit of an option set as its own 0/1 field.
template <class R, auto M, auto Bit>
QString getFlag(const R& r)
{
    return textOf((r.*M).contains(Bit));
}
template <class R, auto M, auto Bit>
bool setFlag(R& r, const QString& t)
{
    bool on = false;
    if (!parse(t, on)) return false;
    if (on)
        (r.*M).insert(Bit);
    else
        (r.*M).remove(Bit);
    return true;
}
template <class R, auto M, auto Bit>
constexpr FieldAccess<R> flag(const char* name)
{
    return {name, &getFlag<R, M, Bit>, &setFlag<R, M, Bit>};
}

}  // namespace telmara::fieldtext
