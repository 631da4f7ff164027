#pragma once
// The values a Modbus command writes, as a document stores them: in numeric form each
// value is a number of the command's value type at its fixed width; in text form (any
// value that is not a number) every value is a text.

#include <QString>
#include <cstdint>
#include <string_view>

#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "model/TagRecords.h"

namespace telmara {

// True when `text` reads as an integer or a decimal number ("." or "," as decimal mark);
// a blank text counts as a number.
bool isNumericText(const QString& text);
// True when every one of the command's ValsCount values is a number that the numeric form
// keeps whole (see commandValueFit). Otherwise the command is written in the text form,
// which holds any number: a value is never changed by saving it.
bool hasNumericForm(const TCommandRec& command);
// The value at `index`, or the number 0 past the end of the list.
CommandValue commandValueAt(const TCommandRec& command, int index);

// Integer codes are rounded to the nearest integer and cut to the width (hasNumericForm
// keeps numbers that do not fit out of this form); floating-point codes are stored as
// binary32 or binary64. Other codes write nothing.
void writeNumericValue(DocumentWriter& out, std::string_view name, std::uint8_t valueType,
                       const CommandValue& value);
// The stored number read back by the signedness of its type; 0 for codes without width.
// XML holds numbers of any size: a number outside the field's width, or a text, is read as
// written.
CommandValue readNumericValue(DocumentReader& in, std::string_view name, std::uint8_t valueType);

// The value as text, blanks trimmed.
QString commandValueText(const CommandValue& value);

}  // namespace telmara
