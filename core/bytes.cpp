/*
 * Reorders, packs, shifts and sums raw bits for binary fields and device messages. The functions
 * share no state. A CRC over several words runs by passing each result back in as reg.
 */
#include "core/bytes.h"

#include "platform/ansi.h"

#include <array>
#include <cstring>

std::int32_t Swap_Bytes_Long(std::int32_t value) {
  unsigned char b[4];
  std::memcpy(b, &value, 4);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
  std::memcpy(&value, b, 4);
  return value;
}

std::int16_t Swap_Bytes_Integer(std::int16_t value) {
  unsigned char b[2];
  std::memcpy(b, &value, 2);
  std::swap(b[0], b[1]);
  std::memcpy(&value, b, 2);
  return value;
}

std::int16_t Compute_NMEA_Checksum(const QString& sentence) {
  const QByteArray bytes = ansi::fromUnicode(sentence);
  std::uint8_t sum = 0;
  for (qsizetype i = 1; i < bytes.size(); ++i) {
    if (bytes[i] == '*') break;
    sum ^= std::uint8_t(bytes[i]);
  }
  return sum;
}

std::int16_t Pack_7Bit_Text(std::vector<std::uint8_t>& bytes) {
  const size_t n = bytes.size();
  // d never passes s, so packing in place overwrites no unread septet.
  size_t s = 0, d = 0;
  int h = 0;
  while (s < n) {
    const unsigned c = bytes[s] & 0x7F;
    const unsigned next = s + 1 < n ? (bytes[s + 1] & 0x7F) : 0;
    // Bits borrowed from the next septet top up the octet; past the end they are zero.
    const unsigned low = next & ((1u << (h + 1)) - 1);
    bytes[d] = std::uint8_t((c >> h) | (low << (7 - h)));
    // At h 6 the octet took all seven bits of the next septet, so that one is skipped: eight
    // characters fill seven octets.
    if (h == 6) {
      ++s;
      h = 0;
    } else {
      ++h;
    }
    ++s;
    ++d;
  }
  return std::int16_t(d);
}

// Empty text gives false.
bool Has_Non_Digit_Characters(const QString& text) {
  for (QChar c : text)
    if (!((c >= u'0' && c <= u'9') || c == u' ' || c == u'*')) return true;
  return false;
}

std::int32_t Shift_Left(std::int32_t value, std::int16_t count) {
  if (count <= 0) return value;
  if (count >= 32) return 0;
  return std::int32_t(std::uint32_t(value) << count);
}

std::int32_t Shift_Right(std::int32_t value, std::int16_t count) {
  if (count <= 0) return value;
  if (count >= 32) return 0;
  // Zeros enter at the top, even for negatives: -1 shifted by 28 gives 15.
  return std::int32_t(std::uint32_t(value) >> count);
}

namespace {

constexpr std::array<std::uint32_t, 16> makeNibbleTable() {
  std::array<std::uint32_t, 16> t{};
  for (std::uint32_t k = 0; k < 16; ++k) {
    std::uint32_t r = k << 28;
    for (int i = 0; i < 4; ++i) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
    t[k] = r;
  }
  return t;
}

constexpr std::array<std::uint32_t, 16> kCrcNibbles = makeNibbleTable();
static_assert(kCrcNibbles[1] == 0x04C11DB7u && kCrcNibbles[15] == 0x384FBDBDu);

}  // namespace

std::int32_t Compute_CRC32(std::int32_t reg, std::int32_t word) {
  std::uint32_t r = std::uint32_t(reg) ^ std::uint32_t(word);
  // Top nibble first: eight lookups, each standing for four single-bit steps.
  for (int i = 0; i < 8; ++i) r = (r << 4) ^ kCrcNibbles[r >> 28];
  return std::int32_t(r);
}
