#pragma once
// Reads the XML encoding of the settings document. Fields are attributes found by name;
// elements are taken by position: opening moves to the next child element after the
// current element's cursor, whatever its name. Opening past the end of the real document
// is counted as phantom depth, where every read gives its default.

#include <QByteArray>
#include <memory>

#include "settings/DocumentReader.h"

namespace telmara {

class XmlDocumentReader final : public DocumentReader {
public:
    // Parses the document (comments are dropped); throws UserError when it is not XML.
    explicit XmlDocumentReader(const QByteArray& bytes);
    ~XmlDocumentReader() override;
    XmlDocumentReader(const XmlDocumentReader&) = delete;
    XmlDocumentReader& operator=(const XmlDocumentReader&) = delete;

    // "VersionPC" of the document element, 0 when absent or not a number.
    std::uint16_t headerVersion() const;

    bool human() const override { return true; }
    void openElement() override;
    void closeElement() override;
    bool hasMoreBlocks() const override;

    std::uint8_t readUInt8(std::string_view name, std::uint8_t def = 0) override;
    std::uint16_t readUInt16(std::string_view name, std::uint16_t def = 0) override;
    std::int32_t readInt32(std::string_view name, std::int32_t def = 0) override;
    std::int64_t readInt64(std::string_view name, std::int64_t def = 0) override;
    float readFloat32(std::string_view name, float def = 0) override;
    double readFloat64(std::string_view name, double def = 0) override;
    QString readText(std::string_view name, const QString& def = {}) override;

    std::string_view firstPresentName(std::initializer_list<std::string_view> names) const override;
    bool hasAttribute(std::string_view name) const override;
    bool hasChildElements() const override;

    int readCount(std::string_view binaryName,
                  std::initializer_list<std::string_view> xmlChildNames,
                  bool oneByte = false) override;
    int readIndexedCount(std::string_view binaryName, std::string_view xmlPrefix) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace telmara
