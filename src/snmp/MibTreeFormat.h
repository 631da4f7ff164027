#pragma once
// The form in which the MIB reader program hands a read result to the desktop program: UTF-8
// lines, tab-separated fields, escaped texts.
//
//   TELMARA-MIB 2
//   M <level> <file> <text>                        a parser message
//   F <file>                                       a file that could not be read
//   I <file> <module>                              a module imported by a file but not found
//   N <depth> <subid> <type> <access> <label> <module> <augments> <indexes> <fixed length>
//     <description>
//   END
//
// Objects come depth-first, siblings by ascending sub-id; an object's parent is the last
// object one level up. Indexes are space-separated labels, an IMPLIED one with a leading "*".
// The reader checks every count, number, length and the sibling order and throws
// MibFormatError on anything else.

#include <QByteArray>
#include <stdexcept>

#include "MibReadResult.h"

namespace telmara {

class MibFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits the reader enforces; a real MIB tree stays far below them.
inline constexpr qsizetype kMibFormatMaxBytes = 64 * 1024 * 1024;
inline constexpr int kMibFormatMaxObjects = 500000;
inline constexpr int kMibFormatMaxDepth = 128;
inline constexpr int kMibFormatMaxMessages = 10000;
inline constexpr int kMibFormatMaxMissingModules = 10000;
inline constexpr qsizetype kMibFormatMaxText = 64 * 1024;

QByteArray writeMibReadResult(const MibReadResult& result);
MibReadResult readMibReadResult(const QByteArray& bytes);

}  // namespace telmara
