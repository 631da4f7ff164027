// Feeds arbitrary bytes to the table reader and to the tag import into a device.

#include <cstddef>
#include <cstdint>

#include "model/Configuration.h"
#include "model/TreeAdd.h"
#include "model/TreeDelete.h"
#include "settings/CsvText.h"
#include "settings/TagCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CsvParse parsed = parseCsv(bytes);
    if (!parsed.error.isEmpty() && !parsed.rows.empty()) __builtin_trap();

    static Configuration config;
    static TreeNode* device = addDevice(config, config.fCommChannels->firstChild());
    const TagCsvImport result = importTagCsv(config, *device, bytes);
    if (!result.problems.empty() && result.values + result.commands > 0) __builtin_trap();
    // Empty the device again (freeing the tag ids) so every input starts from one state.
    for (TreeNode* folder : {device->firstChild(), device->lastChild()})
        while (folder && folder->childCount() > 0) removeNode(config, *folder->firstChild());
    return 0;
}
