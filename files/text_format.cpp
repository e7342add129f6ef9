/*
 * Writes the document as a comma-separated text file and reads such a file back. The writer walks
 * the global arrays and puts each position through positionFields; the reader sends each line to
 * VersionedReader, whose position method undoes that form. Parsed records wait in a stage and
 * reach the document in one Apply after the last line was accepted. The datum and user grid lines
 * must come before the records, because positions are converted with them. Field numbers in the
 * reader count from 1 and must match the order in which the writer joins the fields.
 */
#include "files/text_format.h"

#include "core/coordinates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/topo.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "platform/vb.h"
#include "core/main_window.h"
#include "formats/common/file_messages.h"
#include "formats/common/image_copies.h"
#include "formats/common/text_format_common.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/atomic_file.h"
#include "platform/ansi.h"
#include "platform/app/dialogs.h"
#include "core/variables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <optional>

using namespace textfile;

namespace {

// These texts are compared with CoordinateFormat and assigned to it, so they must keep exactly its
// spelling.
const QString kGridFormat = QStringLiteral("UTM");
const QString kDegMin = QStringLiteral("dd mm'");
const QString kDegMinSec = QStringLiteral("dd mm'ss''");
// The zone text of a position outside the grid; the writer and the reader both test for it.
const QString kOutside = QStringLiteral("---");

// The highest datum index: the program's own value once it is set, else the library's count.
std::int16_t maxDatum() {
  if (MaxDatumIndex > 0) return MaxDatumIndex;
  return qlrlib::GetNumMaxParameters(0);
}

QString gridCode() {
  // Three blanks and the closing NUL: the library writes the name in place, and a shorter one
  // loses its padding in trim.
  char buffer[4] = "   ";
  qlrlib::GridName(0, buffer);
  return QString::fromLatin1(buffer, 3).trimmed().toLower();
}

// The fields of one position in the file's form; a waypoint without a position is
// written in degrees whatever the form, so that the marker comes back as it was.
QString positionFields(double lat, double lon, const QString& form, QString& lineForm) {
  if (Is_No_Position(lat, lon)) {
    lineForm = QStringLiteral("d");
    return Degrees_Text(kNoPosition) + u',' + Degrees_Text(kNoPosition);
  }
  lineForm = form;
  if (form == QLatin1String("d")) return Degrees_Text(lat) + u',' + Degrees_Text(lon);
  if (form == QLatin1String("dm")) return Degrees_Minutes_Text(lat) + u',' + Degrees_Minutes_Text(lon);
  if (form == QLatin1String("dms")) return Degrees_Minutes_Seconds_Text(lat) + u',' + Degrees_Minutes_Seconds_Text(lon);
  // The conversion works in place: latitude and longitude go in, northing and easting come out.
  double northing = lat, easting = lon;
  QString zone;
  Convert_Geo_To_Grid(northing, easting, zone);
  // Longitude comes before latitude here, in the places of easting and northing, so the line keeps
  // its field count. A point at latitude 47.25 and longitude 12.5 gives "---,12.5,47.25", and the
  // reader takes those two numbers as degrees.
  if (zone == kOutside) return zone + u',' + vb::CStr(lon, true) + u',' + vb::CStr(lat, true);
  // A grid position takes three fields, where the degree forms take two; the reader shifts all
  // later fields by one for it.
  return zone + u',' + vb::Format(easting, QStringLiteral("0.000"), true) + u',' +
         vb::Format(northing, QStringLiteral("0.000"), true);
}

// Styles count from 1. An index out of range falls back to style 1, and without any style to a
// default object, which is static because a reference to it is returned.
const WaypointStyle& styleOf(std::int32_t waypoint) {
  static WaypointStyle fallback;
  const std::int16_t s = WaypointStyleIndex[size_t(waypoint)];
  if (s >= 1 && s <= WaypointStyleCount && size_t(s) < WaypointStyles.size()) return WaypointStyles[size_t(s)];
  if (WaypointStyleCount >= 1 && WaypointStyles.size() > 1) return WaypointStyles[1];
  return fallback;
}

// Where an image's working copy goes beside the data file: its own file name made plain,
// never over a file of other content and never outside folder.
std::optional<QString> imageTarget(std::int32_t image, ImageCopyNames& names) {
  const QString stored = ImageFileName[size_t(image)];
  // The stored text holds a title, a NUL and then the file name; only the part after the NUL
  // counts here. Without a NUL the name is empty and image 3 becomes "image3".
  const qsizetype nul = stored.indexOf(QChar(0));
  QString name = nul >= 0 ? Plain_File_Name(stored.mid(nul + 1)) : QString();
  name = Field_Text(name);
  if (name.isEmpty()) name = QStringLiteral("image") + QString::number(image);
  const QString work = Image_Working_Copy(image);
  const std::optional<ImageCopyPlace> place = names.Place(work, name);
  if (!place) return std::nullopt;
  const QString target = names.Path(place->name);
  // Bytes are copied only when Place asks for it; otherwise the path alone is returned.
  if (place->write) {
    QFile in(work);
    if (!in.open(QIODevice::ReadOnly) || !Write_File_Atomically(target, in.readAll())) return std::nullopt;
  }
  return target;
}

}  // namespace

// Gives the reason for a failure through error, which may be null, and shows no message itself.
// True is returned only after the writer's Commit succeeded.
bool Write_Text_File(const QString& path, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const bool grid = CoordinateFormat == kGridFormat;
  // Degrees are the form for any display format other than the three tested below.
  QString form = QStringLiteral("d");
  if (CoordinateFormat == kDegMin) form = QStringLiteral("dm");
  else if (CoordinateFormat == kDegMinSec) form = QStringLiteral("dms");
  else if (grid) form = gridCode();

  // Tracks numbered above the owner of the last point have no points and are dropped from the
  // document itself, not just from the file. With 5 tracks and a last owner of 3, TrackCount
  // becomes 3; with no points at all it becomes 0. This must happen before the track headers are
  // written, since their loop runs to TrackCount.
  const std::int32_t lastOwner = PointCount > 0 ? PointOwner[size_t(PointCount)] : 0;
  if (lastOwner < TrackCount) TrackCount = std::max(0, lastOwner);
  const std::int32_t trackPoints = Track_Point_Count();

  LineWriter out(path);
  if (!out.Is_Open()) return fail(out.Error());
  const double total = double(WaypointCount) + double(PointCount);
  Progress progress(total);

  out.Line(QStringLiteral("Version,") + QString::number(TextFileVersion));
  out.Line(QString());
  std::int16_t ellipsoid = 0;
  float dx = 0, dy = 0, dz = 0;
  qlrlib::GetDatumParameters(CurrentDatum, &ellipsoid, &dx, &dy, &dz);
  // The reader takes the datum index from field 2, the ellipsoid from fields 3 and 4 and the
  // shifts from fields 5 to 7. The name must not bring in a comma of its own, or the index would
  // move.
  out.Line(Field_Text(Datum_Name_Text(CurrentDatum)) + u',' + QString::number(CurrentDatum) + u',' +
           Spaced(SemiMajorAxis) + u',' + Spaced(InverseFlattening) + u',' + Spaced(dx, 7) + u',' +
           Spaced(dy, 7) + u',' + Spaced(dz, 7));
  // This line is written even when no user grid is in use, because the reader takes the next
  // non-blank line after the datum as the grid line.
  if (grid && CurrentGrid == 1)
    out.Line(QStringLiteral("USER GRID,1,") + Spaced(UserGridOrigin) + u',' + Spaced(UserGridFalseEasting) + u',' +
             Spaced(UserGridFalseNorthing) + u',' + Spaced(UserGridScale));
  else
    out.Line(QStringLiteral("USER GRID,0,0,0,0,0"));

  QString lineForm;
  if (WaypointCount > 0) {
    out.Line(QString());
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      const size_t k = size_t(i);
      const WaypointStyle& style = styleOf(i);
      const QString position = positionFields(WaypointLat[k], WaypointLon[k], form, lineForm);
      // In display mode 3 just the first line of the comment goes into the file.
      const QString comment = style.DisplayMode == 3 ? Field_Text(Get_First_Line(WaypointComment[k]))
                                                     : Field_Text(WaypointComment[k]).trimmed();
      // In the degree forms the comment is field 6, date and time 7 and 8, altitude 9, display
      // mode 10, icon 11, angle 12 and scale level 13. With a grid position each of these is one
      // higher.
      out.Line(QStringLiteral("w,") + lineForm + u',' + Field_Text(WaypointName[k]).left(255).trimmed() + u',' +
               position + u',' + comment + u',' + Date_Field(WaypointTime[k]) + u',' + Time_Field(WaypointTime[k]) +
               u',' + Short_Single(WaypointAltitude[k]) + u',' + Short(style.DisplayMode) + u',' +
               Short(WaypointIcon[k]) + u',' + Short(WaypointTextAngle[k]) + u',' +
               QString::number(Get_Scale_Level(style.DisplayLimit)));
      progress.Advance(1);
    }
  }

  if (trackPoints > 0) {
    out.Line(QString());
    for (std::int32_t i = 1; i <= trackPoints; ++i) {
      const size_t k = size_t(i);
      const QString position = positionFields(PointLat[k], PointLon[k], form, lineForm);
      // The last field is the step in owner number from the point before, not the number itself:
      // owners 1, 1, 2 after a 0 give 1, 0, 1. The first point is compared with element 0 of
      // PointOwner, so that element must exist.
      out.Line(QStringLiteral("t,") + lineForm + u',' + position + u',' + Date_Field(PointTime[k]) + u',' +
               Time_Field(PointTime[k]) + u',' + Short_Single(PointAltitude[k]) + u',' +
               QString::number(PointOwner[k] - PointOwner[k - 1]));
      progress.Advance(1);
    }
  }

  out.Line(QString());
  for (std::int32_t t = 1; t <= TrackCount; ++t) {
    const size_t k = size_t(t);
    // The line carries no track number, so the order of the lines alone tells which track each
    // belongs to. Tracks must therefore be written from 1 up without gaps.
    out.Line(QStringLiteral("n,") + Field_Text(TrackName[k]).trimmed() + u',' + QString::number(TrackColour[k]) + u',' +
             QString::number(TrackStyle[k]) + u',' + QString::number(Get_Scale_Level(TrackDisplayLimit[k])));
  }

  if (PointCount > trackPoints) {
    out.Line(QString());
    for (std::int32_t i = trackPoints + 1; i <= PointCount; ++i) {
      const size_t k = size_t(i);
      // RouteStops counts from 1 over the route points alone: after 100 track points, point 101
      // has stop 1. A point without a stop entry is written with default values.
      const size_t r = size_t(i - trackPoints);
      const RouteStopInfo stop = r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{};
      // A change of owner opens a new route. For the first route point the neighbour is the last
      // track point, or element 0 when there are no tracks. The name of the route is taken from
      // its first stop.
      if (PointOwner[k] != PointOwner[k - 1]) {
        const size_t first = r;
        const QString routeName = first < RouteStops.size() ? RouteStops[first].RouteName : QString();
        out.Line(QStringLiteral("rn,") + QString::number(PointOwner[k] - RouteOwnerBase) + u',' +
                 Field_Text(routeName).trimmed());
      }
      const QString position = positionFields(PointLat[k], PointLon[k], form, lineForm);
      out.Line(QStringLiteral("r,") + lineForm + u',' + Field_Text(stop.Name.trimmed()) + u',' + position + u',' +
               Field_Text(stop.Comment).trimmed() + u',' + Short_Single(PointAltitude[k]) + u',' +
               QString::number(stop.Display) + u',' + QString::number(stop.Symbol));
      progress.Advance(1);
    }
  }

  if (ImageCount > 0 && SaveImagesInText != 0) {
    out.Line(QString());
    ImageCopyNames names(QFileInfo(path).absolutePath(), {QFileInfo(path).fileName()});
    for (std::int32_t m = 1; m <= ImageCount && size_t(m) < ImageFileName.size(); ++m) {
      const size_t k = size_t(m);
      const std::optional<QString> target = imageTarget(m, names);
      if (!target) {
        // One image that cannot be copied gives up the whole text file, so that no line refers to
        // a picture that is not there.
        out.Cancel();
        return fail(QStringLiteral("The image file ") + Image_Working_Copy(m) + QStringLiteral(" could not be copied."));
      }
      // The corners in single precision, as the image arrays hold them.
      const float southSingle = ImageNorth[k] - ImageHeight[k], eastSingle = ImageWest[k] + ImageWidth[k];
      const double north = ImageNorth[k], west = ImageWest[k], south = southSingle, east = eastSingle;
      QString form1, form2;
      const QString corner1 = positionFields(north, west, form, form1);
      const QString corner2 = positionFields(south, east, form, form2);
      const QString stored = ImageFileName[k];
      const qsizetype nul = stored.indexOf(QChar(0));
      // The title is the part before the NUL; a single blank takes its place when there is none,
      // so the field is not empty.
      const QString name = nul > 0 ? Get_First_Line(stored.left(nul)) : QStringLiteral(" ");
      out.Line(QStringLiteral("i,") + form1 + u',' + corner1 + u',' + corner2 + u',' + Field_Text(*target) + u',' +
               Field_Text(name));
    }
  }

  out.Line(QString());
  // Write errors that show up only at the end are reported here, so the result of Commit must not
  // be ignored.
  if (!out.Commit()) return fail(out.Error());
  Progress::Report(100);
  return true;
}

namespace {

bool startsWithLetter(QString& text, const char* letters) {
  // A character outside Latin-1 becomes 0 in toLatin1, and strchr finds 0 at the end of letters;
  // the test for a code below 128 keeps such a character from being removed. "E500000" becomes
  // "500000".
  if (!text.isEmpty() && std::strchr(letters, text[0].toLatin1()) && text[0].unicode() < 128) {
    text.remove(0, 1);
    return true;
  }
  return false;
}

// Holds what one file says while its lines are read. Display settings that the file asks for are
// only noted here, and Read_Versioned_Text_File puts them into force once the whole file is
// accepted.
struct VersionedReader {
  // The datum of the positions in the file; it must be set before the first call of line.
  std::int16_t fileDatum = 217;
  QString folder;  // of the data file: images are looked for there
  TextStage stage;
  // The first flag means that the file uses the user grid, the second that its parameters were in
  // range and are loaded in the library. The first can be set without the second.
  bool userGridOn = false, userGridParams = false;
  double gridOrigin = 0, gridEasting = 0, gridNorthing = 0, gridScale = 1;
  QString formatAfter;       // the display format of DM and DMS images
  std::int16_t imageGrid = -1;  // the grid of grid-form images
  WaypointStyle styleTemplate;
  QString problem;           // a damaged line: its description
  bool refused = false;      // message 10

  // Position fields from field p in the line's form; image corners stay as read.
  bool position(const QStringList& f, int p, bool image, double& lat, double& lon, int& g) {
    const QString form = Field(f, 2).toUpper();
    // The number of extra fields the position takes: 0 for the degree forms, 1 for a grid, whose
    // zone comes first. Callers add it to the number of every later field.
    g = 0;
    if (form == QLatin1String("D")) {
      lat = vb::Val(Field(f, p));
      lon = vb::Val(Field(f, p + 1));
    } else if (form == QLatin1String("DM") || form == QLatin1String("DMS")) {
      // Parsing runs with the line's format in the global CoordinateFormat, which is then put
      // back, so a file refused later leaves the user's format alone. Only an image corner notes
      // the format for use after the read.
      const QString saved = CoordinateFormat;
      CoordinateFormat = form == QLatin1String("DM") ? kDegMin : kDegMinSec;
      QString a = Field(f, p), b = Field(f, p + 1);
      Parse_Coordinate(a, lat);
      Parse_Coordinate(b, lon);
      if (image) formatAfter = CoordinateFormat;
      CoordinateFormat = saved;
    } else {
      QByteArray code = ansi::fromUnicode(form);
      const std::int16_t grid = code.isEmpty() ? std::int16_t(-1) : qlrlib::GridName(1, code.data());
      // A form that names no grid refuses the whole file with message 10, not with a description
      // of the line.
      if (grid < 0) {
        refused = true;
        return false;
      }
      g = 1;
      const QString zone = Field(f, p);
      QString eastText = Field(f, p + 1), northText = Field(f, p + 2);
      startsWithLetter(eastText, "EWew");
      startsWithLetter(northText, "NSns");
      double e = vb::Val(eastText), n = vb::Val(northText);
      const QString savedFormat = CoordinateFormat;
      const std::int16_t savedGrid = CurrentGrid;
      CoordinateFormat = kGridFormat;
      CurrentGrid = grid;
      // The library converts with its current ellipsoid and grid, so both are switched to those of
      // the file. The result is kept in converted and looked at only after everything is put back,
      // so that success and failure restore the same state.
      qlrlib::ChangeEllipsoid(fileDatum);
      qlrlib::LoadSystemVars(10, grid);
      const bool converted = Convert_Grid_To_Geo(e, n, zone);
      qlrlib::LoadSystemVars(10, savedGrid);
      qlrlib::RestoreEllipsoid();
      CoordinateFormat = savedFormat;
      CurrentGrid = savedGrid;
      if (converted || zone.trimmed() == kOutside) {  // outside the grid the degrees were written
        lon = e;
        lat = n;
      } else {
        // A grid position that cannot be converted keeps its record, but as one without a
        // position.
        lat = lon = kNoPosition;
      }
      if (image) imageGrid = grid;
    }
    if (!image) Settle_Position(lat, lon, fileDatum);
    return true;
  }

  // Stages one record. False ends the read, with either refused set or problem describing the
  // damage; a line with an unknown key is passed over and gives true.
  bool line(const QStringList& f) {
    const QString key = Field(f, 1).toUpper();
    double lat = 0, lon = 0;
    int g = 0;
    if (key == QLatin1String("W")) {
      if (!position(f, 4, false, lat, lon, g)) return false;
      StagedWaypoint w;
      w.lat = lat;
      w.lon = lon;
      w.name = Field(f, 3).left(255);
      w.comment = Field(f, 6 + g);
      if (!Altitude_Field(Field(f, 9 + g), w.altitude, problem)) return false;
      const std::int32_t angle = Field_Int(Field(f, 12 + g));
      // An angle beyond 1800 either way becomes 0: 1800 is kept, 1801 is not. The test comes
      // before the cast, so the value fits 16 bits.
      w.angle = std::abs(angle) > 1800 ? std::int16_t(0) : std::int16_t(angle);
      w.icon = Symbol_Code(Field(f, 11 + g));
      w.ownStyle = true;
      w.style = styleTemplate;
      w.style.DisplayMode = std::int16_t(Field_Int(Field(f, 10 + g), -32768, 32767));
      w.style.DisplayLimit = Get_Scale_Step(Field_Int(Field(f, 13 + g)));
      w.time = Read_Date_Time(Field(f, 7 + g), Field(f, 8 + g));
      stage.waypoints.push_back(std::move(w));
    } else if (key == QLatin1String("T")) {
      if (!position(f, 3, false, lat, lon, g)) return false;
      StagedPoint p{lat, lon, Read_Date_Time(Field(f, 5 + g), Field(f, 6 + g)), 0.f};
      if (!Altitude_Field(Field(f, 7 + g), p.altitude, problem)) return false;
      // The last field is the step in owner number that the writer took from neighbouring points.
      stage.Add_Track_Point(p, vb::Val(Field(f, 8 + g)));
    } else if (key == QLatin1String("RN")) {
      // Only the name in field 3 is used; the route number in field 2 is passed over.
      stage.Start_Route(Field(f, 3));
    } else if (key == QLatin1String("R")) {
      if (!position(f, 4, false, lat, lon, g)) return false;
      float altitude = 0;
      if (!Altitude_Field(Field(f, 7 + g), altitude, problem)) return false;
      RouteStopInfo stop;
      stop.Name = Field(f, 3);
      stop.Comment = Field(f, 6 + g);
      stop.Display = std::int16_t(Field_Int(Field(f, 8 + g), -32768, 32767));
      const std::int32_t symbol = Field_Int(Field(f, 9 + g));
      // Symbols run from 0 to 273, and any other number becomes 48: 273 is kept, 274 is replaced.
      stop.Symbol = symbol >= 0 && symbol <= 273 ? std::int16_t(symbol) : std::int16_t(48);
      stage.Add_Route_Point(StagedPoint{lat, lon, 0, altitude}, std::move(stop));
    } else if (key == QLatin1String("N")) {
      double colour = 0, style = 0;
      // A colour or style that is no whole number within its type's range ends the read, and the
      // limits passed here make the casts below exact.
      if (!Strict_Integer(Field(f, 3), -2147483648.0, 2147483647.0, colour)) {
        problem = QStringLiteral("The colour of a track is no number: ") + Field(f, 3);
        return false;
      }
      if (!Strict_Integer(Field(f, 4), -32768, 32767, style)) {
        problem = QStringLiteral("The style of a track is no number: ") + Field(f, 4);
        return false;
      }
      stage.headers.push_back(StagedHeader{Field(f, 2), std::int32_t(colour), std::int16_t(style),
                                           Get_Scale_Step(Field_Int(Field(f, 5)))});
    } else if (key == QLatin1String("I")) {
      double lat2 = 0, lon2 = 0;
      if (!position(f, 3, true, lat, lon, g)) return false;
      // The second corner follows the first, at field 3 + 2 = 5 or, for a grid, 3 + 3 = 6. The
      // same shift counts twice for the file name, at field 7 or 9, and for the title, at 8 or 10.
      if (!position(f, g ? 6 : 5, true, lat2, lon2, g)) return false;
      StagedImage im;
      im.west = lon;
      im.north = lat;
      im.east = lon2;
      im.south = lat2;
      // Any folder in the field is dropped and the image is looked for beside the data file, so
      // both can be moved together.
      const QString plain = Plain_File_Name(Field(f, g ? 9 : 7));
      im.path = plain.isEmpty() ? QString() : QDir(folder).filePath(plain);
      im.name = Field(f, g ? 10 : 8);
      im.name.remove(QChar(0));  // the name ends at the NUL that the file name follows
      stage.images.push_back(std::move(im));
    }
    return true;
  }
};

// The library's user grid as the settings hold it, put back when a file is refused.
void loadUserGrid(double origin, double easting, double northing, double scale) {
  qlrlib::LoadUserGridVars(0, origin);
  qlrlib::LoadUserGridVars(2, easting);
  qlrlib::LoadUserGridVars(3, northing);
  qlrlib::LoadUserGridVars(4, scale);
}

// Offers to switch the program to the datum that suits the images: the one the library gives for
// their grid, or for the current grid when they have none, else the file's own. The question is
// asked only when that datum differs from the current one, and any answer but Yes changes nothing.
void offerImageDatum(std::int16_t fileDatum, std::int16_t imageGrid) {
  std::int16_t h = qlrlib::DatumForGrid(imageGrid >= 0 ? imageGrid : CurrentGrid, fileDatum);
  if (h < 1) h = fileDatum;
  if (h == CurrentDatum || Show_Message(29, QString()) != MsgAnswer::Yes) return;
  const std::int16_t old = CurrentDatum;
  // An index above the highest one stands for the user datum, as the reader numbers it with top +
  // 1. Its parameters are then fetched back from the library into the program's user datum
  // variables.
  if (h > maxDatum()) {
    qlrlib::LoadUserDatumVars(10, 0);
    CurrentDatum = maxDatum();
    qlrlib::LoadSystemVars(0, CurrentDatum);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
    std::int16_t ellipsoid = 0;
    qlrlib::GetDatumParameters(1000, &ellipsoid, &UserDatumDx, &UserDatumDy, &UserDatumDz);
    UserDatumSemiMajorAxis = SemiMajorAxis;
    UserDatumInverseFlattening = InverseFlattening;
  } else {
    CurrentDatum = h;
    qlrlib::LoadSystemVars(0, h);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  }
  // The undo steps go before the positions are converted, so that no earlier step can bring
  // coordinates of the old datum back among the new ones.
  Clear_Undo();
  Convert_Data_Datum(old, CurrentDatum);
}

}  // namespace

// Works in three stages: the header lines, the records into the stage, and then the document with
// its display settings. lastTrack is handed on only to Apply, so a refused file does not change
// it.
bool Read_Versioned_Text_File(const QString& path, std::int32_t& lastTrack) {
  Lines lines;
  double total = 0;
  if (!Read_File_Lines(path, lines, total)) return false;
  Progress progress(total);
  auto refuse = [](std::int32_t message) {
    Show_Message(message, QString());
    return false;
  };

  size_t at = 0;
  while (at < lines.size() && !lines[at].trimmed().toUpper().startsWith(QLatin1String("VERSION"))) ++at;
  if (at >= lines.size()) return refuse(10);
  const QString versionLine = lines[at++].trimmed();
  const qsizetype versionComma = versionLine.indexOf(u',');
  // A version line without a comma counts as version 0 and is accepted; only a number above the
  // program's own is refused.
  const double version = versionComma >= 0 ? vb::Val(versionLine.mid(versionComma + 1)) : 0;
  if (version > TextFileVersion) return refuse(11);
  // Passes over blank lines, so their number between the header lines does not matter; an empty
  // result means the file ended.
  auto nextLine = [&]() -> std::optional<QString> {
    while (at < lines.size() && lines[at].trimmed().isEmpty()) ++at;
    if (at < lines.size()) return lines[at++];
    return std::nullopt;
  };

  VersionedReader reader;
  reader.folder = QFileInfo(path).absolutePath();
  const std::optional<QString> datumLine = nextLine();
  if (!datumLine) return refuse(10);
  const qsizetype c1 = datumLine->indexOf(u','), c2 = c1 >= 0 ? datumLine->indexOf(u',', c1 + 1) : -1;
  double datum = 0;
  // The index is used only when its field has at most 4 characters: the distance between the
  // commas is one more than the field's length. A longer or missing field leaves 0, which leads to
  // 217 below.
  if (c1 >= 0 && c2 > c1 && c2 - c1 <= 5) datum = vb::RoundEven(vb::Val(datumLine->mid(c1 + 1, c2 - c1 - 1)));
  const std::int16_t top = maxDatum();
  // From the highest index on, the file carries a user datum, and its parameters are loaded from
  // the line. Slots 5 to 7 take the fields of the same number, while slots 8 and 9 take fields 3
  // and 4.
  if (datum >= top) {
    const QStringList f = datumLine->split(u',');
    qlrlib::LoadUserDatumVars(5, vb::Val(Field(f, 5)));
    qlrlib::LoadUserDatumVars(6, vb::Val(Field(f, 6)));
    qlrlib::LoadUserDatumVars(7, vb::Val(Field(f, 7)));
    qlrlib::LoadUserDatumVars(8, vb::Val(Field(f, 3)));
    qlrlib::LoadUserDatumVars(9, vb::Val(Field(f, 4)));
    reader.fileDatum = std::int16_t(top + 1);
  } else {
    reader.fileDatum = datum >= 1 ? std::int16_t(datum) : std::int16_t(217);
  }

  const std::optional<QString> gridLine = nextLine();
  if (!gridLine) return refuse(10);
  {
    const QStringList f = gridLine->split(u',');
    if (vb::Val(Field(f, 2)) == 1) {
      reader.userGridOn = true;
      const double scale = vb::Val(Field(f, 6)), origin = vb::Val(Field(f, 3));
      // Parameters outside these ranges are passed over, and the user grid then keeps the values
      // it already has.
      if (scale >= 0.8 && scale <= 1.2 && origin >= -180 && origin <= 180) {
        reader.userGridParams = true;
        reader.gridOrigin = origin;
        reader.gridEasting = vb::Val(Field(f, 4));
        reader.gridNorthing = vb::Val(Field(f, 5));
        reader.gridScale = scale;
        // The library needs the file's grid now, since grid positions are converted while the
        // lines are read; the program's own settings follow only after Apply.
        loadUserGrid(origin, reader.gridEasting, reader.gridNorthing, scale);
      }
    }
  }
  Default_Text_Style(3, reader.styleTemplate);

  bool ok = true;
  for (; at < lines.size(); ++at) {
    const QString text = lines[at];
    progress.Advance(double(text.size()));
    if (text.isEmpty()) continue;
    const QStringList f = text.split(u',');
    if (f.size() > 20) {
      reader.problem = QStringLiteral("Line %1 has more than 20 fields.").arg(at + 1);
      ok = false;
      break;
    }
    if (!reader.line(f)) {
      ok = false;
      // The index counts from 0 and the message from 1. A refused file gets no line number,
      // because it is answered with message 10.
      if (!reader.refused) reader.problem = QStringLiteral("Line %1: ").arg(at + 1) + reader.problem;
      break;
    }
  }
  if (!ok) {
    // The settings still hold the user's grid at this point, so the library can be loaded from
    // them again.
    if (reader.userGridParams) loadUserGrid(UserGridOrigin, UserGridFalseEasting, UserGridFalseNorthing, UserGridScale);
    if (reader.refused) return refuse(10);
    Show_File_Error(reader.problem);
    return false;
  }

  // Must be taken before Apply adds the images of the file: the datum offer and the switch to the
  // image grid are made only when the document had none before.
  const std::int16_t imagesBefore = ImageCount;
  reader.stage.Apply(lastTrack);
  Progress::Report(99);
  bool gridChanged = false;
  // The three steps from here on may each set the display format, and the last one wins: the user
  // grid first, then the degree form of the images, then their grid.
  if (reader.userGridOn) {
    CoordinateFormat = kGridFormat;
    CurrentGrid = 1;
    qlrlib::LoadSystemVars(10, 1);
    if (reader.userGridParams) {
      UserGridOrigin = reader.gridOrigin;
      UserGridFalseEasting = reader.gridEasting;
      UserGridFalseNorthing = reader.gridNorthing;
      UserGridScale = reader.gridScale;
      UserGridOriginY = qlrlib::GetOriginY();
    }
    gridChanged = true;
  }
  if (!reader.formatAfter.isEmpty()) CoordinateFormat = reader.formatAfter;
  if (imagesBefore == 0 && ImageCount > 0) {
    offerImageDatum(reader.fileDatum, reader.imageGrid);
    if (reader.imageGrid >= 0) {
      CoordinateFormat = kGridFormat;
      CurrentGrid = reader.imageGrid;
      qlrlib::LoadSystemVars(10, reader.imageGrid);
      TrueGridOption = -1;
      gridChanged = true;
    }
  }
  if (ShowMapImages == 0 && ImageCount > 0)
    Main_Window().Enable_Image_Tools(true);
  // Called once, after the datum and both grids are settled, so that the window is told of the
  // final state only.
  if (gridChanged)
    Main_Window().Coordinate_Format_Changed();
  return true;
}
