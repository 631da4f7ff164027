// Fuzz entry for what the firmware download host sends back (read for the version it
// announces) and for the modem's own version text (turned into the descriptor's path).
// Byte 0 picks the modem model; the rest is both the download and the version.

#include <cstddef>
#include <cstdint>

#include "model/ModelError.h"
#include "firmware/FirmwareDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    if (size == 0) return 0;
    const QByteArrayView rest(reinterpret_cast<const char*>(data) + 1,
                              static_cast<qsizetype>(size - 1));

    const QString version = midletVersion(rest);
    if (version.size() > rest.size()) __builtin_trap();
    if (!version.isEmpty() && (version.front() <= u' ' || version.back() <= u' '))
        __builtin_trap();

    const auto model = static_cast<TModemModel>(data[0] % (kModemModelCount + 1));
    const QString current = QString::fromLatin1(rest);
    try {
        const std::optional<QString> path = firmwareDescriptorPath(model, current);
        if (path.has_value() != current.contains(u'.')) __builtin_trap();
        if (path && (!path->startsWith(u"j/") || !path->endsWith(u".jad"))) __builtin_trap();
    } catch (const UserError&) {
        if (!current.contains(u'.')) __builtin_trap();
    }
    return 0;
}
