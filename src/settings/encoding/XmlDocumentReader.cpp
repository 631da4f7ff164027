#include "XmlDocumentReader.h"

#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ReadBudget.h"
#include "TextCache.h"
#include "XmlTextEscape.h"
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

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The attribute value without leading and trailing white space.
std::string_view trimmedValue(const char* value)
{
    while (isSpace(*value)) ++value;
    std::string_view text(value);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// An attribute looked up by name; `present` saves asking the library whether it is one.
struct Found {
    pugi::xml_attribute attribute;
    bool present = false;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal integer in `text`, with white space around it, read as std::from_chars reads
// it (a minus sign only for signed types, no plus sign, out-of-range values refused).
// Written out because nearly every field is an integer, and from_chars would first need
// the length of the text.
template <typename Integer>
std::optional<Integer> parseInteger(const char* text)
{
    while (isSpace(*text)) ++text;
    bool negative = false;
    if constexpr (std::is_signed_v<Integer>) {
        negative = *text == '-';
        if (negative) ++text;
    }
    if (!isDigit(*text)) return std::nullopt;
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<Integer>::max());
    const std::uint64_t limit = negative ? max + 1 : max;
    std::uint64_t magnitude = 0;
    for (; isDigit(*text); ++text) {
        const auto digit = static_cast<std::uint64_t>(*text - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    while (isSpace(*text)) ++text;
    if (*text != '\0') return std::nullopt;
    return static_cast<Integer>(negative ? std::uint64_t{0} - magnitude : magnitude);
}

template <typename Number>
std::optional<Number> parseNumber(const Found& found)
{
    if (!found.present) return std::nullopt;
    if constexpr (std::is_integral_v<Number>) {
        return parseInteger<Number>(found.attribute.value());
    } else {
        std::string_view text = trimmedValue(found.attribute.value());
        // XML Schema allows a plus sign ("+INF", "+1.5"); from_chars does not.
        if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
            text.remove_prefix(1);
        }
        // from_chars also takes "NaN", "INF", "-INF" and the C library's "nan", "-nan",
        // "inf", "infinity" (any case) that files written before held.
        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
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

// Whether the attribute name `stored` is `name`, without measuring `stored` first:
// strncmp stops at its end.
bool nameIs(const char* stored, std::string_view name)
{
    return std::strncmp(stored, name.data(), name.size()) == 0 && stored[name.size()] == '\0';
}

// A summary of a set of names: one bit per name, so a clear bit proves a name absent.
class NameSet {
public:
    // Field names of one element often share a prefix and differ in their length or near
    // their end ("CompareWithVal1", "CompareWithVal2", "ValsCount", "VarsCount").
    static std::uint32_t keyOf(std::string_view name)
    {
        if (name.empty()) return 0;
        const auto at = [name](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i]));
        };
        const std::size_t last = name.size() - 1;
        const std::uint32_t mixed = (static_cast<std::uint32_t>(name.size()) << 24) ^
                                    (at(0) << 16) ^ (at(last / 2) << 8) ^ at(last) ^
                                    (at(last > 1 ? last - 2 : 0) << 4);
        return (mixed * 0x9E3779B1U) >> 24;  // 0..255
    }

    void add(std::uint32_t key) { words_[key >> 6] |= bit(key); }
    bool mayContain(std::uint32_t key) const { return (words_[key >> 6] & bit(key)) != 0; }
    void addAll() { words_.fill(~std::uint64_t{0}); }

private:
    static std::uint64_t bit(std::uint32_t key) { return std::uint64_t{1} << (key & 63U); }

    std::array<std::uint64_t, 4> words_{};
};

struct Frame {
    explicit Frame(pugi::xml_node e) : element(e) {}

    pugi::xml_node element;
    pugi::xml_node cursor;  // the last child element opened; none at first
    // Documents hold their fields in the order they are read, so the attribute after the
    // last one found is tried first. A name found there is the first of its name only when
    // no attribute before it has that name: `namesBefore` holds (at least) the names before
    // `expected`, and a name it may hold sends the lookup the slow way, which keeps "the
    // first of duplicate names wins".
    pugi::xml_attribute expected;
    bool expectedSet = false;
    NameSet namesBefore;
    bool indexChecked = false;
    std::unique_ptr<std::unordered_map<std::string_view, pugi::xml_attribute>> index;

    pugi::xml_node nextChild() const
    {
        return elementFrom(cursor ? cursor.next_sibling() : element.first_child());
    }

    Found find(std::string_view name)
    {
        if (!expectedSet) {
            expectedSet = true;
            expected = element.first_attribute();
        }
        const std::uint32_t key = NameSet::keyOf(name);
        if (expected && !namesBefore.mayContain(key) && nameIs(expected.name(), name)) {
            const pugi::xml_attribute found = expected;
            namesBefore.add(key);
            expected = expected.next_attribute();
            return {found, true};
        }
        if (useIndex()) {
            const pugi::xml_attribute found = findIndexed(name);
            if (!found) return {};
            // Tracking the names before it would make a large element quadratic; its
            // lookups go through the index anyway.
            namesBefore.addAll();
            expected = found.next_attribute();
            return {found, true};
        }
        // The first attribute of that name. When it lies after `expected`, the names it
        // skips join the summary; when it lies before, the summary already holds them (and
        // the names after it that it also holds only send a later lookup the slow way).
        bool passedExpected = false;
        pugi::xml_attribute found = element.first_attribute();
        for (; found && !nameIs(found.name(), name); found = found.next_attribute())
            passedExpected = passedExpected || found == expected;
        if (!found) return {};
        if (passedExpected) {
            for (pugi::xml_attribute a = expected; a != found; a = a.next_attribute())
                namesBefore.add(NameSet::keyOf(a.name()));
        }
        namesBefore.add(key);
        expected = found.next_attribute();
        return {found, true};
    }

private:
    // Builds the index of an element with many attributes on its first slow lookup;
    // false when the element has none.
    bool useIndex()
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
        return index != nullptr;
    }

    pugi::xml_attribute findIndexed(std::string_view name) const
    {
        const auto found = index->find(name);
        return found == index->end() ? pugi::xml_attribute() : found->second;
    }
};

}  // namespace

struct XmlDocumentReader::Impl {
    pugi::xml_document document;
    TextCache texts;          // refers to the text in `document`
    std::vector<Frame> open;  // the document element first, the current element last
    int phantomDepth = 0;
    ReadBudget budget;

    Frame* current() { return phantomDepth > 0 ? nullptr : &open.back(); }

    Found find(std::string_view name)
    {
        Frame* frame = current();
        return frame == nullptr ? Found{} : frame->find(name);
    }

    template <typename Number>
    Number read(std::string_view name, Number def)
    {
        budget.fieldRead();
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
    impl_->budget.elementOpened();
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
    impl_->budget.fieldRead();
    const Found found = impl_->find(name);
    if (!found.present) return def;
    const char* value = found.attribute.value();
    if (*value == '\0') return QString::fromUtf8(value);
    // Texts with escapes are rare; they bypass the cache, which keys on the stored bytes.
    if (mayHoldXmlTextEscape(value)) return unescapeXmlText(value);
    return impl_->texts.text(value);
}

std::string_view XmlDocumentReader::firstPresentName(
    std::initializer_list<std::string_view> names) const
{
    for (std::string_view name : names) {
        if (impl_->find(name).present) return name;
    }
    return {};
}

bool XmlDocumentReader::hasAttribute(std::string_view name) const
{
    return impl_->find(name).present;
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
        const char* childName = child.name();
        const auto named = [childName](std::string_view name) { return nameIs(childName, name); };
        if (std::none_of(xmlChildNames.begin(), xmlChildNames.end(), named)) break;
        ++count;
    }
    impl_->budget.elementsAnnounced(count);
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
