/*
 * Sorts the one-byte value type codes into integer codes, and numeric codes, which are the integer
 * codes plus Single and Double.
 */
#include "ValueTypes.h"

namespace telmara {

bool isNumericValueType(std::uint8_t code)
{
    return code == valuetype::Single || code == valuetype::Double || isIntegerValueType(code);
}

bool isIntegerValueType(std::uint8_t code)
{
    switch (code) {
    case valuetype::SmallInt:
    case valuetype::Integer:
    // Boolean counts as an integer type here, so startSpinForm gives it an integer spin.
    case valuetype::Boolean:
    case valuetype::ShortInt:
    case valuetype::Byte:
    case valuetype::Word:
    case valuetype::DWord:
    case valuetype::Int64:
        return true;
    default:
        return false;
    }
}

}  // namespace telmara
