// Fuzz entry for the binary settings document: the header check, then the reader itself
// on the same bytes whether or not the header passed.

#include <cstddef>
#include <cstdint>

#include "SettingsDocumentWalk.h"
#include "model/ModelError.h"
#include "settings/encoding/BinaryDocumentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace telmara;
    const fuzz::SplitInput input = fuzz::splitInput(data, size);
    try {
        const std::uint16_t version = BinaryDocumentReader::checkHeader(input.document);
        fuzz::check(version >= 2 && version <= 9);
    } catch (const UserError&) {
    }
    BinaryDocumentReader in(input.document);
    fuzz::walkDocument(in, input.program, input.document.size());
    return 0;
}
