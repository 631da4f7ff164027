/*
 * Derives the Modbus value editor's control states from a read function, the "Use bit" box and a
 * type code, decides from the tree whether the do-not-save choice may change, and converts a
 * TValueRec to and from the editor's input. valueTypeControls settles the bit rules first, because
 * a forced Boolean fixes the register count and so the highest bit number. valueEditorInput and
 * storeValueEditorInput form a round trip, with the shared processing fields passed to
 * readValueProcessing and storeValueProcessing.
 */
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
    // With a bit function, "Use bit" stays enabled only while it is checked, so a stored check can
    // still be cleared. Example: function 1 unchecked gives disabled, unchecked and Boolean only;
    // function 3 checked gives enabled, checked and Boolean only.
    c.useBitEnabled = useBit || !bitFunction;
    c.useBit = useBit && c.useBitEnabled;
    c.onlyBoolean = bitFunction || c.useBit;
    c.valueType = c.onlyBoolean ? valuetype::Boolean : chosenType;
    c.registerLabelVisible = !bitFunction;
    // The bit range follows from the register count: one register gives 15, two give 31.
    c.registers = modbusRegisterCount(c.valueType);
    c.maxBitNumber = c.registers * 16 - 1;
    c.swapWordsVisible = c.registers > 1;
    return c;
}

ValueTypeControls valueTypeControls(const TValueRec& value)
{
    // A code without a button shows no checked button.
    std::uint8_t shown = 0;
    // A stored code is passed on only when some type button carries it; otherwise 0 goes in, and
    // the shown type is 0 unless Boolean is forced.
    for (const ValueTypeChoice& choice : modbusValueTypeChoices())
        if (choice.code == value.ValueType) shown = value.ValueType;
    return valueTypeControls(value.ReadFunc, value.Options.contains(TTagOption::toUseBit), shown);
}

bool doNotSaveChoiceEnabled(const TreeNode* valueNode)
{
    // The climb starts at the parent; a null node skips the loop and gives false.
    for (const TreeNode* n = valueNode ? valueNode->parent() : nullptr; n; n = n->parent()) {
        if (!n->is(TNodeType::ntValuesFolder) && !n->is(TNodeType::ntValuesGroup)) return false;
        // A folder or group without group data counts as inheriting, and the climb goes on upward.
        const auto* group = n->dataAs<TValuesGroupRec>();
        if (group && group->StoreOption != TStoreOption::soInherit)
            return group->StoreOption == TStoreOption::soChanged;
    }
    return false;
}

ValueEditorInput valueEditorInput(const TValueRec& v)
{
    ValueEditorInput in;
    readValueProcessing(v, in);
    in.readFunc = v.ReadFunc;
    in.valueType = v.ValueType;
    in.reading = v.Reading;
    in.adress = v.Adress;
    in.reverseBytes = v.Options.contains(TTagOption::toReverseBytes);
    in.reverseWords = v.Options.contains(TTagOption::toReverseWords);
    in.useNullValue = v.Options.contains(TTagOption::toUseNullValue);
    in.nullValue = v.NullValue;
    return in;
}

void storeValueEditorInput(TValueRec& v, const ValueEditorInput& in)
{
    // An empty optional leaves the record's own field untouched; the address and null value are
    // always overwritten.
    if (in.readFunc) v.ReadFunc = *in.readFunc;
    if (in.valueType) v.ValueType = *in.valueType;
    if (in.reading) v.Reading = *in.reading;
    v.Adress = in.adress;
    v.NullValue = in.nullValue;
    storeValueProcessing(v, in);
    v.Options.set(TTagOption::toReverseBytes, in.reverseBytes);
    v.Options.set(TTagOption::toReverseWords, in.reverseWords);
    v.Options.set(TTagOption::toUseNullValue, in.useNullValue);
}

}  // namespace telmara
