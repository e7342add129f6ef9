/*
 * Merges a Varnode text map into the loaded data and writes the loaded data out as such a map. The
 * import fills a staging area first and touches the global arrays only once the map has been read
 * through, so a failed import changes nothing. The export runs its two checks, then passes the
 * finished bytes to exchange::Write_One_File.
 */
#include "formats/gis/varnode/varnode_file.h"

#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/trackops.h"
#include "formats/common/file_messages.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "formats/exchange/exchange_files.h"
#include "formats/gis/areas_first.h"
#include "formats/gis/varnode/varnode_format.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "core/variables.h"

bool Read_Varnode_File(const QString& path, std::int32_t& TrackNumber, bool AddTags) {
  textfile::Progress::Report(0);
  std::vector<QString> lines;
  QString error;
  if (!textfile::Read_Lines(path, lines, error)) {
    Show_File_Error(error);
    return false;
  }
  varnode::Staging staged;
  const bool complete = varnode::Read(lines, AddTags, staged);
  textfile::Progress::Report(99);
  if (!complete) {
    Show_Message(10, QString());
    return false;
  }
  const std::int16_t sized = Ensure_Size_Styles();
  for (const varnode::StagedWaypoint& w : staged.waypoints) {
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const size_t i = size_t(WaypointCount);
    double lat = w.lat, lon = w.lon;
    exchange::From_Wgs84(lat, lon);
    WaypointLat[i] = lat;
    WaypointLon[i] = lon;
    WaypointName[i] = w.name;
    WaypointComment[i] = w.comment;
    WaypointIcon[i] = w.icon;
    // The zoom of 0 to 5 is an offset from the first size style: with sized at 7, zoom 3 picks
    // style 10. Without size styles, style 1 serves.
    WaypointStyleIndex[i] = sized > 0 ? std::int16_t(sized + w.zoom) : std::int16_t(1);
    WaypointTextAngle[i] = 0;
    WaypointAltitude[i] = 0;
    WaypointTime[i] = 0;
  }
  for (const varnode::StagedTrack& t : staged.tracks) {
    std::int32_t position = 0;
    // Comes first because TrackName and the points' owner below use the TrackCount it leaves.
    Add_Track_Header(position);
    const size_t h = size_t(TrackCount);
    TrackName[h] = t.name;
    TrackStyle[h] = t.style;
    TrackColour[h] = t.colour;
    TrackDisplayLimit[h] = t.limit;
    for (size_t k = 0; k < t.lat.size(); ++k) {
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t p = size_t(PointCount);
      double lat = t.lat[k], lon = t.lon[k];
      exchange::From_Wgs84(lat, lon);
      PointLat[p] = lat;
      PointLon[p] = lon;
      PointTime[p] = 0;
      PointAltitude[p] = 0;
      PointOwner[p] = TrackCount;
    }
  }
  // Clears the slot after the last point so that no stale owner seems to continue the last track.
  PointOwner[size_t(PointCount) + 1] = 0;
  Areas_Before_Lines();
  TrackNumber = TrackCount;
  return true;
}

bool Write_Varnode_File(const QString& path) {
  std::int32_t owner = 0;
  if (varnode::Longest_Track(owner) > 256) {
    // The marking counts segments: more than 255 of them is more than 256 points.
    if (Show_Message(48, QString()) == MsgAnswer::Yes) Mark_Long_Tracks(255, true);
    // Nothing is written even after a Yes; the export has to be started again.
    return false;
  }
  const std::int32_t background = varnode::Background_Start();
  if (background == 0) {
    Show_Message(39, QString());
    return false;
  }
  return exchange::Write_One_File(path, varnode::Write(varnode::Image_Name(path), background));
}
