// Fuzz entry for the MIB parser adapter: the input is a module file read against the shipped
// base modules; the copied tree must be a tree the hand-over form carries.

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "snmp/MibTreeFormat.h"
#include "snmp/NetSnmpMibParser.h"

// Net-SNMP's parser loses memory on a restart and on many malformed modules; the programs
// parse once per process (the reader program), so only leaks of our own count here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libnetsnmp.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    static QTemporaryDir folder;
    static const QString file = folder.filePath(QStringLiteral("FUZZ-MIB.txt"));
    FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    const MibReadResult result =
        parseMibModules({{QStringLiteral(TELMARA_SHIPPED_MIBS)}, {file}, false});
    const QByteArray written = writeMibReadResult(result);
    if (writeMibReadResult(readMibReadResult(written)) != written) __builtin_trap();
    return 0;
}
