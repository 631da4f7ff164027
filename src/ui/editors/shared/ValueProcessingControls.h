#pragma once
// The controls the Modbus and SNMP value editors share for turning a read value into the
// stored one: bit, scaling, decimal places, database opt-out, dead band and when actions run.
// The panel owns and lays out the widgets; this only shows, reads and connects them alike.

#include <functional>

#include "model/ValueProcessingInput.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QObject;

namespace telmara {

class ExactDoubleSpinBox;
class Int64SpinBox;

// The scale factor, offset and dead band spins range to this either way.
inline constexpr double kValueSpinLimit = 1e9;

struct ValueProcessingControls {
    QCheckBox* useBit = nullptr;
    Int64SpinBox* bitNum = nullptr;
    QCheckBox* useScale = nullptr;
    QComboBox* scaleAct = nullptr;
    QLabel* lblScaleTo = nullptr;
    ExactDoubleSpinBox* scaleTo = nullptr;
    QLabel* lblScaleOffset = nullptr;
    ExactDoubleSpinBox* scaleOffset = nullptr;
    Int64SpinBox* decimalPlaces = nullptr;
    QCheckBox* doNotSave = nullptr;
    QCheckBox* ignoreChanges = nullptr;
    ExactDoubleSpinBox* changeToIgnore = nullptr;
    QComboBox* when = nullptr;

    // Shows `in` (every optional filled); no control reports it as the user's edit.
    void show(const ValueProcessingInput& in, bool doNotSaveEnabled) const;
    void collect(ValueProcessingInput& in) const;
    // The scale operation, factor and offset are enabled with "Scale value:".
    void applyScalingRule() const;
    // The user's edits: `onBitNumber` for the bit number, `onChange` for every other control
    // but "Use bit", whose rule differs per editor. From then on the bit number is enabled
    // only while "Use bit" is checked and the dead band only while its check box is.
    void connectEdits(QObject* context, const std::function<void()>& onChange,
                      const std::function<void()>& onBitNumber) const;
};

}  // namespace telmara
