/*
 * Builds the XML settings document in memory with pugixml and serializes it in finish. The
 * constructor adds the declaration and the "Settings" element, where the cursor `current` starts.
 * openElement appends a child and moves into it, closeElement moves back up, and each field write
 * adds one attribute to the current element, escaped through XmlTextEscape.
 */
#include "XmlDocumentWriter.h"

#include <QString>
#include <charconv>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "XmlTextEscape.h"

namespace telmara {

struct XmlDocumentWriter::Impl {
    pugi::xml_document document;
    pugi::xml_node root;
    pugi::xml_node current;
    std::string name;  // pugixml wants terminated names; reused to avoid allocations

    const char* terminated(std::string_view n)
    {
        name.assign(n);
        return name.c_str();
    }

    void attribute(std::string_view n, const char* text)
    {
        current.append_attribute(terminated(n)).set_value(text);
    }

    template <typename Number>
    void number(std::string_view n, Number value)
    {
        // A NaN or infinite float or double takes the XML Schema spelling instead of to_chars's
        // "nan"/"inf"; a float is widened to double for the test.
        if constexpr (std::is_floating_point_v<Number>) {
            if (const char* spelled = nonFiniteXmlText(value)) {
                attribute(n, spelled);
                return;
            }
        }
        // Large enough for the shortest round-trip form of any double.
        char text[32];
        // The last byte is kept out of the range given to to_chars, so the terminator written
        // through result.ptr always lands inside the buffer.
        const auto result = std::to_chars(text, text + sizeof text - 1, value);
        *result.ptr = '\0';
        attribute(n, text);
    }
};

namespace {

class ByteArrayWriter final : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override
    {
        out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& out_;
};

}  // namespace

XmlDocumentWriter::XmlDocumentWriter() : impl_(std::make_unique<Impl>())
{
    pugi::xml_node declaration = impl_->document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    impl_->root = impl_->document.append_child("Settings");
    impl_->current = impl_->root;
}

XmlDocumentWriter::~XmlDocumentWriter() = default;

void XmlDocumentWriter::writeHeader(std::uint16_t version, double dateTime)
{
    writeUInt16("VersionPC", version);
    writeUInt16("VersionModem", version);
    writeFloat64("DateTime", dateTime);
}

void XmlDocumentWriter::openElement(std::string_view name)
{
    impl_->current = impl_->current.append_child(impl_->terminated(name));
}

void XmlDocumentWriter::closeElement()
{
    // The document element is never closed, so an unbalanced close throws instead of moving the
    // cursor up to the document node.
    if (impl_->current == impl_->root) {
        throw std::logic_error("settings element closed but none open");
    }
    impl_->current = impl_->current.parent();
}

void XmlDocumentWriter::writeUInt8(std::string_view name, std::uint8_t value)
{
    // Widened to unsigned so it is written as a decimal number; writeUInt16 does the same, so both
    // share one instantiation of number.
    impl_->number(name, unsigned{value});
}

void XmlDocumentWriter::writeUInt16(std::string_view name, std::uint16_t value)
{
    impl_->number(name, unsigned{value});
}

void XmlDocumentWriter::writeInt32(std::string_view name, std::int32_t value)
{
    impl_->number(name, value);
}

void XmlDocumentWriter::writeInt64(std::string_view name, std::int64_t value)
{
    impl_->number(name, value);
}

void XmlDocumentWriter::writeFloat32(std::string_view name, float value)
{
    impl_->number(name, value);
}

void XmlDocumentWriter::writeFloat64(std::string_view name, double value)
{
    impl_->number(name, value);
}

void XmlDocumentWriter::writeText(std::string_view name, const QString& value)
{
    const QByteArray text = escapeXmlText(value);
    // The length is passed explicitly, so the attribute takes exactly the escaped UTF-8 bytes.
    impl_->current.append_attribute(impl_->terminated(name))
        .set_value(text.constData(), static_cast<size_t>(text.size()));
}

QByteArray XmlDocumentWriter::finish()
{
    QByteArray out;
    ByteArrayWriter writer(out);
    // Indented by two spaces and written in UTF-8 through ByteArrayWriter, which appends each
    // chunk pugixml emits to out.
    impl_->document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return out;
}

}  // namespace telmara
