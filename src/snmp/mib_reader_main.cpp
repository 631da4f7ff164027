// The MIB reader program: reads the MIB modules its arguments name with the MIB parser and
// writes the tree to standard output, for the desktop program, which runs it so that a
// broken module file can never take the desktop program down.
//
//   telmara-mib-reader [--folder DIR]... [--all] [--] [FILE]...

#include <cstdio>
#include <cstring>

#include "MibTreeFormat.h"
#include "NetSnmpMibParser.h"

// Net-SNMP's parser loses memory on many malformed modules; this process ends right after one
// reading, so in sanitizer builds only leaks of our own may fail it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libnetsnmp.so\n";
}

int main(int argc, char** argv)
{
    telmara::MibReadRequest request;
    bool files = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (files) {
            request.files << QString::fromLocal8Bit(a);
        } else if (!std::strcmp(a, "--")) {
            files = true;
        } else if (!std::strcmp(a, "--all")) {
            request.loadAll = true;
        } else if (!std::strcmp(a, "--folder") && i + 1 < argc) {
            request.folders << QString::fromLocal8Bit(argv[++i]);
        } else {
            request.files << QString::fromLocal8Bit(a);
        }
    }
    const QByteArray out = telmara::writeMibReadResult(telmara::parseMibModules(request));
    const std::size_t size = static_cast<std::size_t>(out.size());
    return std::fwrite(out.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0 ? 0
                                                                                             : 1;
}
