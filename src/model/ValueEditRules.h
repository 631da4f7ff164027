#pragma once
// Rules of the Modbus value editor: which controls a read function and "Use bit" allow,
// the ranges that follow from the value type, whether the value may opt out of the
// database, and how the controls' contents are written into the record.

#include <cstdint>
#include <optional>

#include "Enums.h"
#include "ValueProcessingInput.h"

namespace telmara {

class TreeNode;
struct TValueRec;

// Functions 1 and 2 read single bits.
bool isBitReadFunction(std::uint8_t readFunc);

// What the read function, "Use bit" and the chosen type allow the controls to show.
struct ValueTypeControls {
    bool onlyBoolean = false;    // every type button but "Boolean" disabled, "Boolean" checked
    std::uint8_t valueType = 0;  // the type shown: Boolean when forced, else the chosen one
    bool registerLabelVisible = true;
    bool useBitEnabled = true;
    bool useBit = false;  // "Use bit" after the rule (unchecked when it ends disabled)
    int registers = 1;
    int maxBitNumber = 15;  // registers x 16 - 1
    bool swapWordsVisible = false;
};

// The read-function, "Use bit" and type rules together. `chosenType` is the code of the
// checked type button, 0 when none is checked.
ValueTypeControls valueTypeControls(std::uint8_t readFunc, bool useBit, std::uint8_t chosenType);

// The same for a stored value: the ranges its controls need before its fields are shown.
ValueTypeControls valueTypeControls(const TValueRec& value);

// Whether "Do not save the tag in database" may be changed for the value of `valueNode`:
// the nearest values folder or group above it that does not inherit decides; only
// "save every changed value" allows it. A node of another kind on the way, or no deciding
// group at all, disallows it.
bool doNotSaveChoiceEnabled(const TreeNode* valueNode);

// Everything the editor writes into the record except the names. Fields that a control may
// not be able to show (a stored number beyond the control's range, a code without an item
// or button) are optional: empty means the control shows no choice of the user's, and the
// record keeps its own. No button is checked only for such a stored code: the user cannot
// uncheck a button.
struct ValueEditorInput : ValueProcessingInput {
    std::optional<std::uint8_t> readFunc;
    std::optional<std::uint8_t> valueType;
    std::optional<TValueReadingType> reading;
    std::uint16_t adress = 0;
    bool reverseBytes = false;
    bool reverseWords = false;
    bool useNullValue = false;
    std::int64_t nullValue = 0;

    bool operator==(const ValueEditorInput&) const = default;
};

// The editor's view of a record (every optional filled), as it shows it.
ValueEditorInput valueEditorInput(const TValueRec& value);
// Writes the input into the record, Options and Options2 bit by bit.
void storeValueEditorInput(TValueRec& value, const ValueEditorInput& input);

constexpr int kMaxDecimalPlaces = 16;

}  // namespace telmara
