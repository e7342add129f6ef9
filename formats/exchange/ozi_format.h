#pragma once
// OziExplorer files: waypoints (.wpt), tracks (.plt), routes (.rte) and events (.evt,
// read only), and the table between its Garmin symbol numbers and the program's icons.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ozi {

// toIcon: number to icon; otherwise icon to number. A symbol set other than 1 gives 48
// (to icon) or 0.
std::int16_t OziSymbolMap(bool toIcon, std::int16_t symbolSet, std::int16_t code);

// Day numbers (days since 1899-12-30, local time) and GpsSeconds.
std::int32_t Day_To_Seconds(double day);
double Seconds_To_Day(std::int32_t seconds);

// The file's datum when its datum line is not WGS 84: the datum number, 99999 to cancel.
using DatumChooser = std::function<std::int32_t(const QString& datumLine)>;

struct ReadResult {
  // 10: no header, no known kind, no datum line, or a line longer than the format can hold
  // (nothing merged); also an overflowing altitude, which ends the reading before its
  // record (the records before it stay).
  std::int32_t message = 0;
};
// Merges the file into the data; fileName is the file's name without folder (for the
// "<F=...>" mark of addFileName).
ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack, bool addFileName, const QString& fileName,
                const DatumChooser& chooseDatum);

struct File {
  QString path;
  QByteArray bytes;
};
struct Export {
  std::vector<File> files;
  std::int32_t message = 0;  // 10: a track header without points ended the export
  QStringList refusedNames;
};
// The files of the mask (1 waypoints, 2 tracks to several files, 4 to one, 8 routes)
// named after path; pixelsPerInch gives the font sizes in points.
Export Write(std::int32_t mask, const QString& path, int pixelsPerInch);

}  // namespace ozi
