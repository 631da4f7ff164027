#pragma once
// The sink of the settings writer. The same sequence of writing steps produces both
// encodings: binary (length-prefixed blocks of bare big-endian values) and XML (elements
// with attributes). Field names matter only to XML; element nesting matters to both.

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace telmara {

// Raised by the binary writer in the short form when the file would pass 65534 bytes; the
// save then starts again in the long form.
class ShortFormOverflow : public std::runtime_error {
public:
    ShortFormOverflow() : std::runtime_error("settings document too large for the short form") {}
};

class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;

    // True for the XML encoding.
    virtual bool human() const = 0;

    virtual void openElement(std::string_view name) = 0;
    virtual void closeElement() = 0;

    virtual void writeUInt8(std::string_view name, std::uint8_t value) = 0;
    virtual void writeUInt16(std::string_view name, std::uint16_t value) = 0;
    virtual void writeInt32(std::string_view name, std::int32_t value) = 0;
    virtual void writeInt64(std::string_view name, std::int64_t value) = 0;
    virtual void writeFloat32(std::string_view name, float value) = 0;
    virtual void writeFloat64(std::string_view name, double value) = 0;
    // Binary: UInt16 byte count and UTF-8 bytes; a text longer than 65535 bytes is cut at
    // a character boundary.
    virtual void writeText(std::string_view name, const QString& value) = 0;

    // Fields that exist in one encoding only.
    void writeBinaryUInt8(std::string_view name, std::uint8_t v)
    {
        if (!human()) writeUInt8(name, v);
    }
    void writeBinaryUInt16(std::string_view name, std::uint16_t v)
    {
        if (!human()) writeUInt16(name, v);
    }
    void writeXmlUInt8(std::string_view name, std::uint8_t v)
    {
        if (human()) writeUInt8(name, v);
    }
    void writeBool(std::string_view name, bool v) { writeUInt8(name, v ? 1 : 0); }
};

}  // namespace telmara
