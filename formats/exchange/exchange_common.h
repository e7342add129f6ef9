#pragma once
// What the exchange formats share: number texts, CR LF text output, line input that takes
// LF-only files too, the route points at the end of the arrays, datum shifts to and from
// WGS 84, and the plain file names taken from track names.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/plane.h"

namespace exchange {

constexpr std::int16_t Wgs84 = 217;

// The general number form of the written files: a point, no zero before it (".5"), at
// most digits significant digits, no trailing zeros, exponent form ("1E-05", "1.5E+15")
// outside 1e-4..10^digits. Appended as ASCII; spaced puts a blank before a value that is
// not negative.
void Append_General(QByteArray& out, double value, int digits, bool spaced = false);
// The same written at o, which has room for GeneralRoom bytes; returns the end.
constexpr int GeneralRoom = 48;
char* Write_General(char* o, double value, int digits, bool spaced = false);
// value with the given decimals (at most 9) as std::to_chars writes it (a sign on every negative
// value, non-finite values as 0) at o, which has room for FixedRoom bytes; returns the end.
constexpr int FixedRoom = 336;
char* Write_Fixed(char* o, double value, int decimals);
QString General(double value, int digits = 15);
// A number of the plain form [-]digits[.digits] with at most 15 digits, between b and e,
// exactly as std::from_chars reads it but sooner; false for any other text.
bool Short_Decimal(const char* b, const char* e, double& v);

// False for a waypoint without a position (-9999 in either coordinate): formats that cannot
// say "no position" leave it out.
bool Has_Position(std::int32_t waypoint);
// The waypoints from 1 to WaypointCount that have a position.
std::int32_t Positioned_Waypoint_Count();

// No line of the exchange text files comes near this; a longer one is damage, refused
// before it is held as text.
constexpr qsizetype MaxLineBytes = 64 * 1024;

// The route points at the end of the arrays (owner above RouteOwnerBase).
std::int32_t Route_Point_Count();

// Shifts a copy of a stored position to WGS 84 (nothing when the current datum is WGS 84).
void To_Wgs84(double& lat, double& lon);
// A WGS 84 position made current: limited to the globe, then shifted.
void From_Wgs84(double& lat, double& lon);
// The first step of From_Wgs84, which needs no datum: a position that is no number becomes
// 0, 0, and one beyond the poles or the date line is held at them.
inline void Clean_Wgs84(double& lat, double& lon) {
  if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
  Clamp_Coordinates(lon, lat);
}

// ANSI text lines, each ended by CR LF.
class TextOut {
 public:
  void Line(const QString& text);
  void Raw(const QByteArray& bytes) { out_ += bytes; }
  const QByteArray& Bytes() const { return out_; }

 private:
  QByteArray out_;
};

// The lines of ANSI bytes, ended by CR LF, CR or a lone LF; a last line without an end is
// a line too.
std::vector<QString> Split_Lines(const QByteArray& bytes);

// Fields of a line cut at a one-character separator (a line without it is one field).
inline QStringList Fields(const QString& line, QChar separator) { return line.split(separator); }
// Field n from 1, empty past the end.
inline QString Field(const QStringList& f, int n) { return n >= 1 && n <= f.size() ? f[n - 1] : QString(); }

// The file name a track asks for with "<F=name>": only a plain name is taken (no folder,
// no "..", no drive); an empty result means the mark is absent or refused.
QString Marked_File_Name(const QString& trackName, bool* refused = nullptr);
// The text of a track name before its "<F=" mark, trimmed (the whole name when none).
QString Name_Before_Mark(const QString& trackName);

// The folder of a path, with its final separator ("" when none), and the base name: the
// name part trimmed, less its last four characters when it is longer than four.
QString Folder_Of(const QString& path);
QString Base_Name_Of(const QString& path);

// The English month abbreviations in capitals, 1..12.
QString Month_Abbreviation(int month);

}  // namespace exchange
