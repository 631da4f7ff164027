#pragma once
// CRC-16/MODBUS: the checksum that protects the binary settings document.

#include <cstdint>
#include <span>

namespace telmara {

// Reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes);

}  // namespace telmara
