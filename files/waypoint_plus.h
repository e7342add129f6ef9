#pragma once
// The text files of the Waypoint+ program (".txt"): waypoints, tracks and routes in WGS 84,
// in degrees or UTM. They are read through Read_Text_File, which knows them by their
// datum line.

#include "formats/common/text_format_common.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Writes all current data to path in WGS 84 (UTM when the display is a grid),
// replacing it only when everything was written. False, with the description, on failure.
bool Write_Waypoint_Plus_Text(const QString& path, QString* error = nullptr);

// The line rules for reading: the datum line loads the library's temporary datum, which
// becomes the file's datum; the other lines go into the stage.
class WaypointPlusLines {
 public:
  explicit WaypointPlusLines(textfile::TextStage& stage) : stage_(stage) {}
  void Datum(const QStringList& fields);
  void Line(QStringList& fields);
  std::int16_t File_Datum() const { return fileDatum_; }

 private:
  textfile::TextStage& stage_;
  std::int16_t fileDatum_ = 217;
};
