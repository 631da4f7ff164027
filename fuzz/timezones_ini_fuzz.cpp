// Fuzz entry for the reader of the time-zone list file.

#include <cstddef>
#include <cstdint>

#include "model/SettingsRecords.h"
#include "model/TimeZoneList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const TimeZoneList list = parseTimeZonesIni(QByteArrayView(data, static_cast<qsizetype>(size)));
    for (const TimeZoneEntry& entry : list) {
        // Whatever the reader keeps must encode back to itself and feed the field rule.
        if (TimeZoneRule::fromBytes(entry.rule.toBytes()) != entry.rule) __builtin_trap();
        TSystemSettings settings;
        fillTimeZoneFields(settings, entry.rule);
        if (FindTimeZoneInCombobox(entry.standardName, list, true) < 0) __builtin_trap();
    }
    return 0;
}
