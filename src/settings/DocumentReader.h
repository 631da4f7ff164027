#pragma once
// The source of the settings reader: the mirror of DocumentWriter. Every read names the
// field and gives the default used when the field is absent (a missing XML attribute, or a
// binary block that ends before the field). Absent fields are never errors.

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace telmara {

class DocumentReader {
public:
    virtual ~DocumentReader() = default;

    virtual bool human() const = 0;

    // Binary: reads the length field and opens the block. XML: moves to the next child of
    // the current element after its cursor, whatever its name; past the end of the
    // document every read gives its default.
    virtual void openElement() = 0;
    // Binary: skips what the block still holds. XML: returns to the parent.
    virtual void closeElement() = 0;

    // True while the top level holds another block (binary: bytes left in the file; XML:
    // another child of the document element after its cursor).
    virtual bool hasMoreBlocks() const = 0;

    virtual std::uint8_t readUInt8(std::string_view name, std::uint8_t def = 0) = 0;
    virtual std::uint16_t readUInt16(std::string_view name, std::uint16_t def = 0) = 0;
    virtual std::int32_t readInt32(std::string_view name, std::int32_t def = 0) = 0;
    virtual std::int64_t readInt64(std::string_view name, std::int64_t def = 0) = 0;
    virtual float readFloat32(std::string_view name, float def = 0) = 0;
    virtual double readFloat64(std::string_view name, double def = 0) = 0;
    virtual QString readText(std::string_view name, const QString& def = {}) = 0;

    bool readBool(std::string_view name, bool def = false)
    {
        return readUInt8(name, def ? 1 : 0) != 0;
    }

    // XML only: the first of `names` present on the current element, or an empty view.
    // Binary readers return the first name (the written one is always read by position).
    virtual std::string_view firstPresentName(std::initializer_list<std::string_view> names)
        const = 0;
    // XML only: whether the current element has this attribute (binary: false).
    virtual bool hasAttribute(std::string_view name) const = 0;
    // XML only: whether the current element has any child element (binary: true).
    virtual bool hasChildElements() const = 0;

    // A counted list. Binary: reads the count field (`binaryName`, UInt16 or, with
    // `oneByte`, UInt8). XML: counts the consecutive children after the cursor whose name
    // is one of `xmlChildNames`.
    virtual int readCount(std::string_view binaryName,
                          std::initializer_list<std::string_view> xmlChildNames,
                          bool oneByte = false) = 0;
    // Group members. Binary: reads the UInt16 count `binaryName`. XML: counts the
    // attributes prefix+"0", prefix+"1", ... present without a gap.
    virtual int readIndexedCount(std::string_view binaryName, std::string_view xmlPrefix) = 0;
};

}  // namespace telmara
