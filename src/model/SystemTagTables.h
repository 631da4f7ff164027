#pragma once
// The built-in tags of the modem and its default system strings. Names and ids are fixed
// by the modem firmware.

#include <cstdint>
#include <span>

#include "CommRecords.h"

namespace telmara {

struct SystemValueInfo {
    const char* name;
    std::uint8_t valueType;
    std::uint8_t decimalPlaces;
    std::uint32_t uniqueId;
    const char* comment;
};

struct SystemCommandInfo {
    const char* name;
    std::uint32_t uniqueId;
    const char* comment;
};

// The group path, below the system-tags "Values" folder, of the built-in values.
inline const char* const kSystemValuesGroupPath = "gsm";

std::span<const SystemValueInfo> systemValueTable();
std::span<const SystemCommandInfo> systemCommandTable();
TModemStringsArray defaultSystemStrings();
// True for an id that belongs to a built-in tag.
bool isSystemTagId(std::uint32_t id);

}  // namespace telmara
