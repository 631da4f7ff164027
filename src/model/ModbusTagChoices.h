#pragma once
// The fixed choices of the Modbus value and command editors: value types with their
// register counts and hints, read and write functions, read-out periods and reply options.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace telmara {

// One value type button: the caption is also the type's name; the hint lines are joined by
// line breaks.
struct ValueTypeChoice {
    std::uint8_t code;
    const char* caption;
    const char* hint;
};

// The ten type buttons in the order the editors show them.
std::span<const ValueTypeChoice> modbusValueTypeChoices();

// Number of 16-bit Modbus registers one value of the type occupies: 2 for Integer, Single
// and DWord, 4 for Double and Int64, 1 for every other code.
int modbusRegisterCount(std::uint8_t valueType);

// One item of a function choice: the Modbus function number and its caption.
struct FunctionChoice {
    std::uint8_t number;
    const char* caption;
};

std::span<const FunctionChoice> modbusReadFunctions();
std::span<const FunctionChoice> modbusWriteFunctions();

// The read-out items of a value, in TValueReadingType order.
QStringList valueReadingTexts();
// The reply options of a command, in TResultSendReaction order.
QStringList commandResultTexts();
// "divide", "multiply": the scaling operations, multiply second.
QStringList scaleOperationTexts();

// Translated caption or hint of a choice (the English text is the translation source).
QString choiceText(const char* text);

}  // namespace telmara
