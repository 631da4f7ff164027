/*
 * Builds the binary settings document in one growing buffer. writeHeader puts the 14-byte header
 * first. Each openElement writes a zero length placeholder and stacks its position, and
 * closeElement patches in the real length once the block's bytes are known. Values go out
 * big-endian, and texts as a UInt16 byte count followed by UTF-8. Each write checks the short-form
 * size limit after appending, and finish closes any open blocks, fills in the checksum and hands
 * the buffer over.
 */
#include "BinaryDocumentWriter.h"

#include <QStringView>
#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

#include "Crc16.h"

namespace telmara {

namespace {

constexpr qsizetype kMaxTextBytes = 0xFFFF;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Encodes `text` as UTF-8 into `out`, stopping before the first character that would pass
// `capacity`, so a cut text is still valid UTF-8. Lone surrogates become '?' as in
// QString::toUtf8, so both ways of encoding agree.
qsizetype encodeUtf8(QStringView text, char* out, qsizetype capacity)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    qsizetype n = 0;
    while (p < end) {
        char32_t c = *p;
        int units = 1;
        // bytes starts at 3, which covers every unit from 0x800 up that is not a surrogate.
        int bytes = 3;
        if (c < 0x80) {
            bytes = 1;
        } else if (c < 0x800) {
            bytes = 2;
        } else if (isHighSurrogate(*p) && p + 1 < end && isLowSurrogate(p[1])) {
            // Example: the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            units = 2;
            bytes = 4;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = '?';
            bytes = 1;
        }
        // Stopping here, rather than writing part of a character, keeps the output valid UTF-8; n
        // counts the bytes written so far.
        if (n + bytes > capacity) break;
        auto* o = reinterpret_cast<unsigned char*>(out + n);
        switch (bytes) {
            case 1:
                o[0] = static_cast<unsigned char>(c);
                break;
            case 2:
                // Example: U+00E9 gives 0xC3 0xA9.
                o[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
                o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                break;
            case 3:
                o[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
                o[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                break;
            default:
                o[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
                o[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                o[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                break;
        }
        n += bytes;
        p += units;
    }
    return n;
}

template <typename Unsigned>
void storeBigEndian(char* out, Unsigned value)
{
    // Fills from the last byte backwards, so 0x0102 becomes 0x01 0x02.
    for (int i = sizeof(Unsigned) - 1; i >= 0; --i) {
        out[i] = static_cast<char>(value & 0xFFU);
        value = static_cast<Unsigned>(value >> 8);
    }
}

}  // namespace

BinaryDocumentWriter::BinaryDocumentWriter(bool longForm) : longForm_(longForm)
{
    buffer_.reserve(4096);
}

char* BinaryDocumentWriter::extend(qsizetype size)
{
    const qsizetype oldSize = buffer_.size();
    const qsizetype newSize = oldSize + size;
    // Doubling keeps appends amortised constant whatever QByteArray's own policy is.
    if (newSize > buffer_.capacity()) buffer_.reserve(std::max(newSize, 2 * buffer_.capacity()));
    // The returned pointer is only good until the next call that may grow the buffer.
    buffer_.resize(newSize);
    return buffer_.data() + oldSize;
}

void BinaryDocumentWriter::checkShortForm() const
{
    // The check runs after each append, so when ShortFormOverflow is thrown the buffer already
    // holds the bytes that passed the limit.
    if (!longForm_ && buffer_.size() > kShortFormMaxSize) throw ShortFormOverflow();
}

template <typename Unsigned>
void BinaryDocumentWriter::writeBigEndian(Unsigned value)
{
    storeBigEndian(extend(sizeof(Unsigned)), value);
    checkShortForm();
}

void BinaryDocumentWriter::writeHeader(std::uint16_t version, double dateTime)
{
    if (!buffer_.isEmpty()) throw std::logic_error("settings header written after content");
    writeBigEndian(version);
    writeBigEndian(version);
    // crcPos_ is 4 here, just after the two version fields; finish() fills in the placeholder.
    crcPos_ = buffer_.size();
    writeBigEndian(std::uint16_t{0});
    // The date is stored as the raw bits of the double, big-endian.
    writeBigEndian(std::bit_cast<std::uint64_t>(dateTime));
}

void BinaryDocumentWriter::openElement(std::string_view /*name*/)
{
    // The recorded position is where the length field is about to be written.
    openBlocks_.push_back(buffer_.size());
    if (longForm_) {
        writeBigEndian(std::uint32_t{0});
    } else {
        writeBigEndian(std::uint16_t{0});
    }
}

void BinaryDocumentWriter::patchLength(qsizetype lengthPos)
{
    const qsizetype fieldSize = longForm_ ? 4 : 2;
    // Example: in the short form, with the field at 20 and the buffer now 30 bytes long, the
    // length is 30 - 20 - 2 = 8, counting only the bytes after the field.
    const qsizetype length = buffer_.size() - lengthPos - fieldSize;
    char* field = buffer_.data() + lengthPos;
    if (longForm_) {
        if (length > qsizetype{0xFFFFFFFF}) throw std::length_error("settings block too large");
        storeBigEndian(field, static_cast<std::uint32_t>(length));
    } else {
        // The short form never grows past 65534 bytes, so every length fits.
        storeBigEndian(field, static_cast<std::uint16_t>(length));
    }
}

void BinaryDocumentWriter::closeElement()
{
    if (openBlocks_.empty()) throw std::logic_error("settings element closed but none open");
    patchLength(openBlocks_.back());
    openBlocks_.pop_back();
}

void BinaryDocumentWriter::writeUInt8(std::string_view /*name*/, std::uint8_t value)
{
    writeBigEndian(value);
}

void BinaryDocumentWriter::writeUInt16(std::string_view /*name*/, std::uint16_t value)
{
    writeBigEndian(value);
}

void BinaryDocumentWriter::writeInt32(std::string_view /*name*/, std::int32_t value)
{
    writeBigEndian(static_cast<std::uint32_t>(value));
}

void BinaryDocumentWriter::writeInt64(std::string_view /*name*/, std::int64_t value)
{
    writeBigEndian(static_cast<std::uint64_t>(value));
}

void BinaryDocumentWriter::writeFloat32(std::string_view /*name*/, float value)
{
    writeBigEndian(std::bit_cast<std::uint32_t>(value));
}

void BinaryDocumentWriter::writeFloat64(std::string_view /*name*/, double value)
{
    writeBigEndian(std::bit_cast<std::uint64_t>(value));
}

void BinaryDocumentWriter::writeText(std::string_view /*name*/, const QString& value)
{
    const qsizetype countPos = buffer_.size();
    // Every UTF-16 unit takes at most 3 bytes of UTF-8 (a surrogate pair takes 4 for 2).
    const qsizetype room = std::min(value.size() * 3, kMaxTextBytes);
    // Example: "abc" reserves 9 bytes, writes 3, and the buffer then shrinks back by 6. UTF-8
    // longer than 65535 bytes is cut at a character boundary.
    char* out = extend(2 + room);
    const qsizetype written = encodeUtf8(value, out + 2, room);
    buffer_.resize(countPos + 2 + written);  // shrinks within the capacity: no reallocation
    storeBigEndian(buffer_.data() + countPos, static_cast<std::uint16_t>(written));
    // The size check comes after the shrink, so reserved room that went unused does not count
    // against the short form.
    checkShortForm();
}

QByteArray BinaryDocumentWriter::finish()
{
    while (!openBlocks_.empty()) closeElement();
    // If writeHeader was never called, crcPos_ is still -1 and no checksum is stored.
    if (crcPos_ >= 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer_.constData());
        const auto begin = static_cast<std::size_t>(crcPos_ + 2);
        const auto size = static_cast<std::size_t>(buffer_.size());
        const std::uint16_t crc = crc16Modbus({bytes + begin, size - begin});
        // The low byte goes first, where checkHeader expects it.
        buffer_[crcPos_] = static_cast<char>(crc & 0xFFU);
        buffer_[crcPos_ + 1] = static_cast<char>(crc >> 8);
    }
    crcPos_ = -1;
    // The buffer is moved out and replaced by an empty one. longForm_ is kept, so writeHeader can
    // start a new document.
    return std::exchange(buffer_, QByteArray());
}

}  // namespace telmara
