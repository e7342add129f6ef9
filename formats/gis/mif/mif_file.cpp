/*
 * Moves MapInfo interchange files between disk and the program's data. On import the bytes are
 * parsed into a staging object, the user confirms or picks the coordinate system, the staged
 * positions are converted in place, and the result is then appended to the global arrays, so a
 * Cancel or a parse failure leaves the existing waypoints and tracks alone. The grid settings are
 * program-wide and are changed during an import, then put back on each way out of MifCoordSys.
 * Export builds both files in memory first and commits them as a pair.
 */
#include "formats/gis/mif/mif_file.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "platform/vb.h"
#include "formats/common/file_messages.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_files.h"
#include "formats/importfile.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "platform/app/events.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// An index outside the loaded texts gives an empty string instead of reading past the table.
QString Text(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// The whole file as its bytes: the reader walks its lines in place.
bool Read_File_Bytes(const QString& path, QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    bytes = f.readAll();
    // readAll returns what it got even when reading breaks off, so the error state is tested as
    // well; on failure bytes may hold part of the file.
    if (f.error() == QFileDevice::NoError) return true;
  }
  Show_File_Error(f.errorString());
  return false;
}

enum class Mode { Geographic, Grid, Local };

}  // namespace

QString Mid_Path(const QString& mifPath) {
  const QFileInfo info(mifPath);
  const QString name = info.fileName();
  // The dot is looked for in the file name alone, so one in a folder name is not taken for an
  // extension. For "roads.v2.mif" the last dot is at 8 of 12 characters, so three are cut and
  // "mid" is put in their place.
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return QString();
  return mifPath.left(mifPath.size() - (name.size() - dot - 1)) + QStringLiteral("mid");
}

bool Read_MIF_File(const QString& path, std::int32_t& lastTrack) {
  textfile::Progress::Report(0);
  QByteArray lines;
  if (!Read_File_Bytes(path, lines)) return false;
  const mif::FirstKind kind = mif::First_Scan(lines);
  // A file with no object that can be imported counts as success, and lastTrack keeps its value.
  if (kind == mif::FirstKind::None) return true;
  const std::int32_t itemKind = kind == mif::FirstKind::Points ? 0 : 1;

  mif::ReadOptions o;
  o.trackStyle = DefaultTrackStyle;
  QByteArray attributes;
  QString midPath = Mid_Path(path);
  if (!midPath.isEmpty() && !QFileInfo::exists(midPath)) {
    // On a case-sensitive file system the partner may be named in capitals, so that spelling is
    // tried when the first is absent.
    const QString upper = midPath.left(midPath.size() - 3) + QStringLiteral("MID");
    if (QFileInfo::exists(upper)) midPath = upper;
  }
  if (!midPath.isEmpty() && QFileInfo::exists(midPath)) {
    ImportRequest request;
    request.DialogValue3 = 1;
    request.DialogFileName = midPath;
    request.DialogValue = itemKind;
    const ImportResult answer = Show_Import_Window(request);
    if (answer.Cancelled()) return false;
    // Area styles would fill every imported line; the setting itself stays.
    if (o.trackStyle > 9) o.trackStyle = 1;
    Paint_Pending();
    // Field numbers count from zero here, so a negative choice becomes the first field.
    o.nameField = std::max(0, answer.DialogValue);
    o.commentField = std::max(0, answer.DialogSingle);
    // An answer without a file name goes on without attributes, and Parse then makes up the names.
    if (!answer.DialogFileName.isEmpty()) {
      if (!Read_File_Bytes(answer.DialogFileName, attributes)) return false;
      o.attributes = true;
    }
  }
  o.waypointsBefore = WaypointCount;
  o.alwaysNameTracks = AlwaysNameTracks != 0;
  o.trackColour = DefaultTrackColor;
  o.waypointIcon = DefaultWaypointIcon;
  o.waypointStyle = DefaultWaypointDisplay;
  o.now = Get_Now_Seconds();
  mif::Staging staged;
  // A false here means a count that cannot be true or a file that ends inside an object. Objects
  // staged before that point are dropped with the rest.
  if (!mif::Parse(lines, attributes, o, staged)) {
    textfile::Progress::Report(99);
    Show_Message(10, QString());
    return false;
  }
  textfile::Progress::Report(99);
  // What was staged is all that is needed of the files from here on.
  lines = QByteArray();
  attributes = QByteArray();
  const bool merged = MifCoordSys(staged);
  lastTrack = TrackCount;
  return merged;
}

bool MifCoordSys(mif::Staging& staged) {
  const std::int16_t savedGrid = CurrentGrid;
  // Puts back both the grid variable and the library's own copy of it. The two have to change
  // together, and each return below runs this first.
  const auto restore = [&] {
    CurrentGrid = savedGrid;
    qlrlib::LoadSystemVars(10, savedGrid);
  };
  const mif::CoordSys cs = mif::Parse_CoordSys(staged.coordSys);
  Mode mode = Mode::Geographic;
  QString zone;
  double minX, minY, maxX, maxY, originEast = 0, originNorth = 0;
  staged.Extent(minX, minY, maxX, maxY);
  std::int16_t datum = 217;

  // A recognised COORDSYS line settles the system, which leaves the datum to be confirmed.
  // Otherwise the user chooses the system too, helped by the extent of the raw numbers.
  if (cs.kind != mif::CoordSys::Kind::Unknown) {
    if (cs.kind == mif::CoordSys::Kind::TransverseMercator) {
      UserGridOrigin = cs.centralMeridian;
      UserGridFalseEasting = cs.falseEasting;
      UserGridFalseNorthing = cs.falseNorthing;
      UserGridScale = cs.scale > 0 ? cs.scale : 1;
      UserGridOriginY = cs.originLatitude;
      // The library's user grid counts northings from the equator.
      double northing = cs.originLatitude, offset = cs.centralMeridian;
      // GaussKruger works in place: northing enters as the origin's latitude and leaves as its
      // grid northing. Taking that off the false northing moves the zero from the file's origin to
      // the equator. An origin at latitude 0 changes nothing.
      qlrlib::GaussKruger(&northing, &offset, UserGridOrigin, UserGridScale);
      if (std::isfinite(northing)) UserGridFalseNorthing -= northing;
      qlrlib::LoadUserGridVars(0, UserGridOrigin);
      qlrlib::LoadUserGridVars(1, UserGridOriginY);
      qlrlib::LoadUserGridVars(2, UserGridFalseEasting);
      qlrlib::LoadUserGridVars(3, UserGridFalseNorthing);
      qlrlib::LoadUserGridVars(4, UserGridScale);
      CurrentGrid = 1;
      qlrlib::LoadSystemVars(10, 1);
      mode = Mode::Grid;
    }
    ImportRequest request;
    request.DialogValue3 = 3;
    const std::int16_t current = CurrentDatum;
    if (cs.datum != 0) {
      // The file's datum stands in as the current one while the window is open. It is put back
      // before the Cancel test, so neither outcome leaves it changed.
      CurrentDatum = cs.datum;
      request.DialogText = Text(885) + QStringLiteral(":\r") + Datum_Name_Text(cs.datum);
    } else {
      request.DialogText = Text(884);
    }
    const ImportResult answer = Show_Import_Window(request);
    CurrentDatum = current;
    if (answer.Cancelled()) {
      restore();
      return false;
    }
    // A zero answer stands for the datum that was current before the window, whereas the branch
    // below falls back to 217.
    datum = answer.DialogValue2 == 0 ? current : std::int16_t(answer.DialogValue2);
  } else {
    ImportRequest request;
    const QString f = QStringLiteral("0.000");
    request.DialogText = Text(880) + QStringLiteral(" (") + vb::Format(minX, f) + QStringLiteral(" ; ") + vb::Format(minY, f) +
                         QStringLiteral(")\r") + Text(881) + QStringLiteral(" (") + vb::Format(maxX, f) + QStringLiteral(" ; ") +
                         vb::Format(maxY, f) + QLatin1Char(')');
    request.DialogSingle = std::uint32_t(qlrlib::DetectGrid(minX, minY, maxX, maxY));
    request.DialogValue3 = 2;
    const ImportResult answer = Show_Import_Window(request);
    if (answer.Cancelled()) {
      restore();
      return false;
    }
    datum = answer.DialogValue2 == 0 ? std::int16_t(217) : std::int16_t(answer.DialogValue2);
    if (answer.Local_Grid()) {
      mode = Mode::Local;
      originNorth = answer.DialogReal[0];
      originEast = answer.DialogReal[1];
      // The point given in degrees becomes grid numbers in place and sets zone, which the
      // conversion of the positions needs later.
      Convert_Geo_To_Grid(originNorth, originEast, zone);
    } else if (answer.DialogValue3 != -1) {
      mode = Mode::Grid;
      zone = answer.DialogText;
      CurrentGrid = answer.DialogValue3;
      qlrlib::LoadSystemVars(10, answer.DialogValue3);
    }
  }
  Paint_Pending();

  // Every position to degrees of the file's datum first (one ellipsoid switch), then shifted;
  // in place, x becoming the longitude and y the latitude, so no second copy is held.
  size_t trackPoints = 0;
  for (const mif::StagedTrack& t : staged.tracks) trackPoints += t.x.size();
  const auto each = [&](const auto& visit) {
    for (mif::StagedWaypoint& w : staged.waypoints) visit(w.x, w.y);
    for (mif::StagedTrack& t : staged.tracks)
      for (size_t j = 0; j < t.x.size(); ++j) visit(t.x[j], t.y[j]);
  };
  // Geographic files skip this step, as their x and y are longitude and latitude already.
  if (mode != Mode::Geographic) {
    qlrlib::ChangeEllipsoid(datum);
    each([&](double& x, double& y) {
      if (mode == Mode::Local) {
        // Moves the lower-left corner of the file onto the chosen origin: with minX 200 and
        // originEast 500000, an x of 350 becomes 500150.
        x = x - minX + originEast;
        y = y - minY + originNorth;
      }
      Convert_Grid_To_Geo(x, y, zone);
    });
    qlrlib::RestoreEllipsoid();
  }
  each([&](double& lon, double& lat) {
    // Tested before and after the datum shift, since the shift may itself give a value that is not
    // finite. Both numbers go to zero together, so no half-valid position reaches the clamp.
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    if (datum != CurrentDatum) qlrlib::ConvDatum(&lat, &lon, datum, CurrentDatum);
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    Clamp_Coordinates(lon, lat);
  });

  // Room for the whole import is asked for at once, which spares repeated growing in the loops
  // below.
  Grow_Data_Arrays_To(WaypointCount + std::int32_t(staged.waypoints.size()), PointCount + std::int32_t(trackPoints));
  for (const mif::StagedWaypoint& w : staged.waypoints) {
    // The data arrays count from 1, so the counter is raised before it serves as index.
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const size_t i = size_t(WaypointCount);
    WaypointLon[i] = w.x;
    WaypointLat[i] = w.y;
    WaypointTime[i] = w.time;
    WaypointName[i] = w.name;
    WaypointComment[i] = w.comment;
    WaypointIcon[i] = w.icon;
    WaypointStyleIndex[i] = w.style;
    WaypointAltitude[i] = 0;
    WaypointTextAngle[i] = 0;
  }
  // Points are stored before their headers exist, so owner foretells the header numbers. With
  // TrackCount 4 the first staged track's points get owner 5, and the header loop below must run
  // in the same order to make that track number 5.
  std::int32_t owner = TrackCount;
  for (mif::StagedTrack& t : staged.tracks) {
    ++owner;
    for (size_t j = 0; j < t.x.size(); ++j) {
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t p = size_t(PointCount);
      PointLon[p] = t.x[j];
      PointLat[p] = t.y[j];
      PointTime[p] = 0;
      PointAltitude[p] = 0;
      PointOwner[p] = owner;
    }
    // Each track's staging goes as soon as it is in the data.
    std::vector<double>().swap(t.x);
    std::vector<double>().swap(t.y);
  }
  // The entry after the last point gets owner 0, so a run of equal owners ends there and does not
  // meet a stale number.
  PointOwner[size_t(PointCount) + 1] = 0;
  for (const mif::StagedTrack& t : staged.tracks) {
    std::int32_t position = 0;
    Add_Track_Header(position);
    const size_t h = size_t(TrackCount);
    TrackName[h] = t.name;
    TrackColour[h] = t.colour;
    TrackStyle[h] = t.style;
    TrackDisplayLimit[h] = 0;
  }
  restore();
  return true;
}

ExportRequest Mif_Export_Request() {
  // Geographic WGS 84 only, whatever the data.
  ExportRequest request;
  request.kind = ExportKind::Mif;
  request.datum = 217;
  return request;
}

bool Write_MIF_File(const QString& path, const ExportOptions& options) {
  if (!options.data) return false;
  const QString savedFormat = CoordinateFormat;
  // Puts the format back on every return below. It holds a reference, so savedFormat has to be
  // declared before it and thus outlive it.
  struct Restore {
    const QString& format;
    ~Restore() { CoordinateFormat = format; }
  } restoreFormat{savedFormat};
  const int type = int(*options.data);
  CoordinateFormat = QStringLiteral("dd.ddddd");
  QByteArray mifBytes, midBytes;
  // Nothing has been written to disk yet, so an export without objects leaves existing files as
  // they were.
  if (!mif::Write(type, mifBytes, midBytes)) return false;
  const QString midPath = Mid_Path(path);
  if (midPath.isEmpty()) {
    Show_Message(10, QString());
    return false;
  }
  // The .mif and its .mid replace the old pair together.
  AtomicFileSet set;
  // The chain stops at the first failure, so the commit is reached after both files have been
  // written.
  return exchange::Write_One_File(path, mifBytes) && exchange::Write_One_File(midPath, midBytes) &&
         exchange::Commit_Files(set);
}
