#pragma once
// The one table of the readers and writers that the open and save dispatchers call, by
// format. Every entry reads or writes the file named by CurrentFileName and answers true
// only when the whole file was read or written; a false entry has shown its own message.
// The formats that have not joined the program yet are entries that say so; their owners
// fill the entries in when they join, and tests put recorders in their place.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

struct DispatchTable {
  using Reader = std::function<bool(std::int32_t& lastTrack)>;
  using DocumentReader = std::function<bool(std::int32_t& lastTrack, bool newDocument)>;
  using Writer = std::function<bool()>;

  // Readers.
  DocumentReader readNative;       // .qlr
  // The expanded .qlz / .gz, from memory (CurrentFileName names the expanded copy).
  std::function<bool(const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument)> readNativeBytes;
  Reader readText;                 // .txt: program text of any version, or Waypoint+
  Reader readKML;
  std::function<bool()> registerMapCatalog;  // .pjc
  DocumentReader readShapefile;
  DocumentReader readDXF;
  std::function<bool(bool newDocument)> openGeocodedImage;
  std::function<bool()> isProgramMapFile;    // .map: the program's vector map, else WinAPRS
  std::function<bool()> openVectorMapFile;   // after the background-map list went to its first entry
  std::function<bool(std::int32_t lastTrack)> readWinAPRSMap;
  Reader readMIF;
  Reader readE00;
  std::function<bool(std::int32_t& lastTrack, bool addParameters)> readVarnode;
  Reader readGPX;                  // waypoints, tracks and routes
  std::function<bool(std::int32_t& lastTrack, bool& addFileName)> readOziExplorer;
  Reader readPCX5;
  Reader readLowrance;
  Reader readMagellan;             // first route-line layout
  Reader sniffWptRte;              // .wpt / .rte by their first line

  // Writers.
  Writer writeNative;
  Writer writeText;
  Writer writeWaypointPlus;
  Writer exportVectorMap;
  Writer writeWinAPRSMap;
  Writer writeKML;
  Writer writeVarnode;
  Writer writeGPX;
  Writer writePCX5;
  Writer writeDXF;
  Writer writeShapefile;
  Writer writeMIF;
  Writer writeExcel;
  Writer writeDBF;
  Writer writeLowrance;
  // The export options window (format 1 Magellan, 0 OziExplorer): the data kinds chosen,
  // 0 when cancelled; then the writer of the files named after CurrentFileName.
  std::function<std::int32_t(std::int32_t format)> exportOptions;
  std::function<bool(std::int32_t options)> writeMagellan;
  std::function<bool(std::int32_t options)> writeOziExplorer;
};

DispatchTable& Dispatch_Table();
// Every entry back to the program's own reader, writer or "not available" notice.
void Reset_Dispatch_Table();

// The notice of a format that cannot be read or written yet (false, after the box).
bool Format_Not_Available(const QString& format);
