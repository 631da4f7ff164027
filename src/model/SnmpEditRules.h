#pragma once
// Rules of the SNMP value and command editors: the read-out list, the value types, which
// controls a type shows, how the controls' contents are written into a value, and the
// entries of a command (set request under a manager channel, trap under an agent channel).
// No widget is touched.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "Enums.h"
#include "ModbusTagChoices.h"
#include "TagRecords.h"
#include "ValueProcessingInput.h"

namespace telmara {

// Values ---------------------------------------------------------------------------------

// The read-out items, positions 0 to 13; the last one (kReadingFromTraps) takes the value
// from received traps only.
QStringList snmpReadingTexts();

// The type buttons in their order: the ten numeric types of the Modbus value editor with
// the same hints, then "String".
std::vector<ValueTypeChoice> snmpValueTypeChoices();

// The type button a stored code shows: its own, or "Double" for a code without a button.
std::uint8_t snmpShownValueType(std::uint8_t stored);

// A String value shows no bit, scaling, decimal-places or dead-band controls.
bool snmpTypeShowsNumberControls(std::uint8_t type);

// The type after the user clicked "Use bit": checking it chooses "Boolean".
std::uint8_t snmpTypeAfterUseBit(bool useBitNow, std::uint8_t chosenType);

inline constexpr int kSnmpMaxBitNumber = 63;
inline constexpr int kSnmpMaxDecimalPlaces = 16;

// Everything the value editor writes besides names and actions. Optional fields are those a
// control may show differently from the record (a code without an item or button, a number
// beyond a spin's range): empty means the user did not change it and the record keeps its own.
struct SnmpValueInput : ValueProcessingInput {
    QString oid;
    std::optional<std::uint8_t> reading;
    std::optional<std::uint8_t> valueType;

    bool operator==(const SnmpValueInput&) const = default;
};

// The record as the editor's input (every optional filled).
SnmpValueInput snmpValueInput(const TSNMPValue& value);
// `now` with every optional field that still equals what the controls showed after the
// last display or store emptied: the user did not touch those controls.
SnmpValueInput snmpEditedInput(const SnmpValueInput& now, const SnmpValueInput& shown);
// Writes the input into the record, Options and Options2 bit by bit.
void storeSnmpValueInput(TSNMPValue& value, const SnmpValueInput& input);

// Commands -------------------------------------------------------------------------------

// Data type names of set-request entries, by stored position.
QStringList snmpDataTypeNames();

inline constexpr int kMaxSnmpCommandEntries = 120;

// What the command editor shows for the protocol of the command's channel.
struct SnmpCommandLayout {
    bool isTrap = false;  // agent: the list names the modem tags sent with a trap
    QString firstColumn;
    QString countLabel;
    QString description;
};
SnmpCommandLayout snmpCommandLayout(TProtocol channelProtocol);

// The rows the grid shows: one per entry of the longest of the three lists.
int snmpCommandRowCount(const TSnmpCommand& command);

// Cuts or extends the three lists to `count` and stores it as ValsCount; new entries get an
// empty OID, data type 0 and the value "0". False when nothing changed.
bool resizeSnmpCommandEntries(TSnmpCommand& command, int count);

enum class SnmpCommandField { Oid, DataType, Value };
// Stores an edited cell of entry `row`; false when unchanged or the row does not exist.
bool storeSnmpCommandCell(TSnmpCommand& command, int row, SnmpCommandField field,
                          const QString& text);
bool storeSnmpCommandDataType(TSnmpCommand& command, int row, std::uint8_t type);

}  // namespace telmara
