// Fuzz entry for the reader of the MIB reader program's answer: any bytes either give a tree
// whose written form reads back the same, or a format error.

#include <cstddef>
#include <cstdint>

#include "snmp/MibTreeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const MibReadResult first = readMibReadResult(bytes);
        const QByteArray written = writeMibReadResult(first);
        if (writeMibReadResult(readMibReadResult(written)) != written) __builtin_trap();
    } catch (const MibFormatError&) {
    }
    return 0;
}
