/*
 * Checks the header of a binary settings document and reads its fields back by position, in the
 * order the writer stored them. Every read goes through take(), which hands out bytes only while
 * they fit the innermost open block. openElement pushes the end offset of a new block, and
 * closeElement jumps to that offset, so any unread trailing fields are skipped. Counts are capped
 * by the bytes left, and elements, field reads and announced counts are charged to the ReadBudget.
 */
#include "BinaryDocumentReader.h"

#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>
#include <utility>

#include "Crc16.h"
#include "SettingsVersion.h"
#include "model/ModelError.h"

namespace telmara {

namespace {

// VersionPC, VersionModem and the checksum; the checksum covers everything after them.
constexpr qsizetype kChecksummedFrom = 6;

// Builds the value most significant byte first: the bytes 0x01 0x02 give 0x0102, which is 258. The
// caller must provide sizeof(Unsigned) readable bytes.
template <typename Unsigned>
Unsigned loadBigEndian(const char* in)
{
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        value = static_cast<Unsigned>((value << 8) | static_cast<unsigned char>(in[i]));
    }
    return value;
}

UserError corrupted()
{
    return UserError(QStringLiteral("Corrupted settings file"));
}

}  // namespace

std::uint16_t BinaryDocumentReader::checkHeader(const QByteArray& bytes)
{
    // The first six bytes are the two versions and the checksum, so a document needs at least a
    // seventh byte to pass.
    if (bytes.size() <= kChecksummedFrom) throw corrupted();
    const char* data = bytes.constData();
    const auto version = loadBigEndian<std::uint16_t>(data);
    checkSettingsVersion(version);
    // The checksum is stored low byte first, unlike every other field, because
    // BinaryDocumentWriter::finish stores it that way.
    const auto stored = static_cast<std::uint16_t>(static_cast<unsigned char>(data[4]) |
                                                   static_cast<unsigned char>(data[5]) << 8);
    const auto* rest = reinterpret_cast<const std::uint8_t*>(data + kChecksummedFrom);
    const auto restSize = static_cast<std::size_t>(bytes.size() - kChecksummedFrom);
    if (crc16Modbus({rest, restSize}) != stored) throw corrupted();
    return version;
}

BinaryDocumentReader::BinaryDocumentReader(QByteArray bytes) : bytes_(std::move(bytes))
{
    if (bytes_.size() >= 2) {
        // With fewer than two bytes there is no version to read, so the short form is kept.
        longForm_ = isLongFormVersion(loadBigEndian<std::uint16_t>(bytes_.constData()));
    }
}

template <typename Unsigned>
bool BinaryDocumentReader::readBigEndian(Unsigned& value)
{
    // On failure take() has already moved pos_ to the block end and `value` is left untouched,
    // which is how the readers below keep their defaults.
    const char* field = take(sizeof(Unsigned));
    if (field == nullptr) return false;
    value = loadBigEndian<Unsigned>(field);
    return true;
}

void BinaryDocumentReader::openElement()
{
    budget_.elementOpened();
    qsizetype length = 0;
    if (longForm_) {
        std::uint32_t stored = 0;
        // A missing length field leaves length at 0 after take() has moved pos_ to the parent's
        // end, so the new block is empty and ends there.
        if (readBigEndian(stored)) length = static_cast<qsizetype>(stored);
    } else {
        std::uint16_t stored = 0;
        if (readBigEndian(stored)) length = stored;
    }
    // A lying length is clamped to what the parent (or the file) still holds.
    blockEnds_.push_back(pos_ + std::min(length, limit() - pos_));
}

void BinaryDocumentReader::closeElement()
{
    if (blockEnds_.empty()) throw std::logic_error("settings element closed but none open");
    // Jumping to the stored end skips whatever fields of the block were not read.
    pos_ = blockEnds_.back();
    blockEnds_.pop_back();
}

bool BinaryDocumentReader::hasMoreBlocks() const
{
    // Only the end of the whole file counts here, not the end of the innermost block.
    return pos_ < bytes_.size();
}

std::uint8_t BinaryDocumentReader::readUInt8(std::string_view /*name*/, std::uint8_t def)
{
    budget_.fieldRead();
    std::uint8_t value = def;
    readBigEndian(value);
    return value;
}

std::uint16_t BinaryDocumentReader::readUInt16(std::string_view /*name*/, std::uint16_t def)
{
    budget_.fieldRead();
    std::uint16_t value = def;
    readBigEndian(value);
    return value;
}

std::int32_t BinaryDocumentReader::readInt32(std::string_view /*name*/, std::int32_t def)
{
    budget_.fieldRead();
    std::uint32_t value = 0;
    // The bits are read as unsigned and then converted, so 0xFFFFFFFF gives -1.
    return readBigEndian(value) ? static_cast<std::int32_t>(value) : def;
}

std::int64_t BinaryDocumentReader::readInt64(std::string_view /*name*/, std::int64_t def)
{
    budget_.fieldRead();
    std::uint64_t value = 0;
    return readBigEndian(value) ? static_cast<std::int64_t>(value) : def;
}

float BinaryDocumentReader::readFloat32(std::string_view /*name*/, float def)
{
    budget_.fieldRead();
    std::uint32_t value = 0;
    return readBigEndian(value) ? std::bit_cast<float>(value) : def;
}

double BinaryDocumentReader::readFloat64(std::string_view /*name*/, double def)
{
    budget_.fieldRead();
    std::uint64_t value = 0;
    return readBigEndian(value) ? std::bit_cast<double>(value) : def;
}

QString BinaryDocumentReader::readText(std::string_view /*name*/, const QString& def)
{
    budget_.fieldRead();
    std::uint16_t size = 0;
    if (!readBigEndian(size)) return def;
    // An empty text returns at once and never touches the cache.
    if (size == 0) return QString();
    // If the text does not fit, the default is returned and the rest of the block is consumed, as
    // for any other field.
    const char* text = take(size);
    if (text == nullptr) return def;
    return texts_.text({text, size});
}

std::string_view BinaryDocumentReader::firstPresentName(
    std::initializer_list<std::string_view> names) const
{
    // Binary fields carry no names, so the first candidate is taken.
    return names.size() == 0 ? std::string_view() : *names.begin();
}

bool BinaryDocumentReader::hasAttribute(std::string_view /*name*/) const
{
    return false;
}

bool BinaryDocumentReader::hasChildElements() const
{
    return true;
}

int BinaryDocumentReader::readCount(std::string_view binaryName,
                                    std::initializer_list<std::string_view> /*xmlChildNames*/,
                                    bool oneByte)
{
    const int stored = oneByte ? readUInt8(binaryName) : readUInt16(binaryName);
    // Each counted element takes at least its length field, so a damaged count never
    // makes the caller read more (empty) elements than the block can hold.
    const qsizetype lengthFieldSize = longForm_ ? 4 : 2;
    // Example: in the short form, with 10 bytes left in the block and a stored count of 60000, the
    // result is 5.
    const int count =
        static_cast<int>(std::min<qsizetype>(stored, (limit() - pos_) / lengthFieldSize));
    budget_.elementsAnnounced(count);
    return count;
}

int BinaryDocumentReader::readIndexedCount(std::string_view binaryName,
                                           std::string_view /*xmlPrefix*/)
{
    const int stored = readUInt16(binaryName);
    // Each member is a UInt16 field.
    return static_cast<int>(std::min<qsizetype>(stored, (limit() - pos_) / 2));
}

}  // namespace telmara
