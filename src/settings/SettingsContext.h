#pragma once
// What the block writers and readers share while one settings document is written or read.

#include <QString>
#include <functional>

#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "model/ProgramDefaults.h"
#include "model/TimeZoneList.h"

namespace telmara {

class Configuration;
class TreeNode;
struct TSystemSettings;

struct SaveOptions {
    // The zones the clock fields are recomputed from; none leaves the stored fields as they are.
    const TimeZoneList* timeZones = nullptr;
    // Receives the message of an error that is not fatal (one value, system value or
    // variable could not be written); the writer goes on with the next item.
    std::function<void(const QString&)> reportItemError;
};

enum class LoadMode {
    Open,                // a whole document into a new configuration
    ImportDevices,       // only the channel blocks, added to an existing configuration
    ReadDevicePassword,  // only the device password of block 13
};

struct LoadOptions {
    LoadMode mode = LoadMode::Open;
    // Import: the channel that receives the devices of the document's first channel.
    TreeNode* importChannel = nullptr;
    ProgramDefaults defaults;
};

struct WriteContext {
    Configuration& config;
    DocumentWriter& out;
    const SaveOptions& options;

    // The stored form of a group reference: the group's position in the group list, 0 for
    // an id that names no group; with `resetWhenMissing` the record's field becomes 0 too.
    std::uint16_t groupRef(std::int32_t& groupId, bool resetWhenMissing = true) const;
    std::uint16_t groupRef(std::uint16_t& groupId, bool resetWhenMissing = true) const;
    // The same for a one-byte field, which names only the first 256 groups. A reference to a
    // group further down the list would name another group, so the save fails instead,
    // naming `owner`.
    std::uint8_t groupRefByte(std::int32_t& groupId, const QString& owner,
                              bool resetWhenMissing = true) const;
};

struct ReadContext {
    Configuration& config;
    DocumentReader& in;
    const LoadOptions& options;

    int channelCount = 0;                       // channel blocks read so far
    TSystemSettings* systemSettings = nullptr;  // the record block 13 filled
    // The channel that receives devices and values while a channel block is read.
    TreeNode* currentChannel = nullptr;
    // The device password read in password mode.
    QString devicePassword;
};

}  // namespace telmara
