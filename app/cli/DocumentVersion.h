#pragma once
// The format version a settings document declares in its header, read without loading it.

#include <QByteArray>
#include <optional>

namespace telmara {

// The "VersionPC" field: the first two bytes (big-endian) of a binary document, the
// attribute of the "Settings" element of an XML document. None when it cannot be found.
std::optional<int> documentVersion(const QByteArray& document, bool human);

}  // namespace telmara
