// Fuzz entry for the texts port discovery reads from outside: the USB port names setting
// (anything it accepts must format back to itself), sysfs attributes in hexadecimal, device
// names with the system name in parentheses, and the order of tty names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/LinkError.h"
#include "link/discovery/ModemPortFinder.h"
#include "link/discovery/SysfsPortEnumerator.h"
#include "link/discovery/UsbPortNaming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    try {
        const UsbPortNaming naming = UsbPortNaming::parse(text);
        if (!(UsbPortNaming::parse(naming.format()) == naming)) std::abort();
    } catch (const LinkError&) {
        // Refused with a message: what a bad setting should get.
    }

    const int value = parseSysfsHex(bytes, 4);
    if (value < -1 || value > 0xffff) std::abort();

    const QString systemName = systemNameFromDeviceName(text);
    const bool inside = systemName.size() + 2 <= text.size() && !systemName.contains(u')');
    if (!systemName.isEmpty() && !inside) std::abort();
    (void)isAtPortName(text);
    (void)isWebPortName(text);

    const qsizetype half = text.size() / 2;
    const QString a = text.left(half);
    const QString b = text.mid(half);
    if (ttyNameLess(a, b) && ttyNameLess(b, a)) std::abort();
    return 0;
}
