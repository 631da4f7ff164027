#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "settings/encoding/Crc16.h"

using namespace telmara;

namespace {

std::uint16_t crcOf(std::string_view text)
{
    return crc16Modbus({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Bit by bit, straight from the definition, to check the table-driven version against.
std::uint16_t bitwiseCrc(const std::vector<std::uint8_t>& bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

TEST(Crc16Modbus, KnownVectors)
{
    EXPECT_EQ(crcOf("123456789"), 0x4B37);
    EXPECT_EQ(crcOf(""), 0xFFFF);  // no final XOR: the initial value stands
    // A Modbus "read holding registers" request; the frame carries C5 CD on the wire.
    EXPECT_EQ(crcOf(std::string_view("\x01\x03\x00\x00\x00\x0A", 6)), 0xCDC5);
}

TEST(Crc16Modbus, MatchesBitwiseDefinitionOnEveryByteValue)
{
    std::vector<std::uint8_t> bytes;
    std::uint32_t state = 12345;
    for (int size = 0; size < 600; ++size) {
        ASSERT_EQ(crc16Modbus(bytes), bitwiseCrc(bytes)) << "size " << size;
        state = state * 1103515245U + 12345U;
        bytes.push_back(size < 256 ? static_cast<std::uint8_t>(size)
                                   : static_cast<std::uint8_t>(state >> 16));
    }
}

}  // namespace
