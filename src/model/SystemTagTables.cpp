/*
 * Keeps the modem's built-in values, commands and default strings as constant tables, and hands
 * them out in two ways. The values and commands come back as views over the static arrays. The
 * strings come back as a fresh array for each call. isSystemTagId looks for an id in both tag
 * tables, so an id carried by any built-in value or command counts.
 */
#include "SystemTagTables.h"

#include <array>

namespace telmara {

namespace {

// Each row follows the field order of SystemValueInfo: name, value type code, decimal places,
// unique id and comment.
constexpr std::array<SystemValueInfo, 3> kSystemValues{{
    {"gsm_lon", 5, 8, 476690341, "The longitude of the position determined by the base station"},
    {"gsm_lat", 5, 8, 663514825, "Latitude of the position determined by the base station"},
    {"gsm_range", 5, 2, 682461522, "Position range determined by the base station, m"},
}};

// Each row follows SystemCommandInfo: name, unique id and comment. The first comment names the two
// position values of the table above in their "sys." form, the one used outside the system-tags
// branch.
constexpr std::array<SystemCommandInfo, 8> kSystemCommands{{
    {"gsm_geolocate", 246724913,
     "Determine the position by the current base station (or by neighboring ones) in the "
     "sys.gsm_lat, sys.gsm_lon tags"},
    {"commit_persistent_tags", 561515361, "Force store of persisting variables"},
    {"reboot", 164685357, "Reboot the device"},
    {"updatefw", 722569886, "Perform firmware update"},
    {"webserver", 983473165, "Connect to the web server"},
    {"sync_clock", 562759454, "Sync internal clock"},
    {"sms_transliterate_on", 946935847, "Enable transliteration of outgoing SMS messages"},
    {"sms_transliterate_off", 357115212, "Disable transliteration of outgoing SMS messages"},
}};

// Pairs of string name and default text. The %1, %2 and %3 markers are copied verbatim into the
// array that defaultSystemStrings builds.
constexpr std::array<std::array<const char*, 2>, 14> kSystemStrings{{
    {"_SYS_MODEM_IN_ROAMING", "Modem is in roaming."},
    {"_SYS_CLOCK_NOT_SYNC", "Failed to synchronize clock. Current time is %1."},
    {"_SYS_CLOCK_IS_SYNC", "Clock is synchronized. Current time is %1."},
    {"_SYS_COMM_RESTORED", "Communication restored."},
    {"_SYS_COMM_TIMEOUT", "Communication timeout."},
    {"_SYS_CMD_SENT", "Command sent."},
    {"_SYS_CMD_SEND_ERR", "Command send error."},
    {"_SYS_CMD_OUTDATED",
     "Error. Commands in message %1 were not sent because it is outdated. Time in modem: %2; "
     "Receive message time: %3."},
    {"_SYS_CMD_NOT_RECOGNIZED", "Error. Command not recognized:"},
    {"_SYS_SET_OUTDATED",
     "Error. Set value in message %1 failed because it is outdated. Time in modem: %2; "
     "Receive message time: %3."},
    {"_SYS_TAGS_NOT_RECOGNIZED", "Error. Specified tags not recognized:"},
    {"_SYS_TASK_NOT_RECOGNIZED", "Error. Task not recognized:"},
    {"_SYS_VALUE_NA", "N/A"},
    {"_SYS_VALUE_UNAUTHORIZED", "?"},
}};

}  // namespace

// The spans view arrays that live for the whole program, so a caller may keep them.
std::span<const SystemValueInfo> systemValueTable() { return kSystemValues; }
std::span<const SystemCommandInfo> systemCommandTable() { return kSystemCommands; }

// Each call builds a new array, so a caller may edit its copy without touching the defaults.
TModemStringsArray defaultSystemStrings()
{
    TModemStringsArray strings;
    for (const auto& [name, value] : kSystemStrings)
        strings.push_back({QString::fromLatin1(name), QString::fromLatin1(value)});
    return strings;
}

// A linear scan over the eleven rows of both tables. Any id found in neither table returns false,
// and so does 0, because no row carries 0.
bool isSystemTagId(std::uint32_t id)
{
    for (const auto& v : kSystemValues)
        if (v.uniqueId == id) return true;
    for (const auto& c : kSystemCommands)
        if (c.uniqueId == id) return true;
    return false;
}

}  // namespace telmara
