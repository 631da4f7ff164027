#include "XmlDocumentReader.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/ModelError.h"

namespace telmara {

namespace {

// Elements with more attributes than this get a name index on their first lookup, so that
// a hand-made element with thousands of attributes cannot make reading quadratic.
constexpr std::size_t kIndexedAttributeCount = 16;

pugi::xml_node elementFrom(pugi::xml_node node)
{
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}

std::size_t attributeCount(pugi::xml_node element)
{
    std::size_t count = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) ++count;
    return count;
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

template <typename Number>
std::optional<Number> parseNumber(pugi::xml_attribute attribute)
{
    if (!attribute) return std::nullopt;
    const std::string_view text = trimmed(attribute.value());
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The index of a name that is `prefix` followed by a plain decimal number ("3", not "03").
std::optional<std::size_t> indexAfterPrefix(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return index;
}

struct Frame {
    explicit Frame(pugi::xml_node e) : element(e) {}

    pugi::xml_node element;
    pugi::xml_node cursor;  // the last child element opened; none at first
    bool indexChecked = false;
    std::unique_ptr<std::unordered_map<std::string_view, pugi::xml_attribute>> index;

    pugi::xml_node nextChild() const
    {
        return elementFrom(cursor ? cursor.next_sibling() : element.first_child());
    }

    pugi::xml_attribute find(std::string_view name)
    {
        if (!indexChecked) {
            indexChecked = true;
            if (attributeCount(element) > kIndexedAttributeCount) {
                index =
                    std::make_unique<std::unordered_map<std::string_view, pugi::xml_attribute>>();
                for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
                    index->emplace(a.name(), a);  // the first of duplicate names wins
                }
            }
        }
        if (index) {
            const auto found = index->find(name);
            return found == index->end() ? pugi::xml_attribute() : found->second;
        }
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
            if (name == a.name()) return a;
        }
        return {};
    }
};

}  // namespace

struct XmlDocumentReader::Impl {
    pugi::xml_document document;
    std::vector<Frame> open;  // the document element first, the current element last
    int phantomDepth = 0;

    Frame* current() { return phantomDepth > 0 ? nullptr : &open.back(); }

    pugi::xml_attribute find(std::string_view name)
    {
        Frame* frame = current();
        return frame == nullptr ? pugi::xml_attribute() : frame->find(name);
    }

    template <typename Number>
    Number read(std::string_view name, Number def)
    {
        return parseNumber<Number>(find(name)).value_or(def);
    }
};

XmlDocumentReader::XmlDocumentReader(const QByteArray& bytes) : impl_(std::make_unique<Impl>())
{
    const pugi::xml_parse_result result =
        impl_->document.load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                    pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        throw UserError(QStringLiteral("The file is not a valid XML document: %1 (at byte %2)")
                            .arg(QString::fromUtf8(result.description()))
                            .arg(result.offset));
    }
    impl_->open.push_back(Frame{impl_->document.document_element()});
}

XmlDocumentReader::~XmlDocumentReader() = default;

std::uint16_t XmlDocumentReader::headerVersion() const
{
    return parseNumber<std::uint16_t>(impl_->open.front().find("VersionPC")).value_or(0);
}

void XmlDocumentReader::openElement()
{
    Frame* frame = impl_->current();
    const pugi::xml_node next = frame == nullptr ? pugi::xml_node() : frame->nextChild();
    if (!next) {
        ++impl_->phantomDepth;
        return;
    }
    frame->cursor = next;
    impl_->open.push_back(Frame{next});
}

void XmlDocumentReader::closeElement()
{
    if (impl_->phantomDepth > 0) {
        --impl_->phantomDepth;
        return;
    }
    if (impl_->open.size() <= 1) throw std::logic_error("settings element closed but none open");
    impl_->open.pop_back();
}

bool XmlDocumentReader::hasMoreBlocks() const
{
    return bool(impl_->open.front().nextChild());
}

std::uint8_t XmlDocumentReader::readUInt8(std::string_view name, std::uint8_t def)
{
    return impl_->read(name, def);
}

std::uint16_t XmlDocumentReader::readUInt16(std::string_view name, std::uint16_t def)
{
    return impl_->read(name, def);
}

std::int32_t XmlDocumentReader::readInt32(std::string_view name, std::int32_t def)
{
    return impl_->read(name, def);
}

std::int64_t XmlDocumentReader::readInt64(std::string_view name, std::int64_t def)
{
    return impl_->read(name, def);
}

float XmlDocumentReader::readFloat32(std::string_view name, float def)
{
    return impl_->read(name, def);
}

double XmlDocumentReader::readFloat64(std::string_view name, double def)
{
    return impl_->read(name, def);
}

QString XmlDocumentReader::readText(std::string_view name, const QString& def)
{
    const pugi::xml_attribute attribute = impl_->find(name);
    return attribute ? QString::fromUtf8(attribute.value()) : def;
}

std::string_view XmlDocumentReader::firstPresentName(
    std::initializer_list<std::string_view> names) const
{
    for (std::string_view name : names) {
        if (impl_->find(name)) return name;
    }
    return {};
}

bool XmlDocumentReader::hasAttribute(std::string_view name) const
{
    return bool(impl_->find(name));
}

bool XmlDocumentReader::hasChildElements() const
{
    const Frame* frame = impl_->current();
    return frame != nullptr && bool(elementFrom(frame->element.first_child()));
}

int XmlDocumentReader::readCount(std::string_view /*binaryName*/,
                                 std::initializer_list<std::string_view> xmlChildNames,
                                 bool /*oneByte*/)
{
    const Frame* frame = impl_->current();
    if (frame == nullptr) return 0;
    int count = 0;
    for (pugi::xml_node child = frame->nextChild(); child;
         child = elementFrom(child.next_sibling())) {
        const std::string_view childName = child.name();
        if (std::find(xmlChildNames.begin(), xmlChildNames.end(), childName) ==
            xmlChildNames.end()) {
            break;
        }
        ++count;
    }
    return count;
}

int XmlDocumentReader::readIndexedCount(std::string_view /*binaryName*/, std::string_view xmlPrefix)
{
    const Frame* frame = impl_->current();
    if (frame == nullptr) return 0;
    // One pass over the attributes: a gapless run from 0 cannot be longer than their count.
    std::vector<bool> present(attributeCount(frame->element));
    for (pugi::xml_attribute a = frame->element.first_attribute(); a; a = a.next_attribute()) {
        const auto index = indexAfterPrefix(a.name(), xmlPrefix);
        if (index && *index < present.size()) present[*index] = true;
    }
    int count = 0;
    while (static_cast<std::size_t>(count) < present.size() &&
           present[static_cast<std::size_t>(count)]) {
        ++count;
    }
    return count;
}

}  // namespace telmara
