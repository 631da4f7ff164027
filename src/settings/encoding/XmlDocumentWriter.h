#pragma once
// The XML encoding of the settings document: the document element "Settings", one XML
// element per element and one attribute per field, written indented in UTF-8.

#include <QByteArray>
#include <memory>

#include "settings/DocumentWriter.h"

namespace telmara {

class XmlDocumentWriter final : public DocumentWriter {
public:
    XmlDocumentWriter();
    ~XmlDocumentWriter() override;
    XmlDocumentWriter(const XmlDocumentWriter&) = delete;
    XmlDocumentWriter& operator=(const XmlDocumentWriter&) = delete;

    // VersionPC, VersionModem and DateTime on "Settings"; XML carries no checksum.
    void writeHeader(std::uint16_t version, double dateTime);

    bool human() const override { return true; }
    void openElement(std::string_view name) override;
    void closeElement() override;

    void writeUInt8(std::string_view name, std::uint8_t value) override;
    void writeUInt16(std::string_view name, std::uint16_t value) override;
    void writeInt32(std::string_view name, std::int32_t value) override;
    void writeInt64(std::string_view name, std::int64_t value) override;
    void writeFloat32(std::string_view name, float value) override;
    void writeFloat64(std::string_view name, double value) override;
    void writeText(std::string_view name, const QString& value) override;

    // The document as UTF-8 text with an XML declaration.
    QByteArray finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace telmara
