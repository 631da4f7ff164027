#pragma once
// Rules of the Modbus device editor that do not need a widget: the ranges of its numbers,
// the per-channel uniqueness of Modbus ids, and how the communication-loss reaction is
// shown and stored.

#include <QString>
#include <cstdint>
#include <optional>

namespace telmara {

class TreeNode;

struct IntRange {
    int minimum;
    int maximum;
    int step = 1;
};

namespace devicerange {
inline constexpr IntRange modbusId{0, 255};
inline constexpr IntRange bitsFun1And2{1, 2000};
inline constexpr IntRange registersFun3And4{1, 124};
inline constexpr IntRange bitsFun15{1, 2000};
inline constexpr IntRange registersFun16{1, 124};
inline constexpr IntRange timeOutMs{100, 60000, 100};
inline constexpr IntRange retryNumber{1, 10};
inline constexpr IntRange reactAfterMs{100, 10000, 100};
}  // namespace devicerange

// Another Modbus device on the channel of `device` (the device's own channel) whose id is
// `id`, or null. Devices on other channels may share an id.
const TreeNode* deviceUsingModbusId(const TreeNode& device, int id);

struct ModbusIdChange {
    bool stored = false;
    QString message;  // why the id was refused; empty when stored or unchanged
};

// Stores `id` as the Modbus id of `device` unless another device on its channel has it.
ModbusIdChange changeModbusId(TreeNode& device, int id);

// The id `steps` free ids away from `from` (up for positive steps, down for negative), skipping
// ids that other devices on the channel of `device` hold; the farthest free id in that
// direction when fewer are free, nothing when none is.
std::optional<int> steppedModbusId(const TreeNode& device, int from, int steps);

// The communication-loss reaction as the editor shows it: "immediate", or "after" with a
// delay in milliseconds (100 when immediate, so the spin starts at its minimum).
struct LostReactionChoice {
    bool after = false;
    int afterMs = 100;
};
LostReactionChoice lostReactionChoice(std::int32_t LostReaction);
// The stored value: 0 for "immediate", else the delay.
std::int32_t lostReactionValue(bool after, int afterMs);

}  // namespace telmara
