#pragma once
// The binary encoding of the settings document: a 14-byte header, then length-prefixed
// blocks of bare big-endian values. Block lengths are UInt16 in the short form and UInt32
// in the long form; the short form keeps the whole file within 65534 bytes.

#include <QByteArray>
#include <vector>

#include "settings/DocumentWriter.h"

namespace telmara {

class BinaryDocumentWriter final : public DocumentWriter {
public:
    static constexpr qsizetype kShortFormMaxSize = 65534;

    explicit BinaryDocumentWriter(bool longForm);

    bool longForm() const { return longForm_; }

    // VersionPC and VersionModem (both `version`), the checksum placeholder, DateTime
    // (days since 1899-12-30). Must come first.
    void writeHeader(std::uint16_t version, double dateTime);

    bool human() const override { return false; }
    void openElement(std::string_view name) override;
    void closeElement() override;

    void writeUInt8(std::string_view name, std::uint8_t value) override;
    void writeUInt16(std::string_view name, std::uint16_t value) override;
    void writeInt32(std::string_view name, std::int32_t value) override;
    void writeInt64(std::string_view name, std::int64_t value) override;
    void writeFloat32(std::string_view name, float value) override;
    void writeFloat64(std::string_view name, double value) override;
    void writeText(std::string_view name, const QString& value) override;

    // Closes what is still open, stores the checksum and hands the document over; the
    // writer is empty afterwards.
    QByteArray finish();

private:
    char* extend(qsizetype size);
    void checkShortForm() const;
    template <typename Unsigned>
    void writeBigEndian(Unsigned value);
    void patchLength(qsizetype lengthPos);

    bool longForm_;
    qsizetype crcPos_ = -1;
    QByteArray buffer_;
    // Where the length field of every open block sits; the lengths are filled in when
    // the block closes, since only then is its size known.
    std::vector<qsizetype> openBlocks_;
};

}  // namespace telmara
