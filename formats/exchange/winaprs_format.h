#pragma once
// WinAPRS map files (.map): a 256-byte header, point records that form lines and areas,
// and labelled points; big-endian. The program's own vector map shares the extension.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace winaprs {

// The program's own map file: 2882 little-endian and a version byte of 10 or more.
bool Is_Program_Map(const QByteArray& head);

// One coordinate both ways. toFile false: `field` as read (file byte order) becomes the
// swapped number and `degrees` its value; toFile true: `field` gets `degrees` as the 32-bit
// field ready to be written.
void WinAprsCoordinate(bool toFile, bool isLongitude, double& degrees, std::int32_t& field);
// direction true: colour to code; false: code to colour (table 1 and table 2).
void WinAprsColorToRgb(bool direction, std::int32_t& value);
void WinAprsColorToRgb2(bool direction, std::int32_t& value);

// What the import window is asked and answers: the file's datum (0 = WGS 84, 99999 =
// cancel), and for UTM files the zone and grid.
struct Choice {
  std::int32_t datum = 0;
  QString zone;
  std::int16_t grid = 0;
};
using Chooser = std::function<Choice(bool utm, const QString& extent)>;

struct ReadResult {
  std::int32_t message = 0;  // 10: not version 1
  bool truncated = false;    // the file ended before its counts
};
ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack, const Chooser& choose);

// The file of all data; name is the map name (the file's name without folder).
QByteArray Write(const QString& name);

}  // namespace winaprs
