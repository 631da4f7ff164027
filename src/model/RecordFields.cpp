/*
 * Builds the field tables of Modbus values and commands, each a function-local static built on its
 * first call and returned by reference after that. Most entries come from the field and flag
 * templates, which turn a member or one option bit into text. A command's written values have
 * their own pair of functions here, kept in step with the command's count.
 */
#include "RecordFields.h"

#include "CommandEditRules.h"
#include "RecordFieldText.h"
#include "TagRecords.h"

namespace telmara {

namespace {

using namespace fieldtext;

QString commandValuesText(const TCommandRec& c)
{
    // Each value is shown as the editor's cell text for the command's value type; a command with
    // no values gives an empty string.
    QStringList cells;
    for (const CommandValue& v : c.Values) cells << commandValueCellText(v, c.ValueType);
    return cells.join(u'\n');
}
// The values as the editor's cells store them; their count must be the command's count.
bool setCommandValues(TCommandRec& c, const QString& t)
{
    // Empty text counts as no cells only while the count is 0; with a count of 1 the same empty
    // text splits into one empty cell, so it also passes the check below.
    const QStringList cells = t.isEmpty() && c.ValsCount == 0 ? QStringList() : t.split(u'\n');
    // A wrong number of lines is refused before anything changes; the count sits before Values in
    // the table, so a caller setting fields in table order has the new count in place first.
    if (cells.size() != c.ValsCount) return false;
    std::vector<CommandValue> values;
    for (int i = 0; i < cells.size(); ++i) {
        // A cell whose text equals the existing value's cell text keeps that value as it is; only
        // changed cells build a new value from their text.
        const bool same =
            i < static_cast<int>(c.Values.size()) &&
            commandValueCellText(c.Values[static_cast<std::size_t>(i)], c.ValueType) == cells[i];
        values.push_back(same ? c.Values[static_cast<std::size_t>(i)] : CommandValue(cells[i]));
    }
    c.Values = std::move(values);
    return true;
}

using V = TValueRec;
using C = TCommandRec;
using TO = TTagOption;

}  // namespace

const std::vector<FieldAccess<TValueRec>>& valueRecordFields()
{
    static const std::vector<FieldAccess<TValueRec>> fields = {
        field<V, &V::Name>("Name"),
        field<V, &V::Alias>("Alias"),
        field<V, &V::ReadFunc>("ReadFunc"),
        field<V, &V::ValueType>("ValueType"),
        field<V, &V::Reading>("Reading"),
        field<V, &V::Adress>("Adress"),
        flag<V, &V::Options, TO::toUseBit>("UseBit"),
        field<V, &V::BitNum>("BitNum"),
        flag<V, &V::Options, TO::toReverseBytes>("ReverseBytes"),
        flag<V, &V::Options, TO::toReverseWords>("ReverseWords"),
        flag<V, &V::Options, TO::toUseNullValue>("UseNullValue"),
        field<V, &V::NullValue>("NullValue"),
        flag<V, &V::Options, TO::toUseScaling>("UseScaling"),
        flag<V, &V::Options, TO::toScaleMultiply>("ScaleMultiply"),
        field<V, &V::ScaleCoef>("ScaleCoef"),
        field<V, &V::ScaleOffset>("ScaleOffset"),
        field<V, &V::DecimalPlaces>("DecimalPlaces"),
        flag<V, &V::Options, TO::toDoNotSaveToDB>("DoNotSaveToDB"),
        flag<V, &V::Options, TO::toUseIgnoreInterval>("UseIgnoreInterval"),
        field<V, &V::IgnoreChange>("IgnoreChange"),
        flag<V, &V::Options2, TTagOption2::toDoActionsAlways>("DoActionsAlways"),
    };
    return fields;
}

const std::vector<FieldAccess<TCommandRec>>& commandRecordFields()
{
    static const std::vector<FieldAccess<TCommandRec>> fields = {
        field<C, &C::Name>("Name"),
        field<C, &C::Alias>("Alias"),
        field<C, &C::WriteFunc>("WriteFunc"),
        field<C, &C::ValueType>("ValueType"),
        field<C, &C::Adress>("Adress"),
        field<C, &C::ReverseBytes>("ReverseBytes"),
        field<C, &C::ReverseWords>("ReverseWords"),
        field<C, &C::ValsCount>("ValsCount"),
        {"Values", &commandValuesText, &setCommandValues},
        field<C, &C::AcceptGroup>("AcceptGroup"),
        field<C, &C::UseScaling>("UseScaling"),
        field<C, &C::ScaleMultiply>("ScaleMultiply"),
        field<C, &C::ScaleCoef>("ScaleCoef"),
        field<C, &C::CommandSendReaction>("CommandSendReaction"),
    };
    return fields;
}

}  // namespace telmara
