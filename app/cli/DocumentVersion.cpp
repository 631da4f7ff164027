/*
 * Reads the format version from a document's bytes alone: the first two bytes of the binary form
 * as a big-endian number (0x01 0x02 gives 258), or the VersionPC attribute in the XML form.
 */
#include "DocumentVersion.h"

#include <QXmlStreamReader>

namespace telmara {

std::optional<int> documentVersion(const QByteArray& document, bool human)
{
    if (!human) {
        if (document.size() < 2) return std::nullopt;
        return (static_cast<unsigned char>(document.at(0)) << 8) |
               static_cast<unsigned char>(document.at(1));
    }
    QXmlStreamReader xml(document);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        bool ok = false;
        // Only the first start element is examined; if it has no numeric VersionPC, the result is
        // none.
        const int version = xml.attributes().value(QLatin1String("VersionPC")).toInt(&ok);
        return ok ? std::optional<int>(version) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace telmara
