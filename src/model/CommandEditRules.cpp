/*
 * Implements the Modbus command editor's rules over TCommandRec. The type controls follow from the
 * write function: a bit write forces Boolean, and the count limit is 124 registers divided by the
 * type's register count. Values are CommandValue variants. A cell shows an integer, a double or
 * the typed text, and an edited cell is stored as text only when it differs from what was shown.
 * CommandEditorInput carries the other fields between record and controls, and an empty optional
 * leaves the record's code alone.
 */
#include "CommandEditRules.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "ModbusTagChoices.h"
#include "Recipients.h"
#include "ValueTypes.h"

namespace telmara {

bool isBitWriteFunction(std::uint8_t writeFunc)
{
    return writeFunc == 1 || writeFunc == 5 || writeFunc == 15;
}

int maxCommandValueCount(std::uint8_t valueType)
{
    // Example: a type of two registers gives 124 / 2 = 62 values.
    return kMaxCommandValueCount / modbusRegisterCount(valueType);
}

CommandTypeControls commandTypeControls(std::uint8_t writeFunc, std::uint8_t chosenType)
{
    CommandTypeControls c;
    c.onlyBoolean = isBitWriteFunction(writeFunc);
    c.valueType = c.onlyBoolean ? valuetype::Boolean : chosenType;
    c.maxValueCount = maxCommandValueCount(c.valueType);
    return c;
}

CommandTypeControls commandTypeControls(const TCommandRec& command)
{
    std::uint8_t shown = 0;
    for (const ValueTypeChoice& choice : modbusValueTypeChoices())
        if (choice.code == command.ValueType) shown = command.ValueType;
    return commandTypeControls(command.WriteFunc, shown);
}

bool resizeCommandValues(TCommandRec& command, int count)
{
    count = std::clamp(count, 0, 255);
    // Skips only when both the count field and the list size already match. Either mismatch
    // resizes the list and rewrites the count.
    if (count == command.ValsCount && static_cast<int>(command.Values.size()) == count)
        return false;
    command.Values.resize(static_cast<std::size_t>(count), CommandValue{std::int64_t{0}});
    command.ValsCount = static_cast<std::uint8_t>(count);
    return true;
}

std::uint16_t commandValueAddress(std::uint16_t start, std::uint8_t valueType, int index)
{
    const long long address =
        start + static_cast<long long>(index) * modbusRegisterCount(valueType);
    // Example: start 100, a two-register type and index 3 give 106. Start 65535, one register and
    // index 2 give 65537, which is kept to 1.
    return static_cast<std::uint16_t>(address & 0xFFFF);
}

QString commandValueCellText(const CommandValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return QString::number(*i);
    if (const auto* d = std::get_if<double>(&value))
        return QString::number(*d, 'g', QLocale::FloatingPointShortest);
    return std::get<QString>(value);
}

QString commandValueCellText(const CommandValue& value, std::uint8_t valueType)
{
    const auto* d = std::get_if<double>(&value);
    if (!d || valueType != valuetype::Single) return commandValueCellText(value);
    const auto single = static_cast<float>(*d);
    // A double that no float holds exactly was not read as a Single: it keeps every digit.
    if (!std::isfinite(single) || static_cast<double>(single) != *d)
        return commandValueCellText(value);
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), single);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(written.ptr - text.data()));
}

bool storeCommandValueText(TCommandRec& command, int index, const QString& text)
{
    if (index < 0 || index >= static_cast<int>(command.Values.size())) return false;
    CommandValue& entry = command.Values[static_cast<std::size_t>(index)];
    // Comparing with the shown text keeps an unedited number as a number, so leaving a cell
    // unchanged does not turn it into text.
    if (commandValueCellText(entry, command.ValueType) == text) return false;
    entry = text;
    return true;
}

int shownAcceptGroup(const Recipients& recipients, int acceptGroup)
{
    return recipients.groupById(acceptGroup) ? acceptGroup : kEmptyGroupId;
}

CommandEditorInput commandEditorInput(const TCommandRec& command)
{
    CommandEditorInput in;
    in.writeFunc = command.WriteFunc;
    in.valueType = command.ValueType;
    in.adress = command.Adress;
    in.acceptGroup = command.AcceptGroup;
    in.useScaling = command.UseScaling;
    in.scaleMultiply = command.ScaleMultiply;
    in.scaleCoef = command.ScaleCoef;
    in.sendReaction = command.CommandSendReaction;
    return in;
}

void storeCommandEditorInput(TCommandRec& command, const CommandEditorInput& in)
{
    if (in.writeFunc) command.WriteFunc = *in.writeFunc;
    if (in.valueType) command.ValueType = *in.valueType;
    // Out-of-range input is clamped: 70000 stores 65535, and -5 stores 0.
    command.Adress = static_cast<std::uint16_t>(std::clamp(in.adress, 0, 0xFFFF));
    command.AcceptGroup = in.acceptGroup;
    command.UseScaling = in.useScaling;
    command.ScaleMultiply = in.scaleMultiply;
    command.ScaleCoef = in.scaleCoef;
    if (in.sendReaction) command.CommandSendReaction = *in.sendReaction;
}

}  // namespace telmara
