#pragma once
// What the Modbus and SNMP value editors share: the controls that turn a read value into the
// stored one (bit, scaling, decimal places, dead band, database and actions), read from and
// written into either record the same way.

#include <cstdint>
#include <optional>

#include "TagRecords.h"

namespace telmara {

// Optional fields are those a spin may show clamped (a stored number beyond its range):
// empty means the user did not change it and the record keeps its own.
struct ValueProcessingInput {
    bool useBit = false;
    std::optional<std::uint8_t> bitNum;
    bool useScaling = false;
    bool scaleMultiply = false;
    double scaleCoef = 1.0;
    double scaleOffset = 0;
    std::optional<std::uint8_t> decimalPlaces;
    bool doNotSaveToDB = false;
    bool useIgnoreInterval = false;
    float ignoreChange = 0;
    bool doActionsAlways = false;

    bool operator==(const ValueProcessingInput&) const = default;
};

// Fills `in` from a TValueRec or TSNMPValue (every optional filled).
template <typename ValueTag>
void readValueProcessing(const ValueTag& v, ValueProcessingInput& in)
{
    const auto has = [&v](TTagOption o) { return v.Options.contains(o); };
    in.useBit = has(TTagOption::toUseBit);
    in.bitNum = v.BitNum;
    in.useScaling = has(TTagOption::toUseScaling);
    in.scaleMultiply = has(TTagOption::toScaleMultiply);
    in.scaleCoef = v.ScaleCoef;
    in.scaleOffset = v.ScaleOffset;
    in.decimalPlaces = v.DecimalPlaces;
    in.doNotSaveToDB = has(TTagOption::toDoNotSaveToDB);
    in.useIgnoreInterval = has(TTagOption::toUseIgnoreInterval);
    in.ignoreChange = v.IgnoreChange;
    in.doActionsAlways = v.Options2.contains(TTagOption2::toDoActionsAlways);
}

// Writes `in` into the record, Options and Options2 bit by bit: bits no control shows stay.
template <typename ValueTag>
void storeValueProcessing(ValueTag& v, const ValueProcessingInput& in)
{
    if (in.bitNum) v.BitNum = *in.bitNum;
    v.ScaleCoef = in.scaleCoef;
    v.ScaleOffset = in.scaleOffset;
    if (in.decimalPlaces) v.DecimalPlaces = *in.decimalPlaces;
    v.IgnoreChange = in.ignoreChange;
    v.Options.set(TTagOption::toUseBit, in.useBit);
    v.Options.set(TTagOption::toUseScaling, in.useScaling);
    v.Options.set(TTagOption::toScaleMultiply, in.scaleMultiply);
    v.Options.set(TTagOption::toUseIgnoreInterval, in.useIgnoreInterval);
    v.Options.set(TTagOption::toDoNotSaveToDB, in.doNotSaveToDB);
    v.Options2.set(TTagOption2::toDoActionsAlways, in.doActionsAlways);
}

// Empties the clamped numbers of `now` that still equal what the spins showed after the last
// display or store: the user did not touch those spins.
inline void keepUntouchedNumbers(ValueProcessingInput& now, const ValueProcessingInput& shown)
{
    if (now.bitNum == shown.bitNum) now.bitNum.reset();
    if (now.decimalPlaces == shown.decimalPlaces) now.decimalPlaces.reset();
}

}  // namespace telmara
