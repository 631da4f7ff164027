#pragma once
// Reads the binary encoding of the settings document by position, as it was written.
//
// Every field is read subject to the block limit: the innermost open block decides whether
// the field is still inside it; a field that does not fit is absent (its default), and the
// bytes the block still held are consumed. That is how newer documents' extra trailing
// fields are skipped and older documents' missing fields get defaults.
//
// The reader trusts nothing in the bytes: a block that claims more bytes than its parent
// (or the file) still holds is clamped to that remainder, so no read ever leaves the file
// or its parent block; reading past the end gives defaults; a count is capped at the number
// of items the rest of the block can hold, so a damaged count cannot make the caller build
// thousands of default records, and the whole document may open, announce and read no
// more than its read budget allows; nothing recurses on the input and no allocation is sized
// by a stored number beyond the bytes actually present.

#include <QByteArray>
#include <vector>

#include "settings/DocumentReader.h"
#include "settings/encoding/ReadBudget.h"
#include "settings/encoding/TextCache.h"

namespace telmara {

class BinaryDocumentReader final : public DocumentReader {
public:
    // Checks length, version and checksum of a whole document and returns its version;
    // throws UserError with the message to show.
    static std::uint16_t checkHeader(const QByteArray& bytes);

    // Reads from the first byte (the header fields too); the block length width follows
    // the stored version.
    explicit BinaryDocumentReader(QByteArray bytes);

    bool longForm() const { return longForm_; }

    bool human() const override { return false; }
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
    // The end of the innermost open block, or of the file. Defined here, like take(), so
    // that every field read inlines them.
    qsizetype limit() const { return blockEnds_.empty() ? bytes_.size() : blockEnds_.back(); }
    // The next `size` bytes of the block, or null when the field does not fit: what is left
    // is then consumed and the field is absent.
    const char* take(qsizetype size)
    {
        const qsizetype end = limit();
        if (end - pos_ >= size) {
            const char* field = bytes_.constData() + pos_;
            pos_ += size;
            return field;
        }
        pos_ = end;
        return nullptr;
    }
    template <typename Unsigned>
    bool readBigEndian(Unsigned& value);

    QByteArray bytes_;
    bool longForm_ = false;
    qsizetype pos_ = 0;
    // The end offset of every open block. Keeping ends instead of remaining counts makes
    // "subtract what was consumed from every open block" implicit: remaining = end - pos.
    std::vector<qsizetype> blockEnds_;
    TextCache texts_;  // refers to the text in `bytes_`
    ReadBudget budget_;
};

}  // namespace telmara
