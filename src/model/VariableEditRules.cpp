/*
 * Applies the variables editors' rules: the root's recipient group and saving option, group names
 * and options, the tree climb that opens the do-not-save choice, and a variable's start value. A
 * start value travels as the spin's content (integer, real or text). It is parsed into an exact
 * integer or a finite real, then encoded by type: integer types wrap into the type, Single rounds
 * through float, and every other code keeps a Double's bits. storeVariableEditorInput drives this
 * conversion and reports how the spin must look afterwards. clickVariableType is a store with the
 * clicked type.
 */
#include "VariableEditRules.h"

#include <QLocale>
#include <bit>
#include <cfloat>
#include <cmath>

#include "Recipients.h"
#include "TagRecords.h"
#include "TreeNode.h"
#include "ValueTypes.h"

namespace telmara {

namespace {

// The saving option of a node the climb passes, empty for a node that ends the climb.
std::optional<TStoreOption> storeOptionOf(const TreeNode& node)
{
    // Values folders, values groups, the variables root and groups of variables continue the
    // climb; one lacking its record counts as inheriting.
    switch (node.type()) {
        case TNodeType::ntValuesFolder:
        case TNodeType::ntValuesGroup:
            if (const auto* g = node.dataAs<TValuesGroupRec>()) return g->StoreOption;
            return TStoreOption::soInherit;
        case TNodeType::ntVariables:
            if (const auto* c = node.dataAs<TVariablesCommon>()) return c->StoreOption;
            return TStoreOption::soInherit;
        case TNodeType::ntVariablesGroup:
            if (const auto* g = node.dataAs<TVariableGroup>()) return g->StoreOption;
            return TStoreOption::soInherit;
        default:
            return std::nullopt;
    }
}

// A number read from the spin's content: exact when it is an integer, else a finite real.
using SpinNumber = std::variant<std::int64_t, double>;

std::optional<SpinNumber> numberFromText(const QString& typed)
{
    const QString text = typed.trimmed();
    // The user's own locale first (decimal comma), then the C form.
    for (const QLocale& locale : {QLocale(), QLocale::c()}) {
        bool ok = false;
        const qlonglong i = locale.toLongLong(text, &ok);
        if (ok) return SpinNumber{std::int64_t{i}};
    }
    for (const QLocale& locale : {QLocale(), QLocale::c()}) {
        bool ok = false;
        const double d = locale.toDouble(text, &ok);
        // Text naming infinity or NaN is rejected like any non-number.
        if (ok && std::isfinite(d)) return SpinNumber{d};
    }
    return std::nullopt;
}

std::optional<SpinNumber> spinNumber(const StartSpinValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return SpinNumber{*i};
    if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d)) return std::nullopt;
        return SpinNumber{*d};
    }
    // Neither an integer nor a real, so the variant holds text.
    return numberFromText(std::get<QString>(value));
}

double asDouble(const SpinNumber& n)
{
    if (const auto* i = std::get_if<std::int64_t>(&n)) return static_cast<double>(*i);
    return std::get<double>(n);
}

// The number as a 64-bit integer: a real is rounded to the nearest (ties to even); a real
// beyond the 64-bit range has no such integer.
std::optional<std::int64_t> asInt64(const SpinNumber& n)
{
    if (const auto* i = std::get_if<std::int64_t>(&n)) return *i;
    // With the default rounding mode, 3.7 gives 4 and 2.5 gives 2.
    const double r = std::nearbyint(std::get<double>(n));
    // 2^63 is exact as a double; every double below it and at or above -2^63 fits.
    constexpr double kTwoPow63 = 9223372036854775808.0;
    // Written as a negated range test; -2^63 itself fits and 2^63 does not.
    if (!(r >= -kTwoPow63 && r < kTwoPow63)) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::int64_t doubleBits(double d)
{
    // The double's bit pattern becomes the stored eight bytes unchanged, with no numeric
    // conversion.
    return std::bit_cast<std::int64_t>(d);
}

double bitsDouble(std::int64_t bytes)
{
    return std::bit_cast<double>(bytes);
}

// An integer type's view of 64 bits: wrapped into the type, then widened back.
std::int64_t wrapInteger(std::uint8_t varType, std::int64_t v)
{
    // Truncation goes through unsigned types so it is modulo the width. SmallInt 40000 keeps
    // 0x9C40 and reads as -25536; Byte 300 gives 44.
    const auto u = static_cast<std::uint64_t>(v);
    switch (varType) {
        case valuetype::SmallInt:
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(u));
        case valuetype::Integer:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        case valuetype::ShortInt:
            return static_cast<std::int8_t>(static_cast<std::uint8_t>(u));
        case valuetype::Byte:
            return static_cast<std::uint8_t>(u);
        case valuetype::Word:
            return static_cast<std::uint16_t>(u);
        case valuetype::DWord:
            return static_cast<std::uint32_t>(u);
        // Any code not listed keeps all 64 bits.
        default:  // Int64
            return v;
    }
}

}  // namespace

int shownAskGroup(const Recipients& recipients, std::int32_t askGroup)
{
    // The id is kept only when recipients.groupById finds it.
    return recipients.groupById(askGroup) ? askGroup : kEmptyGroupId;
}

void storeVariablesCommon(TVariablesCommon& common, std::optional<int> selectedGroupId,
                          bool saveChangedChecked, bool doNotSaveChecked)
{
    common.AskGroup = selectedGroupId.value_or(kEmptyGroupId);
    // "Save changed" wins when both buttons report checked.
    if (saveChangedChecked)
        common.StoreOption = TStoreOption::soChanged;
    else if (doNotSaveChecked)
        common.StoreOption = TStoreOption::soDoNotSave;
}

void storeVariableGroupOption(TVariableGroup& group, std::optional<TStoreOption> checked)
{
    if (checked) group.StoreOption = *checked;
}

NameCommitOutcome commitVariableGroupName(Configuration& config, TreeNode& groupNode,
                                          const QString& typed)
{
    auto* group = groupNode.dataAs<TVariableGroup>();
    // A node without group data commits nothing and returns a default-constructed outcome.
    if (!group) return {};
    return commitTagName(config, groupNode, group->Name, typed, namerule::variablesGroup);
}

bool variableDoNotSaveChoiceEnabled(const TreeNode* variableNode)
{
    // Same climb as for values, but storeOptionOf also lets the variables root and groups of
    // variables decide.
    for (const TreeNode* n = variableNode ? variableNode->parent() : nullptr; n; n = n->parent()) {
        const std::optional<TStoreOption> option = storeOptionOf(*n);
        if (!option) return false;
        if (*option != TStoreOption::soInherit) return *option == TStoreOption::soChanged;
    }
    return false;
}

StartSpinForm startSpinForm(std::uint8_t varType)
{
    return isIntegerValueType(varType) ? StartSpinForm{true, 0} : StartSpinForm{false, 4};
}

std::optional<std::int64_t> startValueBytes(std::uint8_t varType, const StartSpinValue& value)
{
    const std::optional<SpinNumber> n = spinNumber(value);
    if (!n) return std::nullopt;
    switch (varType) {
        case valuetype::Boolean:
            // Any non-zero value is true, a real below one included.
            return asDouble(*n) != 0 ? 1 : 0;
        case valuetype::Single: {
            const double d = asDouble(*n);
            // Values beyond the float range, such as 1e39, fail; others are rounded to float
            // precision and kept as Double bits.
            if (std::fabs(d) > FLT_MAX) return std::nullopt;
            return doubleBits(static_cast<double>(static_cast<float>(d)));
        }
        default:
            break;
    }
    // Example: 3.7 under Integer rounds to 4; 70000 under SmallInt wraps to 4464.
    if (isIntegerValueType(varType)) {
        const std::optional<std::int64_t> i = asInt64(*n);
        if (!i) return std::nullopt;
        return wrapInteger(varType, *i);
    }
    return doubleBits(asDouble(*n));
}

StartSpinValue shownStartValue(std::uint8_t varType, std::int64_t bytes)
{
    switch (varType) {
        case valuetype::Boolean:
            // Only the low 32 bits decide whether the stored Boolean is shown as 1 or 0.
            return std::int64_t{static_cast<std::int32_t>(bytes) != 0 ? 1 : 0};
        case valuetype::Single: {
            const double d = bitsDouble(bytes);
            // Stored bits beyond the single range (or not a number) cannot be rounded to it.
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return d;
            return static_cast<double>(static_cast<float>(d));
        }
        default:
            break;
    }
    // Stored bits wider than the type are shown as the type sees them after wrapping.
    if (isIntegerValueType(varType)) return wrapInteger(varType, bytes);
    return bitsDouble(bytes);
}

std::uint8_t shownVariableType(std::uint8_t varType)
{
    return isNumericValueType(varType) ? varType : valuetype::Double;
}

VariableEditorInput variableEditorInput(const TVariableRec& v)
{
    VariableEditorInput in;
    in.useInitialValue = v.UseInitialValue;
    in.saveToFlash = v.VariableOptions.contains(TVariableOption::voSaveToFlash);
    in.writableExternally = v.VariableOptions.contains(TVariableOption::voWritableExternally);
    // A count above the spin's range leaves the field empty, so a store keeps the stored count.
    if (v.DecimalPlaces <= kMaxVariableDecimalPlaces) in.decimalPlaces = v.DecimalPlaces;
    in.doNotSaveToDB = v.Options.contains(TTagOption::toDoNotSaveToDB);
    in.useIgnoreInterval = v.Options.contains(TTagOption::toUseIgnoreInterval);
    in.ignoreChange = v.IgnoreChange;
    in.formula = v.Formula;
    in.doActionsAlways = v.VariableOptions.contains(TVariableOption::voDoActionsAlways);
    return in;
}

VariableStoreOutcome storeVariableEditorInput(TVariableRec& v, const VariableEditorInput& in)
{
    VariableStoreOutcome out;
    const std::uint8_t oldType = v.varType;
    const std::uint8_t newType = in.varType.value_or(oldType);
    out.typeChanged = newType != oldType;

    std::optional<StartSpinValue> source = in.startValue;
    // The spin was not edited but the type changed, so what it showed under the old type is
    // converted. Example: Double 3.7 clicked to Integer is read as 3.7 and stored as 4.
    if (!source && out.typeChanged) source = shownStartValue(oldType, v.StartValue);
    v.varType = newType;
    // With no source, the stored bytes stay as they were.
    if (source) {
        const std::optional<std::int64_t> bytes = startValueBytes(newType, *source);
        // A failed conversion stores 0 and flags the reset for the panel.
        v.StartValue = bytes.value_or(0);
        out.startValueReset = !bytes;
    }

    v.Options.set(TTagOption::toUseIgnoreInterval, in.useIgnoreInterval);
    v.Options.set(TTagOption::toDoNotSaveToDB, in.doNotSaveToDB);
    v.IgnoreChange = in.ignoreChange;
    v.UseInitialValue = in.useInitialValue;
    if (in.decimalPlaces) v.DecimalPlaces = *in.decimalPlaces;
    v.VariableOptions.set(TVariableOption::voSaveToFlash, in.saveToFlash);
    v.VariableOptions.set(TVariableOption::voWritableExternally, in.writableExternally);
    v.VariableOptions.set(TVariableOption::voDoActionsAlways, in.doActionsAlways);
    v.Formula = in.formula;

    // Spin form and shown value are filled on every store, whether or not the type changed.
    out.spinForm = startSpinForm(newType);
    out.shownValue = shownStartValue(newType, v.StartValue);
    return out;
}

VariableStoreOutcome clickVariableType(TVariableRec& variable, VariableEditorInput input,
                                       std::uint8_t clickedType)
{
    // `input` is a copy, so the caller's input keeps its own type field.
    input.varType = clickedType;
    return storeVariableEditorInput(variable, input);
}

}  // namespace telmara
