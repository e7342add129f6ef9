#pragma once
// What the library's own modules share; never included by the main program.

#include <cstdint>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qlrgeo {

// Angles go through the truncated constants the whole system uses, so that results
// rounded to tenths of a degree agree with the main program's.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

struct Ellipsoid {
  const char* name;
  double a;     // semi-major axis, metres
  double invf;  // inverse flattening
};

inline constexpr int kEllipsoidCount = 29;
inline constexpr int kUserEllipsoid = 27;
inline constexpr int kTemporaryEllipsoid = 28;
inline constexpr int kWgs84Ellipsoid = 23;

// 27 and 28 are filled at run time by LoadUserDatumVars.
extern Ellipsoid g_ellipsoids[kEllipsoidCount];

// The 14 numbered system variables, each at its own width, with their values at load.
struct SystemVariables {
  std::int16_t datum = 217;       // 0
  std::int16_t ellipsoid = 23;    // 1
  std::uint8_t gridMode = 0;      // 2
  std::uint8_t orientation = 0;   // 3
  std::uint8_t preview = 0;       // 4
  std::uint8_t printing = 0;      // 5
  std::int32_t drawDc = 0;        // 6
  std::uint8_t dark = 0;          // 7
  std::uint8_t grey = 0;          // 8
  std::uint8_t lineWidth = 1;     // 9
  std::int16_t grid = 20;         // 10 (20: no grid)
  std::int16_t clipDivisor = 1;   // 11
  float sizeFactor = 0.0f;        // 12
  std::int32_t recordDc = 0;      // 13
};
extern SystemVariables g_sys;

// The datum shift between any two datums (through WGS 84), for the library's own use;
// latitude and longitude in degrees, as ConvDatum.
void shiftDatum(double& lat, double& lon, int from, int to);

// A caller buffer: its length up to the zero byte is the room; the text is written
// from the start, its zero bytes as blanks, and no terminator is ever written.
// Gives the number of bytes written.
inline int writeTextBuffer(char* buffer, std::string_view text) {
  if (!buffer) return 0;
  const size_t room = std::strlen(buffer);
  const size_t n = text.size() < room ? text.size() : room;
  for (size_t i = 0; i < n; ++i) buffer[i] = text[i] == '\0' ? ' ' : text[i];
  return int(n);
}

// An input text (zone, code, reference) up to its zero byte.
inline std::string_view readTextBuffer(const char* buffer) {
  return buffer ? std::string_view(buffer) : std::string_view();
}

}  // namespace qlrgeo
