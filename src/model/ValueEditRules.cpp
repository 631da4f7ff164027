#include "ValueEditRules.h"

#include "ModbusTagChoices.h"
#include "TagRecords.h"
#include "TreeNode.h"
#include "ValueTypes.h"

namespace telmara {

bool isBitReadFunction(std::uint8_t readFunc)
{
    return readFunc == 1 || readFunc == 2;
}

ValueTypeControls valueTypeControls(std::uint8_t readFunc, bool useBit, std::uint8_t chosenType)
{
    ValueTypeControls c;
    const bool bitFunction = isBitReadFunction(readFunc);
    c.useBitEnabled = useBit || !bitFunction;
    c.useBit = useBit && c.useBitEnabled;
    c.onlyBoolean = bitFunction || c.useBit;
    c.valueType = c.onlyBoolean ? valuetype::Boolean : chosenType;
    c.registerLabelVisible = !bitFunction;
    c.registers = modbusRegisterCount(c.valueType);
    c.maxBitNumber = c.registers * 16 - 1;
    c.swapWordsVisible = c.registers > 1;
    return c;
}

ValueTypeControls valueTypeControls(const TValueRec& value)
{
    // A code without a button shows no checked button.
    std::uint8_t shown = 0;
    for (const ValueTypeChoice& choice : modbusValueTypeChoices())
        if (choice.code == value.ValueType) shown = value.ValueType;
    return valueTypeControls(value.ReadFunc, value.Options.contains(TTagOption::toUseBit), shown);
}

bool doNotSaveChoiceEnabled(const TreeNode* valueNode)
{
    for (const TreeNode* n = valueNode ? valueNode->parent() : nullptr; n; n = n->parent()) {
        if (!n->is(TNodeType::ntValuesFolder) && !n->is(TNodeType::ntValuesGroup)) return false;
        const auto* group = n->dataAs<TValuesGroupRec>();
        if (group && group->StoreOption != TStoreOption::soInherit)
            return group->StoreOption == TStoreOption::soChanged;
    }
    return false;
}

ValueEditorInput valueEditorInput(const TValueRec& v)
{
    const auto has = [&v](TTagOption o) { return v.Options.contains(o); };
    ValueEditorInput in;
    in.readFunc = v.ReadFunc;
    in.valueType = v.ValueType;
    in.reading = v.Reading;
    in.adress = v.Adress;
    in.useBit = has(TTagOption::toUseBit);
    in.bitNum = v.BitNum;
    in.reverseBytes = has(TTagOption::toReverseBytes);
    in.reverseWords = has(TTagOption::toReverseWords);
    in.useNullValue = has(TTagOption::toUseNullValue);
    in.nullValue = v.NullValue;
    in.useScaling = has(TTagOption::toUseScaling);
    in.scaleMultiply = has(TTagOption::toScaleMultiply);
    in.scaleCoef = v.ScaleCoef;
    in.scaleOffset = v.ScaleOffset;
    in.decimalPlaces = v.DecimalPlaces;
    in.doNotSaveToDB = has(TTagOption::toDoNotSaveToDB);
    in.useIgnoreInterval = has(TTagOption::toUseIgnoreInterval);
    in.ignoreChange = v.IgnoreChange;
    in.doActionsAlways = v.Options2.contains(TTagOption2::toDoActionsAlways);
    return in;
}

void storeValueEditorInput(TValueRec& v, const ValueEditorInput& in)
{
    if (in.readFunc) v.ReadFunc = *in.readFunc;
    if (in.valueType) v.ValueType = *in.valueType;
    if (in.reading) v.Reading = *in.reading;
    v.Adress = in.adress;
    if (in.bitNum) v.BitNum = *in.bitNum;
    v.NullValue = in.nullValue;
    v.ScaleCoef = in.scaleCoef;
    v.ScaleOffset = in.scaleOffset;
    if (in.decimalPlaces) v.DecimalPlaces = *in.decimalPlaces;
    v.IgnoreChange = in.ignoreChange;

    v.Options.set(TTagOption::toUseBit, in.useBit);
    v.Options.set(TTagOption::toReverseBytes, in.reverseBytes);
    v.Options.set(TTagOption::toReverseWords, in.reverseWords);
    v.Options.set(TTagOption::toUseScaling, in.useScaling);
    v.Options.set(TTagOption::toScaleMultiply, in.scaleMultiply);
    v.Options.set(TTagOption::toUseIgnoreInterval, in.useIgnoreInterval);
    v.Options.set(TTagOption::toDoNotSaveToDB, in.doNotSaveToDB);
    v.Options.set(TTagOption::toUseNullValue, in.useNullValue);
    v.Options2.set(TTagOption2::toDoActionsAlways, in.doActionsAlways);
}

}  // namespace telmara
