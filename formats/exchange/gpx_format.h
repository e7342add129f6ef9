#pragma once
// GPX 1.1: the document the program writes from its data and the reading of GPX files
// (1.0 and 1.1) into the data. Both halves work on the data arrays and a path; the
// messages are the caller's.

#include <QString>
#include <cstdint>

#include "lang/texts.h"

class XmlWriter;

namespace gpx {

inline const char* const Namespace = "http://www.topografix.com/GPX/1/1";
inline const char* const SchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
inline const char* const MakerAddress = "https://www.quillorant.example/";
inline const char* const MakerName = "Quillorant";

// Icon not 0: text receives the GPX name of the icon and the result is 0. Icon 0: the
// symbol code of text (48 when nothing matches). names is the English table 1..273.
std::int16_t GpxSymbolName(const TextTable& names, std::int16_t icon, QString& text);

// The ISO times of the file, as Format_ISO_Time and Parse_ISO_Time give them, for many points.
QString Iso_Time_Text(std::int32_t seconds);
std::int32_t Iso_Time_Value(const QString& text);

// The data kinds, as the masks of the reader and the writer take them: 1 waypoints, 2 tracks,
// 4 routes.
enum Kind : std::uint8_t { Waypoints = 1, Tracks = 2, Routes = 4 };
inline constexpr std::uint8_t AllKinds = Waypoints | Tracks | Routes;

// Writes the document of the chosen kinds (only the selection when selectedOnly). The
// time of writing is given in GPS seconds.
void Write_Document(XmlWriter& out, std::uint8_t mask, bool selectedOnly, std::int32_t now);

struct ReadResult {
  bool ok = true;
  QString error;
  std::uint8_t kindsRead = 0;  // the kinds met, among those asked for
  bool damaged = false;  // the file itself is at fault (not well formed, or refused)
  long line = 0;         // of the fault, 0 when unknown
  QString reason;        // what is wrong, as the parser or the reader says it
};
// Merges the file's chosen kinds into the data. Tracks are numbered after TrackCount;
// route points (the caller holds none) are stored after all track points at the end of
// the document. On a failure what was stored before stays.
ReadResult Read_Document(const QString& path, std::int64_t fileLength, std::uint8_t mask);

}  // namespace gpx
