// Fuzz entry for the container reader and, behind it, the binary settings reader: the
// path every ".kcf" file and every upload from the modem takes.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "model/Configuration.h"
#include "model/ModelError.h"
#include "settings/Container.h"
#include "settings/SettingsDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A small cap keeps each run fast; the cap logic is the same at any size.
    constexpr qsizetype kCap = 1 << 20;
    QByteArray document;
    try {
        document = readContainer(bytes, ProgramDefaults{}.containerPassword, kCap);
    } catch (const UserError&) {
        return 0;  // refused with a message: the expected outcome for bad input
    }
    if (document.size() > kCap) __builtin_trap();
    try {
        Configuration config;
        loadSettingsDocument(config, document, false);
    } catch (const UserError&) {
    }
    return 0;
}
