#pragma once
// The vector map file (.map) and the map catalog (Index.pjc): sizes, field offsets and the
// name masks, shared by the library's reader and every writer of these files.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace mapformat {

inline constexpr double kUnitsPerDegree = 2982616.17777778;  // MapUnit: 2^31 / 720

// Map file.
inline constexpr std::int32_t kMapSignature = 2882;
inline constexpr std::uint8_t kMapVersion = 10;
inline constexpr int kMapHeaderSize = 151;
inline constexpr int kSkipBlock = 10;  // the three blocks between the tables
inline constexpr int kLayerSize = 37;
inline constexpr int kStyleSize = 43;
inline constexpr int kPenSize = 5;
inline constexpr int kElementSize = 41;
inline constexpr int kStepSize = 6;
inline constexpr int kPointSize = 21;
inline constexpr int kMaxLayers = 13;
inline constexpr int kSymbolCount = 265;  // point symbols 1..265; others draw as 48

namespace hdr {  // header field offsets
inline constexpr int signature = 0, version = 4, name = 5, layerCount = 46, levelMask = 47, styleLast = 49,
                     penLast = 50, elementOffset = 51, elementCount = 55, stepCount = 59,
                     elementNamesOffset = 64, elementNamesSize = 68, pointOffset = 72, pointCount = 76,
                     pointNamesOffset = 81, pointNamesSize = 85, east = 89, north = 93, west = 97, south = 101,
                     hideLevel = 109, showLevel = 110;
}
namespace layer {
inline constexpr int level = 0, steps = 1, elementNameBytes = 5, pointNameBytes = 9, firstArea = 13,
                     areaCount = 17, firstLine = 21, lineCount = 25, firstPoint = 29, pointCount = 33;
}
namespace element {
inline constexpr int pen = 0, style = 1, stepScale = 2, stepCount = 3, firstStep = 5, nameLength = 9,
                     nameOffset = 11, x = 15, y = 19, west = 25, north = 29, east = 33, south = 37;
}
namespace point {
inline constexpr int x = 0, y = 4, symbol = 10, rotation = 12, style = 14, nameLength = 15, nameOffset = 17;
}
namespace style {
inline constexpr int flags = 0, placement = 1, height = 2, colour = 4, faceLength = 8, extra = 9, face = 10;
}

// Catalog.
inline constexpr std::int16_t kCatalogSignature = 2884;
inline constexpr std::uint8_t kCatalogMaxVersion = 10;
inline constexpr int kCatalogHeaderSize = 111;
inline constexpr int kCatalogEntrySize = 59;
inline constexpr int kCatalogCountOffset = 49;
namespace entry {
inline constexpr int stem = 0, levelMask = 40, hideLevel = 42, west = 43, south = 47, east = 51, north = 55;
}

// Name masks: element names, point names and style face names each have their own pair
// of byte masks; the lengths of element and point names are masked by 16 bits.
inline constexpr std::uint8_t kElementNameMask1 = 0x5A, kElementNameMask2 = 0xC3;
inline constexpr std::uint8_t kPointNameMask1 = 0x3C, kPointNameMask2 = 0x96;
inline constexpr std::uint8_t kFaceMask1 = 0x71, kFaceMask2 = 0x2E;
inline constexpr std::uint16_t kElementLengthMask = 0xA5C3, kPointLengthMask = 0x5AA5;
inline constexpr int kMaxNameLength = 254;

// Stored name bytes from the characters, and back.
inline std::string maskName(std::string_view text, std::uint8_t m1, std::uint8_t m2) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = std::uint8_t(text[i]);
    out[i] = char(i == 0 ? c ^ m1 : std::uint8_t(out[i - 1]) ^ c ^ m2);
  }
  return out;
}
inline std::string unmaskName(const std::uint8_t* stored, size_t n, std::uint8_t m1, std::uint8_t m2) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = char(i == 0 ? stored[0] ^ m1 : stored[i - 1] ^ stored[i] ^ m2);
  return out;
}

// Face names are chained on the decoded bytes: byte 0 and then bytes 1..length.
inline void maskFace(std::uint8_t* face, int length, std::uint8_t m1 = kFaceMask1, std::uint8_t m2 = kFaceMask2) {
  const int last = length < 31 ? length : 31;
  std::uint8_t prev = face[0];
  face[0] ^= m1;
  for (int i = 1; i <= last; ++i) {
    const std::uint8_t plain = face[i];
    face[i] = std::uint8_t(face[i] ^ prev ^ m2);
    prev = plain;
  }
}
inline void unmaskFace(std::uint8_t* face, int length, std::uint8_t m1 = kFaceMask1, std::uint8_t m2 = kFaceMask2) {
  const int last = length < 31 ? length : 31;
  face[0] ^= m1;
  for (int i = 1; i <= last; ++i) face[i] = std::uint8_t(face[i] ^ face[i - 1] ^ m2);
}

// Step multiplier of an element's vertex steps.
inline constexpr std::int32_t stepMultiplier(std::uint8_t code) { return code == 255 ? 32769 : 7 * (code + 1); }

// Little-endian fields.
inline std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::int16_t i16(const std::uint8_t* p) { return std::int16_t(u16(p)); }
inline std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::int32_t i32(const std::uint8_t* p) { return std::int32_t(u32(p)); }
inline void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v), p[1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace mapformat
