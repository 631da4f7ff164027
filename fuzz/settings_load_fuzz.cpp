// Fuzz entry for the whole settings loader: every block reader on a fresh configuration,
// in all three reading modes. The first input byte chooses the encoding and the mode; for
// the binary encoding the checksum is made valid, so the input reaches the block readers
// instead of stopping at the header check.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/Configuration.h"
#include "model/ModelError.h"
#include "settings/SettingsDocument.h"
#include "settings/encoding/Crc16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    QByteArray document(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const bool human = (choice & 1) != 0;
    if (!human && document.size() >= 6) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(document.constData());
        const std::uint16_t crc = crc16Modbus(
            std::span(bytes + 6, static_cast<std::size_t>(document.size() - 6)));
        document[4] = static_cast<char>(crc & 0xFF);
        document[5] = static_cast<char>(crc >> 8);
    }
    LoadOptions options;
    switch ((choice >> 1) % 3) {
    case 0: options.mode = LoadMode::Open; break;
    case 1: options.mode = LoadMode::ImportDevices; break;
    default: options.mode = LoadMode::ReadDevicePassword; break;
    }
    Configuration config;
    config.uniqueIds().seed(1);
    if (options.mode == LoadMode::ImportDevices)
        options.importChannel = config.fCommChannels->firstChild();
    try {
        loadSettingsDocument(config, document, human, options);
    } catch (const UserError&) {
    }
    return 0;
}
