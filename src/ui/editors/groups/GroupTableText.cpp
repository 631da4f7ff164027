/*
 * Turns model values into the texts of the overview cells. formatGroupedNumber is the shared
 * number path. It forces group separators on a copy of the locale, then either rounds to a whole
 * number through formatWhole or trims trailing zeros after a fixed-decimal conversion. scalingText
 * and commandValuesText build on it, and the latter first reduces each command value to a double
 * through commandValueNumber. The SNMP and path helpers only join strings.
 */
#include "GroupTableText.h"

#include <cmath>

#include "model/NodeTypes.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"

namespace telmara {

namespace {

QLocale groupingLocale(const QLocale& locale)
{
    QLocale l = locale;
    // Clearing OmitGroupSeparator makes the copy print thousands separators even when the caller's
    // locale leaves them out. The caller's own QLocale is not changed.
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l;
}

QString formatWhole(double value, const QLocale& locale)
{
    const double rounded = std::round(value);  // half away from zero
    constexpr double limit = 9.0e18;           // well inside the range of qlonglong
    // Below 9e18 the cast to qlonglong cannot overflow and prints plain digits, so 2.5 rounds to 3
    // and shows as "3". Larger magnitudes go through the 'f' format with no decimals instead.
    if (std::abs(rounded) < limit) return locale.toString(static_cast<qlonglong>(rounded));
    return locale.toString(rounded, 'f', 0);
}

// The number a command value stands for; texts that are no number (tag references,
// expressions) count as 0.
double commandValueNumber(const CommandValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return std::isfinite(*d) ? *d : 0.0;
    QString text = std::get<QString>(value).trimmed();
    // A comma is read as a decimal mark, so "2,5" becomes "2.5" before the C locale parses it.
    text.replace(u',', u'.');
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    // Text that fails to parse, or parses to infinity or NaN, counts as 0.
    return ok && std::isfinite(number) ? number : 0.0;
}

}  // namespace

QString variantTypeName(std::uint8_t code)
{
    switch (code) {
        case valuetype::SmallInt:
            return QStringLiteral("Smallint");
        case valuetype::Integer:
            return QStringLiteral("Integer");
        case valuetype::Single:
            return QStringLiteral("Single");
        case valuetype::Double:
            return QStringLiteral("Double");
        case valuetype::Boolean:
            return QStringLiteral("Boolean");
        case valuetype::ShortInt:
            return QStringLiteral("ShortInt");
        case valuetype::Byte:
            return QStringLiteral("Byte");
        case valuetype::Word:
            return QStringLiteral("Word");
        case valuetype::DWord:
            return QStringLiteral("LongWord");
        case valuetype::Int64:
            return QStringLiteral("Int64");
        case valuetype::String:
            return QStringLiteral("String");
        default:
            return {};
    }
}

QString formatGroupedNumber(double value, int maxDecimals, const QLocale& locale)
{
    const QLocale l = groupingLocale(locale);
    if (!std::isfinite(value)) return l.toString(value);
    if (maxDecimals <= 0) return formatWhole(value, l);

    QString text = l.toString(value, 'f', maxDecimals);
    const QString point = l.decimalPoint();
    // Example with 4 decimals: 1234.5 becomes "1,234.5000", the loop chops zeros down to
    // "1,234.5", and 2.0 becomes "2." and then "2". The loop never chops past the decimal point,
    // so the zero of "10" survives.
    const int pointAt = text.lastIndexOf(point);
    if (pointAt >= 0) {
        const QString zero = l.zeroDigit();
        while (text.endsWith(zero) && text.size() > pointAt + point.size()) text.chop(zero.size());
        if (text.endsWith(point)) text.chop(point.size());
    }
    // A tiny negative number rounds to zero, which carries no sign.
    if (text == l.negativeSign() + l.zeroDigit()) return l.zeroDigit();
    return text;
}

QString scalingText(TTagOptions options, double scaleCoef, const QLocale& locale)
{
    // Without the toUseScaling option the cell stays empty. toScaleMultiply chooses "*", and every
    // other case chooses "/".
    if (!options.contains(TTagOption::toUseScaling)) return {};
    const QString op =
        options.contains(TTagOption::toScaleMultiply) ? QStringLiteral("*") : QStringLiteral("/");
    return op + u' ' + formatGroupedNumber(scaleCoef, 4, locale);
}

QString commandValuesText(const std::vector<CommandValue>& values, std::uint8_t valueType,
                          const QLocale& locale)
{
    const bool floating = valueType == valuetype::Single || valueType == valuetype::Double;
    const QLocale l = groupingLocale(locale);
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(values.size()));
    for (const CommandValue& v : values) {
        // Whole numbers are shown exactly even beyond the precision of a double.
        const auto* whole = std::get_if<std::int64_t>(&v);
        // Integer variants of a non-floating type are printed straight from the int64, so values
        // beyond a double's 53-bit precision keep every digit. All other entries go through
        // commandValueNumber: a text "1,25" under Double shows "1.25", and a double 2.5 under an
        // integer type shows "3".
        if (whole && !floating)
            parts << l.toString(static_cast<qlonglong>(*whole));
        else
            parts << formatGroupedNumber(commandValueNumber(v), floating ? 4 : 0, l);
    }
    return parts.join(QStringLiteral("; "));
}

QString snmpBindingsText(const TSnmpCommand& command, bool agentChannel)
{
    QStringList parts;
    // ValsCount bounds the loop, and QStringList::value gives an empty string for an index past
    // the end. An OID or value missing from the lists therefore shows as an empty piece.
    for (int i = 0; i < command.ValsCount; ++i) {
        const QString oid = command.Oids.value(i);
        parts << (agentChannel ? oid : oid + u'(' + command.Values.value(i) + u')');
    }
    return parts.join(QStringLiteral(", "));
}

QString valuesGroupPath(const TreeNode* node)
{
    QStringList captions;
    // Walks up through the parents, prepending each caption, and stops before the values folder,
    // or at the root if there is none. For example, Folder > A > B gives "A\B".
    for (const TreeNode* n = node; n && !n->is(TNodeType::ntValuesFolder); n = n->parent())
        captions.prepend(n->caption());
    return captions.join(u'\\');
}

}  // namespace telmara
