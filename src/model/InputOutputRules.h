#pragma once
// Rules of the input/output editor below its widgets: which controls a pin shows for its
// direction and model, the texts of its labels, and the store of what the user edited into
// the pin. Direction, names and socket belong to the GPIO settings and are only shown.

#include <QString>
#include <cstdint>
#include <optional>

#include "Enums.h"

namespace telmara {

class TreeNode;
struct TPinConfig;

// The range of the input delay and of the pulse delay, in milliseconds.
inline constexpr int kMinPinDelay = 1;
inline constexpr int kMaxPinDelay = 60000;
inline constexpr int kMaxPinDecimalPlaces = 16;

// True for a pin node under "Outputs" (its parent or grandparent), false under "Inputs".
bool isOutputPinNode(const TreeNode& node);

// What the editor shows for one pin.
struct InputOutputForm {
    bool output = false;
    QString socketName;    // "Socket name:"
    QString pinNumber;     // "Pin # in socket:"
    QString nameInSystem;  // "Name in system:" socket, dot, the pin's name for its direction
    QString aliasPrefix;   // the socket name and a dot, before the alias field
    QString actionsHeading;
    QString addActionText;
    bool showInitialState = false;
    bool showPulse = false;  // the pulse box and the pulse delay
    bool showInputDelay = false;
    bool showPullUp = false;
    bool pullUpEnabled = false;
    bool showDecimalPlaces = false;
};

// The form of `pin` (socket `socketName`) shown as an output or an input on `model`.
InputOutputForm inputOutputForm(TModemModel model, const TPinConfig& pin, const QString& socketName,
                                bool output);

// The index the "Initial state:" drop-down shows for a stored start value; -1 (nothing
// selected) for a value it does not offer.
int initialStateIndex(std::uint8_t startValue);

// What the user edited; a field stays empty when its control was not edited, so a stored
// value the control cannot show (a delay of 0, 40 decimal places) survives other edits.
struct InputOutputEdit {
    std::optional<std::uint8_t> startValue;     // outputs
    std::optional<bool> impulseOutput;          // outputs
    std::optional<std::uint16_t> delay;         // pulse delay of an output, input delay of an input
    std::optional<bool> pullUp;                 // inputs
    std::optional<std::uint8_t> decimalPlaces;  // inputs
    std::optional<TStoreOption> storeOption;
};

// Writes the edited fields that belong to the pin's direction into `pin`; true when the pin
// changed.
bool storeInputOutputEdit(TPinConfig& pin, bool output, const InputOutputEdit& edit);

}  // namespace telmara
