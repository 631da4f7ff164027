#pragma once
// Rules of the Modbus command editor: which types a write function allows, how many values
// a command of a type may write, the list of written values and their addresses, and how
// the controls' contents are written into the record.

#include <QString>
#include <cstdint>
#include <optional>

#include "Enums.h"
#include "TagRecords.h"

namespace telmara {

class Recipients;

// Functions 1, 5 and 15 write single bits.
bool isBitWriteFunction(std::uint8_t writeFunc);

// At most 124 registers per request: 124, 62 or 31 values by the type's register count.
int maxCommandValueCount(std::uint8_t valueType);

struct CommandTypeControls {
    bool onlyBoolean = false;    // every type button but "Boolean" disabled, "Boolean" checked
    std::uint8_t valueType = 0;  // the type shown
    int maxValueCount = 124;
};

// The write-function and type rules; `chosenType` is 0 when no type button is checked.
CommandTypeControls commandTypeControls(std::uint8_t writeFunc, std::uint8_t chosenType);
// The same for a stored command: the ranges its controls need before its fields are shown.
CommandTypeControls commandTypeControls(const TCommandRec& command);

// Sets the number of written values: existing leading entries are kept, new entries are the
// integer 0. Returns false when the count was already `count`.
bool resizeCommandValues(TCommandRec& command, int count);

// The register or coil address that value `index` of a command starting at `start` is
// written to, within 16 bits.
std::uint16_t commandValueAddress(std::uint16_t start, std::uint8_t valueType, int index);

// A written value as its cell shows it.
QString commandValueCellText(const CommandValue& value);
// The same for a command of `valueType`: a Single number (held as the double of a float)
// shows the shortest text that reads back to the same float, "0.1" rather than
// "0.10000000149011612".
QString commandValueCellText(const CommandValue& value, std::uint8_t valueType);

// Stores an edited cell as text into entry `index`; false when the text is what the cell
// showed already (the entry keeps its number) or the index is not in the list.
bool storeCommandValueText(TCommandRec& command, int index, const QString& text);

// The group that the "From subscribers" list selects for a stored reference: the group
// itself, or the empty group 0 when no group has that id any more.
int shownAcceptGroup(const Recipients& recipients, int acceptGroup);

// Everything the editor writes into the record besides names, count and values. A stored
// code without a button or item (write function, type, reply) shows no choice: its field is
// then empty and the record keeps its code. The hidden swap boxes are not written: they show
// the record unchanged.
struct CommandEditorInput {
    std::optional<std::uint8_t> writeFunc;
    std::optional<std::uint8_t> valueType;
    int adress = 0;                 // kept within 0 to 65535
    std::int32_t acceptGroup = -1;  // -1 when no group is selected
    bool useScaling = false;
    bool scaleMultiply = false;
    double scaleCoef = 1.0;
    std::optional<TResultSendReaction> sendReaction;

    bool operator==(const CommandEditorInput&) const = default;
};

// The editor's view of a record, as it shows it.
CommandEditorInput commandEditorInput(const TCommandRec& command);

void storeCommandEditorInput(TCommandRec& command, const CommandEditorInput& input);

// The highest count a command may hold in its one-byte count field.
constexpr int kMaxCommandValueCount = 124;

}  // namespace telmara
