// Fuzz entry for the XML settings document: parsing, the version check and the reader.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "SettingsDocumentWalk.h"
#include "model/ModelError.h"
#include "settings/encoding/SettingsVersion.h"
#include "settings/encoding/XmlDocumentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const fuzz::SplitInput input = fuzz::splitInput(data, size);
    std::unique_ptr<XmlDocumentReader> in;
    try {
        in = std::make_unique<XmlDocumentReader>(input.document);
    } catch (const UserError&) {
        return 0;  // not XML: refused with a message
    }
    try {
        checkSettingsVersion(in->headerVersion());
    } catch (const UserError&) {
    }
    fuzz::walkDocument(*in, input.program, input.document.size());
    return 0;
}
