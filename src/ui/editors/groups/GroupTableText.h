#pragma once
// Cell texts of the values and commands overview tables, kept free of widgets so that the
// formatting rules can be checked on their own.

#include <QLocale>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/TagRecords.h"

namespace telmara {

class TreeNode;

// The name of a value type code as the overview tables show it; empty for unknown codes.
QString variantTypeName(std::uint8_t code);

// A number with the locale's thousands separators and at most `maxDecimals` decimals,
// trailing zeros dropped (0 decimals rounds half away from zero to a whole number).
QString formatGroupedNumber(double value, int maxDecimals, const QLocale& locale = QLocale());

// "* 1,000" or "/ 2.5"; empty when the value does not use scaling.
QString scalingText(TTagOptions options, double scaleCoef, const QLocale& locale = QLocale());

// The written values of a Modbus command joined by "; ". Each entry counts as the number
// its text reads as ("." or "," as decimal mark), 0 when it is not a number; floating-point
// types keep up to four decimals, every other type shows whole numbers.
QString commandValuesText(const std::vector<CommandValue>& values, std::uint8_t valueType,
                          const QLocale& locale = QLocale());

// The bindings of an SNMP command joined by ", ": the OIDs alone for an agent channel,
// "oid(value)" otherwise.
QString snmpBindingsText(const TSnmpCommand& command, bool agentChannel);

// Captions from `node` up to its values folder (not included), outermost first, joined
// by "\"; empty for the folder itself.
QString valuesGroupPath(const TreeNode* node);

}  // namespace telmara
