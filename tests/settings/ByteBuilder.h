#pragma once
// Builds expected binary settings bytes by hand: big-endian fields, length-prefixed
// blocks, and a whole document with its header and checksum.

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "settings/encoding/Crc16.h"

namespace telmara::test {

class ByteBuilder {
public:
    explicit ByteBuilder(bool longForm = false) : longForm_(longForm) {}

    ByteBuilder& u8(std::uint64_t v) { return be(v, 1); }
    ByteBuilder& u16(std::uint64_t v) { return be(v, 2); }
    ByteBuilder& i32(std::int64_t v) { return be(static_cast<std::uint64_t>(v), 4); }
    ByteBuilder& i64(std::int64_t v) { return be(static_cast<std::uint64_t>(v), 8); }
    ByteBuilder& f64(double v) { return be(std::bit_cast<std::uint64_t>(v), 8); }
    ByteBuilder& text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        u16(static_cast<std::uint64_t>(utf8.size()));
        data_.append(utf8);
        return *this;
    }
    ByteBuilder& raw(const QByteArray& bytes)
    {
        data_.append(bytes);
        return *this;
    }
    // Opens a block; its length is filled in by close().
    ByteBuilder& open()
    {
        opens_.push_back(data_.size());
        return be(0, width());
    }
    ByteBuilder& close()
    {
        const qsizetype at = opens_.back();
        opens_.pop_back();
        const std::uint64_t length = static_cast<std::uint64_t>(data_.size() - at - width());
        for (int i = 0; i < width(); ++i)
            data_[at + i] = static_cast<char>(length >> (8 * (width() - 1 - i)));
        return *this;
    }
    // A block of the given type: open() and the "BlockType" field.
    ByteBuilder& block(int type) { return open().u8(static_cast<std::uint64_t>(type)); }

    const QByteArray& bytes() const { return data_; }

    // A whole document: the header of `version` with a correct checksum, then `blocks`.
    static QByteArray document(std::uint16_t version, const QByteArray& blocks)
    {
        ByteBuilder b;
        b.u16(version).u16(version).u16(0).f64(0).raw(blocks);
        QByteArray out = b.bytes();
        const auto* p = reinterpret_cast<const std::uint8_t*>(out.constData()) + 6;
        const auto size = static_cast<std::size_t>(out.size() - 6);
        const std::uint16_t crc = crc16Modbus(std::span<const std::uint8_t>(p, size));
        out[4] = static_cast<char>(crc & 0xFF);
        out[5] = static_cast<char>(crc >> 8);
        return out;
    }

private:
    int width() const { return longForm_ ? 4 : 2; }
    ByteBuilder& be(std::uint64_t v, int size)
    {
        for (int i = size - 1; i >= 0; --i) data_.append(static_cast<char>(v >> (8 * i)));
        return *this;
    }

    bool longForm_;
    QByteArray data_;
    std::vector<qsizetype> opens_;
};

}  // namespace telmara::test
