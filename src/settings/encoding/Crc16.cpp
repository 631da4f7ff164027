#include "Crc16.h"

#include <array>

namespace telmara {

namespace {

// kTables[k][b]: the effect on the register of byte b followed by k zero bytes. Eight
// tables let the loop take eight bytes per step with independent lookups, instead of a
// chain of dependent ones: a large document is checked in a fraction of the time.
using Table = std::array<std::uint16_t, 256>;

constexpr std::array<Table, 8> makeTables()
{
    std::array<Table, 8> tables{};
    for (unsigned i = 0; i < 256; ++i) {
        auto crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U)
                                  : static_cast<std::uint16_t>(crc >> 1);
        }
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (unsigned i = 0; i < 256; ++i) {
            const std::uint16_t previous = tables[k - 1][i];
            tables[k][i] =
                static_cast<std::uint16_t>((previous >> 8) ^ tables[0][previous & 0xFFU]);
        }
    }
    return tables;
}

constexpr std::array<Table, 8> kTables = makeTables();

}  // namespace

std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        const unsigned low = (crc ^ p[0]) & 0xFFU;
        const unsigned high = ((crc >> 8) ^ p[1]) & 0xFFU;
        crc = static_cast<std::uint16_t>(kTables[7][low] ^ kTables[6][high] ^ kTables[5][p[2]] ^
                                         kTables[4][p[3]] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^
                                         kTables[1][p[6]] ^ kTables[0][p[7]]);
    }
    for (; left > 0; --left, ++p) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFFU]);
    }
    return crc;
}

}  // namespace telmara
