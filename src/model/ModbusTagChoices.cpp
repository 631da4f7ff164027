/*
 * Holds the editors' fixed option lists as constant tables of English texts, marked with
 * QT_TRANSLATE_NOOP and translated under the ModbusTagEditor context only when asked. The type and
 * function tables are handed out as spans over static arrays, so callers get the raw source texts
 * and pass them through choiceText. The text lists are built and translated afresh on each call.
 */
#include "ModbusTagChoices.h"

#include <QCoreApplication>
#include <array>

#include "ValueTypes.h"

namespace telmara {
namespace {

// Must match the context every QT_TRANSLATE_NOOP below names, or lookups find no translation and
// return the English text.
constexpr const char* kContext = "ModbusTagEditor";

// The order here is the order the editors show the buttons, and the register counts in the hints
// agree with modbusRegisterCount.
constexpr std::array<ValueTypeChoice, 10> kTypes{{
    {valuetype::Boolean, QT_TRANSLATE_NOOP("ModbusTagEditor", "Boolean"),
     QT_TRANSLATE_NOOP("ModbusTagEditor", "Boolean\n1 register\n16 bit or 1 bit")},
    {valuetype::Byte, QT_TRANSLATE_NOOP("ModbusTagEditor", "Byte"),
     QT_TRANSLATE_NOOP("ModbusTagEditor", "Unsigned integer\n1 register\n8 bit\n0..255")},
    {valuetype::ShortInt, QT_TRANSLATE_NOOP("ModbusTagEditor", "ShortInt"),
     QT_TRANSLATE_NOOP("ModbusTagEditor", "Signed integer\n1 register\n8 bit\n-128..127")},
    {valuetype::Word, QT_TRANSLATE_NOOP("ModbusTagEditor", "Word"),
     QT_TRANSLATE_NOOP("ModbusTagEditor", "Unsigned integer\n1 register\n16 bit\n0..65535")},
    {valuetype::SmallInt, QT_TRANSLATE_NOOP("ModbusTagEditor", "SmallInt"),
     QT_TRANSLATE_NOOP("ModbusTagEditor", "Signed integer\n1 register\n16 bit\n-32768..32767")},
    {valuetype::Integer, QT_TRANSLATE_NOOP("ModbusTagEditor", "Integer"),
     QT_TRANSLATE_NOOP("ModbusTagEditor",
                       "Signed integer\n2 registers\n32 bits\n-2147483648..2147483647")},
    {valuetype::DWord, QT_TRANSLATE_NOOP("ModbusTagEditor", "DWord"),
     QT_TRANSLATE_NOOP("ModbusTagEditor", "Unsigned integer\n2 registers\n32 bits\n0..4294967295")},
    {valuetype::Single, QT_TRANSLATE_NOOP("ModbusTagEditor", "Single"),
     QT_TRANSLATE_NOOP("ModbusTagEditor",
                       "Signed real\n2 registers\n32 bits\n1.5 x 10 ^ -45 .. 3.4 x 10 ^ 38")},
    {valuetype::Double, QT_TRANSLATE_NOOP("ModbusTagEditor", "Double"),
     QT_TRANSLATE_NOOP("ModbusTagEditor",
                       "Signed real\n4 registers\n64 bits\n5.0 x 10 ^ -324 .. 1.7 x 10 ^ 308")},
    {valuetype::Int64, QT_TRANSLATE_NOOP("ModbusTagEditor", "Int64"),
     QT_TRANSLATE_NOOP("ModbusTagEditor",
                       "Signed integer\n4 registers\n64 bits\n-2 ^ 63..2 ^ 63-1")},
}};

// Function numbers 1 to 4 are the reads, and each caption begins with its number.
constexpr std::array<FunctionChoice, 4> kReadFunctions{{
    {1, QT_TRANSLATE_NOOP("ModbusTagEditor", "01 - read coil status (bit)")},
    {2, QT_TRANSLATE_NOOP("ModbusTagEditor", "02 - read input status (bit)")},
    {3, QT_TRANSLATE_NOOP("ModbusTagEditor", "03 - read holding registers (word)")},
    {4, QT_TRANSLATE_NOOP("ModbusTagEditor", "04 - read input registers (word)")},
}};

// Writes: the single-item functions 5 and 6, and the multiple-item functions 15 and 16.
constexpr std::array<FunctionChoice, 4> kWriteFunctions{{
    {5, QT_TRANSLATE_NOOP("ModbusTagEditor", "05 - force single coil (bit)")},
    {6, QT_TRANSLATE_NOOP("ModbusTagEditor", "06 - preset single register (word)")},
    {15, QT_TRANSLATE_NOOP("ModbusTagEditor", "15 - force multiple coils")},
    {16, QT_TRANSLATE_NOOP("ModbusTagEditor", "16 - preset multiple registers")},
}};

// Translates each text under kContext, keeping the order of `texts`, so an item's index is its
// position in the argument.
QStringList translated(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts) list << choiceText(text);
    return list;
}

}  // namespace

std::span<const ValueTypeChoice> modbusValueTypeChoices()
{
    // A span over the static array, valid for the program's lifetime.
    return kTypes;
}

// 32-bit types take 2 registers and 64-bit types 4; Boolean, Byte, ShortInt, Word, SmallInt and
// any unknown code fall to 1.
int modbusRegisterCount(std::uint8_t valueType)
{
    switch (valueType) {
        case valuetype::Integer:
        case valuetype::Single:
        case valuetype::DWord:
            return 2;
        case valuetype::Double:
        case valuetype::Int64:
            return 4;
        default:
            return 1;
    }
}

std::span<const FunctionChoice> modbusReadFunctions()
{
    return kReadFunctions;
}
std::span<const FunctionChoice> modbusWriteFunctions()
{
    return kWriteFunctions;
}

QStringList valueReadingTexts()
{
    // Each item's position must follow TValueReadingType order, so inserting one here shifts every
    // later item against that order.
    return translated(
        {QT_TRANSLATE_NOOP("ModbusTagEditor", "On demand"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "Read constantly"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "Once at the beginning of reading"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 5 seconds"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 10 seconds"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 15 seconds"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 30 seconds"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 1 min"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 5 minutes"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 10 minutes"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 15 minutes"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 30 minutes"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "No often than once in every 60 minutes")});
}

QStringList commandResultTexts()
{
    // Index 0 sends nothing, and index 3 sends whatever the outcome.
    return translated({QT_TRANSLATE_NOOP("ModbusTagEditor", "Do nothing"),
                       QT_TRANSLATE_NOOP("ModbusTagEditor", "Send in success case"),
                       QT_TRANSLATE_NOOP("ModbusTagEditor", "Send in error case"),
                       QT_TRANSLATE_NOOP("ModbusTagEditor", "Send in any case")});
}

QStringList scaleOperationTexts()
{
    // Divide is index 0 and multiply index 1.
    return translated({QT_TRANSLATE_NOOP("ModbusTagEditor", "divide"),
                       QT_TRANSLATE_NOOP("ModbusTagEditor", "multiply")});
}

QString choiceText(const char* text)
{
    // Falls back to the English text when no translation is loaded for it.
    return QCoreApplication::translate(kContext, text);
}

}  // namespace telmara
