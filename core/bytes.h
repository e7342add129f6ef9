#pragma once
// Byte order, bit shifts and checksums for binary file fields and device protocols.

#include <QString>
#include <cstdint>
#include <vector>

std::int32_t Swap_Bytes_Long(std::int32_t value);
std::int16_t Swap_Bytes_Integer(std::int16_t value);

// XOR of the ANSI codes after the leading "$" up to the first "*" (or the end).
std::int16_t Compute_NMEA_Checksum(const QString& sentence);

// GSM 7-bit packing in place; returns the number of octets now at the front of bytes.
std::int16_t Pack_7Bit_Text(std::vector<std::uint8_t>& bytes);

// True as soon as a character other than a digit, a blank or "*" is found.
bool Has_Non_Digit_Characters(const QString& text);

std::int32_t Shift_Left(std::int32_t value, std::int16_t count);
std::int32_t Shift_Right(std::int32_t value, std::int16_t count);

// One step of the non-reflected CRC-32 (polynomial 0x04C11DB7) over a 32-bit word;
// no initial value, no final XOR.
std::int32_t Compute_CRC32(std::int32_t reg, std::int32_t word);
