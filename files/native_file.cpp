#include "files/native_file.h"

#include "core/data.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/undo.h"
#include "platform/app/desktop.h"
#include "platform/vb.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "core/extents.h"
#include "core/plane.h"
#include "files/file_hooks.h"
#include "formats/common/file_messages.h"
#include "files/native_format.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/app/file_identity.h"
#include "platform/atomic_file.h"
#include "platform/cores.h"
#include "core/variables.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <libdeflate.h>
#include <map>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kNoPosition = -9999.0;
// Threads that decode a large track-point block side by side.
constexpr unsigned kDecodeThreads = 8;

QByteArray ansiOf(const QString& s) { return ansi::fromUnicode(s); }
QString textOf(const QByteArray& b) { return ansi::toUnicode(b); }
// The same conversion for the many texts of a large file: the code page is Latin-1 but for
// the bytes 0x80..0x9F, so a text without them converts as Latin-1 does, in one step.
QString quickTextOf(std::string_view v) {
  const bool latin1 = std::none_of(v.begin(), v.end(), [](char ch) {
    const auto b = std::uint8_t(ch);
    return b >= 0x80 && b <= 0x9F;
  });
  return latin1 && !v.empty() ? QString::fromLatin1(v.data(), qsizetype(v.size())) : ansi::toUnicode(v);
}
QString quickTextOf(const QByteArray& b) { return quickTextOf(std::string_view(b.constData(), size_t(b.size()))); }
// vb::Trim(textOf(b)) without the second string: the blank is the only byte that reads as a
// blank, so the blanks at the ends go before the conversion.
QString trimmedTextOf(const QByteArray& b) {
  std::string_view v(b.constData(), size_t(b.size()));
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return quickTextOf(v);
}

std::int16_t roundEven(double v) { return std::int16_t(std::clamp(vb::RoundEven(v), -32768.0, 32767.0)); }

void progress(double percent) { Long_Operation().Progress(percent); }

bool hasPosition(double lat, double lon) { return lat != kNoPosition && lon != kNoPosition; }

// ------------------------------------------------------------------------------------------
// Writing

// Track owners of the file: the increments are one byte, so a run of more than 254 empty
// tracks cannot be stored; such headers are left out and the tracks after them renumbered.
struct TrackPlan {
  std::vector<std::int32_t> headers;           // live header numbers written, in order
  std::vector<std::uint8_t> pointIncrements;   // per track point
};

TrackPlan planTracks(std::int32_t trackPoints) {
  TrackPlan plan;
  plan.pointIncrements.reserve(size_t(std::max(trackPoints, 0)));
  std::int32_t previous = 0;
  for (std::int32_t i = 1; i <= trackPoints; ++i) {
    const std::int32_t owner = PointOwner[size_t(i)];
    std::int32_t step = owner - previous;
    if (step > 0) {
      // Headers of the tracks skipped over (no points), then the point's own.
      const std::int32_t firstSkipped = previous + 1;
      if (step > 255) step = 1;  // the empty tracks in between are dropped
      else
        for (std::int32_t t = firstSkipped; t < owner; ++t) plan.headers.push_back(t);
      plan.headers.push_back(owner);
    } else if (step < 0) {
      step = 0;  // owners never fall within the track points; keep the track going
    }
    plan.pointIncrements.push_back(std::uint8_t(step));
    if (owner > previous) previous = owner;
  }
  return plan;
}

bool failWrite(const QString& description) {
  Show_Save_Error(description);
  return false;
}

}  // namespace

bool Write_Native_File(const QString& path) {
  std::int32_t routePoints = 0;
  while (routePoints < PointCount && Is_Route_Owner(PointOwner[size_t(PointCount - routePoints)])) ++routePoints;
  const std::int32_t trackPoints = PointCount - routePoints;

  Clamp_Waypoint_Styles();
  const std::int32_t lastOwner = trackPoints > 0 ? PointOwner[size_t(trackPoints)] : 0;
  if (lastOwner < TrackCount) TrackCount = lastOwner;

  NativeDocument d;
  NativeHeader& h = d.header;
  h.wideMapLines = std::uint8_t(WideMapLines & 0xFF);
  h.gridFontSize = GridFontSize;
  h.zoomToShow = MapZoomToShow;
  h.zoomToHide = MapZoomToHide;
  h.darkBackground = DarkBackground;
  h.gridColor = GridColor;
  h.mapBackColor = MapBackColor;
  h.styleCount = WaypointStyleCount;
  double east = 0, west = 0, north = 0, south = 0;
  Get_Data_Extents(east, west, north, south);
  h.east = float(east);
  h.west = float(west);
  h.north = float(north);
  h.south = float(south);
  h.gridCoordinates = CoordinateFormat == "UTM";
  h.trueGrid = h.gridCoordinates && TrueGridOption != 0;
  h.labelColor = LabelColor;
  h.labelFontSize = std::int16_t(LabelFontSize);
  h.gridFont = ansiOf(GridFontName);
  h.labelFont = ansiOf(LabelFontName);
  h.mapName = ansiOf(VectorMapName);

  NativeDatumBlock& b = d.datum;
  b.grid = CurrentGrid;
  if (CurrentGrid == 1) {
    b.gridOrigin = UserGridOrigin;
    b.gridFalseEasting = UserGridFalseEasting;
    b.gridScale = UserGridScale;
    b.gridFalseNorthing = UserGridFalseNorthing;
  }
  b.datum = CurrentDatum;
  b.semiMajorAxis = SemiMajorAxis;
  b.inverseFlattening = InverseFlattening;
  b.dx = roundEven(UserDatumDx);
  b.dy = roundEven(UserDatumDy);
  b.dz = roundEven(UserDatumDz);

  const double total = double(ImageCount) + WaypointCount + PointCount;
  const double step = std::floor((double(WaypointCount) + PointCount) / 30.0);
  double mark = std::nearbyint(total / 30.0), done = 0;
  auto count = [&] {
    if (++done >= mark && total > 0) {
      progress(done / total * 100.0);
      mark = done + step;
    }
  };
  // The same as n counts one by one, in a few steps: the progress reports fall where they
  // would (all the figures are whole numbers).
  auto countMany = [&](double n) {
    const double end = done + n;
    while (total > 0 && std::max(mark, done + 1) <= end) {
      done = std::max(mark, done + 1);
      progress(done / total * 100.0);
      mark = done + step;
    }
    done = end;
  };

  for (int i = 1; i <= ImageCount; ++i) {
    NativeImage im;
    const QString& full = ImageFileName[size_t(i)];
    const qsizetype nul = full.indexOf(QChar(0));
    if (nul >= 0) {
      im.extra = ansiOf(full.mid(nul + 1));
      im.name = ansiOf(full.left(nul));
    }
    im.west = ImageWest[size_t(i)];
    im.north = ImageNorth[size_t(i)];
    im.width = ImageWidth[size_t(i)];
    im.height = ImageHeight[size_t(i)];
    QFile copy(Image_Working_Copy(i));
    if (!copy.open(QIODevice::ReadOnly))
      return failWrite(QObject::tr("The working copy of image %1 cannot be read: %2").arg(i).arg(copy.errorString()));
    im.bytes = copy.readAll();
    d.images.push_back(std::move(im));
    count();
  }

  d.waypoints.reserve(size_t(std::max(WaypointCount, 0)));
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    const size_t k = size_t(i);
    NativeWaypoint w;
    w.lat = WaypointLat[k];
    w.lon = WaypointLon[k];
    w.name = ansiOf(WaypointName[k].left(10));
    w.comment = ansiOf(WaypointComment[k]);
    w.symbol = WaypointIcon[k];
    const std::int16_t style = WaypointStyleIndex[k];
    w.styleShort = style < 255 ? std::uint8_t(std::max<std::int16_t>(style, 0)) : 255;
    w.styleLong = style < 255 ? 0 : style;
    w.time = WaypointTime[k];
    w.angle = WaypointTextAngle[k];
    w.altitude = WaypointAltitude[k];
    d.waypoints.push_back(std::move(w));
    if (WaypointName[k].size() > 10) d.longNames.push_back({0, ansiOf(WaypointName[k]), i});
    count();
  }
  if (WaypointCount > 0)
    for (std::int16_t s = 1; s <= WaypointStyleCount; ++s) d.styles.push_back(Style_Record(WaypointStyles[size_t(s)]));

  // The track points go from the arrays straight into the file's buffer.
  const TrackPlan plan = planTracks(trackPoints);
  NativeTrackColumns columns;
  if (trackPoints > 0) {
    columns = {PointLat.data() + 1, PointLon.data() + 1, PointTime.data() + 1, PointAltitude.data() + 1,
               plan.pointIncrements.data(), trackPoints};
  }
  countMany(std::max(trackPoints, 0));
  if (trackPoints > 0) {
    for (std::int32_t t : plan.headers) {
      if (t < 1 || t > TrackCount) {
        d.trackHeaders.push_back({});
        continue;
      }
      const size_t k = size_t(t);
      d.trackHeaders.push_back({ansiOf(vb::Trim(TrackName[k])), std::uint8_t(TrackStyle[k] & 0xFF), TrackColour[k], TrackDisplayLimit[k]});
    }
  }

  std::int32_t previousOwner = 0;
  d.routePoints.reserve(size_t(routePoints));
  for (std::int32_t j = 1; j <= routePoints; ++j) {
    const size_t k = size_t(trackPoints + j);
    const RouteStopInfo& stop = size_t(j) < RouteStops.size() ? RouteStops[size_t(j)] : RouteStopInfo{};
    NativeRoutePoint r;
    r.lat = PointLat[k];
    r.lon = PointLon[k];
    r.name = ansiOf(stop.Name.left(10));
    r.comment = ansiOf(stop.Comment);
    r.routeName = ansiOf(stop.RouteName);
    r.symbol = stop.Symbol;
    r.display = stop.Display >= 0 && stop.Display < 256 ? std::uint8_t(stop.Display) : 2;
    const std::int32_t owner = PointOwner[k];
    r.increment = j == 1 ? 1 : std::uint8_t((owner - previousOwner) & 0xFF);
    previousOwner = owner;
    r.time = PointTime[k];
    r.altitude = PointAltitude[k];
    d.routePoints.push_back(std::move(r));
    if (stop.Name.size() > 10) d.longNames.push_back({1, ansiOf(stop.Name), j});
    count();
  }
  progress(99);

  // Long names: the waypoints' first, then the route points'.
  std::stable_partition(d.longNames.begin(), d.longNames.end(), [](const NativeLongName& l) { return l.kind == 0; });

  // Encoded straight to the file through one small buffer: no copy of the whole file in memory.
  QString why;
  const auto produce = [&](QIODevice& out, QString* error) {
    if (Encode_Native_File(out, d, &columns)) return true;
    if (error) *error = out.errorString();
    return false;
  };
  if (!Write_File_Atomically(path, produce, &why)) return failWrite(why);
  return true;
}

// ------------------------------------------------------------------------------------------
// Reading

namespace {

struct ReadContext {
  NativeDocument doc;
  QString path;  // the file read, which names a map without a name
  bool newDocument = false;
  std::int16_t fileDatum = 217;     // the datum the file's positions are in
  std::int16_t displayDatum = 217;  // the datum the file's grid asks for
  bool takeDatum = false;           // the user chose to show the data in displayDatum
  std::int32_t waypointsBefore = 0;
  std::int32_t firstNewWaypoint = 0;
  // Track points already decoded into the slots after PointCount (counts not yet raised).
  std::int32_t decodedTrackPoints = 0;
  std::int32_t decodedLastTrack = 0;
  bool decodedConverted = false;
  std::int64_t decodedRepairs = 0;  // values of theirs that were not finite numbers
};

void convertPosition(const ReadContext& c, double& lat, double& lon, bool clamp) {
  if (!hasPosition(lat, lon)) return;  // "no position" stays what it is
  if (clamp) Clamp_Coordinates(lon, lat);
  if (c.fileDatum != CurrentDatum) qlrlib::ConvDatum(&lat, &lon, c.fileDatum, CurrentDatum);
}

void takeEllipsoidOfCurrentDatum() {
  CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
}

void makeCurrentDatum(std::int16_t datum) {
  if (datum > MaxDatumIndex) {
    qlrlib::LoadUserDatumVars(10, 0);
    CurrentDatum = MaxDatumIndex;
    qlrlib::LoadSystemVars(0, CurrentDatum);
    takeEllipsoidOfCurrentDatum();
    std::int16_t ellipsoid = 0;
    qlrlib::GetDatumParameters(1000, &ellipsoid, &UserDatumDx, &UserDatumDy, &UserDatumDz);
    UserDatumSemiMajorAxis = SemiMajorAxis;
    UserDatumInverseFlattening = InverseFlattening;
  } else {
    CurrentDatum = datum;
    qlrlib::LoadSystemVars(0, CurrentDatum);
    takeEllipsoidOfCurrentDatum();
  }
}

void takeMapAttributes(const NativeHeader& h, const QString& path) {
  QString name = textOf(h.mapName);
  if (name.isEmpty()) {
    const QString file = QFileInfo(path).fileName().left(40);
    if (file.compare("tmp_qlr.qlr", Qt::CaseInsensitive) == 0) name = UIText.size() > 345 ? UIText[345] : QString();
    else name = Proper_Case_Name(file.left(std::max<qsizetype>(0, file.size() - 4)));
  }
  VectorMapName = name;
  if (!MapLockParameters) {
    MapZoomToShow = std::min<std::uint8_t>(h.zoomToShow, 12);
    MapZoomToHide = std::min<std::uint8_t>(h.zoomToHide, 12);
  }
}

void takeDisplaySettings(const NativeHeader& h) {
  GridFontName = Get_Screen_Font(textOf(h.gridFont));
  MapBackColor = h.mapBackColor;
  Main_Window().Set_Back_Colour(MapBackColor);
  GridColor = h.gridColor;
  GridFontSize = h.gridFontSize;
  DarkBackground = h.darkBackground;
  qlrlib::LoadSystemVars(7, DarkBackground);
  WideMapLines = h.wideMapLines != 0 ? -1 : 0;
  if (CoordinateFormat == "UTM" && h.trueGrid) TrueGridOption = -1;
  Main_Window().Coordinate_Format_Changed();
}

void ensureRouteStops(std::int32_t k) {
  if (RouteStops.size() <= size_t(k)) RouteStops.resize(size_t(k) + 31);
}
void addWaypointStyles(ReadContext& c, const std::vector<WaypointStyleRecord>& records) {
  std::vector<std::int16_t> map(records.size() + 1, 0);
  if (c.newDocument) WaypointStyleCount = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    WaypointStyle style;
    WaypointStyleRecord r = records[i];
    Copy_Text_Style(style, r);
    map[i + 1] = Add_Text_Style(style, c.newDocument);
  }
  if (c.newDocument) return;
  for (std::int32_t w = c.firstNewWaypoint; w <= WaypointCount; ++w) {
    std::int16_t& idx = WaypointStyleIndex[size_t(w)];
    if (idx >= 1 && size_t(idx) < map.size() && map[size_t(idx)] > 0) idx = map[size_t(idx)];
  }
}

void addImageRecords(const NativeDocument& d, bool withExtra) {
  Grow_Image_Arrays_To(ImageCount + std::int32_t(d.images.size()));
  for (size_t i = 0; i < d.images.size(); ++i) {
    const NativeImage& im = d.images[i];
    const size_t k = size_t(ImageCount) + i + 1;
    // The file name part becomes a working name only; never a path of its own.
    QString extra = textOf(im.extra);
    extra = QFileInfo(QString(extra).replace('\\', '/')).fileName();
    ImageFileName[k] = withExtra ? textOf(im.name) + QChar(0) + extra : textOf(im.name);
    ImageWest[k] = im.west;
    ImageNorth[k] = im.north;
    ImageWidth[k] = im.width;
    ImageHeight[k] = im.height;
  }
}

bool addImageBytes(const NativeDocument& d) {
  for (const NativeImage& im : d.images) {
    Grow_Image_Arrays_To(ImageCount + 1);
    ++ImageCount;
    QString why;
    if (!Write_File_Atomically(Image_Working_Copy(ImageCount), im.bytes, &why, OldFile::Drop)) {
      --ImageCount;
      Show_File_Error(why);
      return false;
    }
    // A block no decoder knows stays an image of the document, without a picture, so that
    // saving again keeps it.
    ImagePicture[size_t(ImageCount)] = Load_Picture_Bytes(im.bytes);
  }
  if (ImageCount > 0 && !ShowMapImages) Main_Window().Enable_Image_Tools(true);
  return true;
}

std::int32_t trackPointCount(const NativeDocument& d) {
  return d.deferredTrackPoints > 0 ? d.deferredTrackPoints : std::int32_t(d.trackPoints.size());
}

// The track points the decode pass put after PointCount become data.
void commitTrackPoints(ReadContext& c, std::int32_t& lastTrack) {
  const std::int32_t n = c.decodedTrackPoints;
  if (!c.decodedConverted)
    for (std::int32_t i = 1; i <= n; ++i) convertPosition(c, PointLat[size_t(PointCount + i)], PointLon[size_t(PointCount + i)], true);
  PointCount += n;
  lastTrack = c.decodedLastTrack;
  PointOwner[size_t(PointCount) + 1] = 0;
}

void addTrackPoints(ReadContext& c, std::int32_t& lastTrack, bool clamp) {
  const std::int32_t n = std::int32_t(c.doc.trackPoints.size());
  Grow_Data_Arrays_To(WaypointCount, PointCount + n);
  for (std::int32_t i = 0; i < n; ++i) {
    const NativeTrackPoint& p = c.doc.trackPoints[size_t(i)];
    ++PointCount;
    const size_t k = size_t(PointCount);
    double lat = p.lat, lon = p.lon;
    convertPosition(c, lat, lon, clamp);
    PointLat[k] = lat;
    PointLon[k] = lon;
    PointTime[k] = p.time;
    if (p.increment != 0) lastTrack += p.increment;
    if (lastTrack == 0) lastTrack = 1;
    PointOwner[k] = lastTrack;
    PointAltitude[k] = p.altitude;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
}

// Whether the owners the track points would get stay track numbers (a file's increments can
// add up past them; no file written holds such points).
bool trackOwnersFit(const std::vector<NativeTrackPoint>& points, std::int32_t lastTrack) {
  std::int64_t owner = lastTrack;
  for (const NativeTrackPoint& p : points) {
    owner += p.increment;
    if (owner == 0) owner = 1;
  }
  return owner <= RouteOwnerBase;
}

// The stored headers fill the file's tracks in order; tracks without a stored header get a
// default one, headers beyond the tracks are dropped.
void addTrackHeaders(const std::vector<NativeTrackHeader>& headers, std::int32_t lastTrack, bool legacy) {
  size_t next = 0;
  while (TrackCount < lastTrack) {
    std::int32_t position = 0;
    Add_Track_Header(position);
    if (next >= headers.size()) continue;
    const NativeTrackHeader& t = headers[next++];
    const size_t k = size_t(TrackCount);
    TrackName[k] = textOf(t.name);
    TrackColour[k] = t.colour;
    if (legacy) {
      TrackStyle[k] = t.style;
      TrackDisplayLimit[k] = 0;
    } else {
      TrackStyle[k] = t.style >= 1 && t.style <= 32 ? t.style : 1;
      TrackDisplayLimit[k] = t.limit >= 0 && t.limit <= 5000 ? t.limit : 0;
    }
  }
}

void showFailure(NativeParse result) {
  if (result == NativeParse::BadSignature) Show_Message(81, QString());
  else if (result == NativeParse::NewerVersion) Show_Message(11, QString());
  else Show_Message(10, QString());
}

// The file's datum, and the question whether to show the data in it; nothing of the
// document changes here (only the library's temporary datum is loaded).
void prepareDatum(ReadContext& c) {
  const NativeHeader& h = c.doc.header;
  // Datum of the positions: the block's, or the temporary datum built from its values.
  const NativeDatumBlock& b = c.doc.datum;
  if (b.datum >= 0 && b.datum < MaxDatumIndex) {
    c.fileDatum = b.datum;
  } else {
    qlrlib::LoadUserDatumVars(5, b.dx);
    qlrlib::LoadUserDatumVars(6, b.dy);
    qlrlib::LoadUserDatumVars(7, b.dz);
    qlrlib::LoadUserDatumVars(8, b.semiMajorAxis);
    qlrlib::LoadUserDatumVars(9, b.inverseFlattening);
    c.fileDatum = std::int16_t(MaxDatumIndex + 1);
  }
  // The datum the file's grid asks for is what to show the data in; the positions stay in
  // the datum they were written in.
  c.displayDatum = c.fileDatum;
  if (const std::int16_t g = qlrlib::DatumForGrid(b.grid, c.fileDatum); g > 0) c.displayDatum = g;

  c.takeDatum = !BatchConversionMode && c.newDocument && c.displayDatum != CurrentDatum && h.imageCount > 0 &&
                Show_Message(29, QString()) == 6;
}

// Runs job(i) for i in [0, count), each on a thread of its own but the first, which runs here;
// when no thread is to be had, this one takes the job.
template <class Job>
void sideBySide(int count, Job job) {
  std::vector<std::thread> workers;
  for (int i = 1; i < count; ++i) {
    try {
      workers.emplace_back(job, i);
    } catch (const std::system_error&) {
      job(i);
    }
  }
  if (count > 0) job(0);
  for (std::thread& w : workers) w.join();
}

void readVersion211(ReadContext& c, std::int32_t& lastTrack) {
  const NativeDocument& d = c.doc;
  const NativeHeader& h = d.header;
  const NativeDatumBlock& b = d.datum;
  if (c.takeDatum) makeCurrentDatum(c.displayDatum);

  if (b.grid >= 0 && b.grid <= MaxGridIndex && h.gridCoordinates && c.newDocument) {
    if (b.grid == 1 || h.imageCount > 0) {
      CoordinateFormat = "UTM";
      CurrentGrid = b.grid;
      qlrlib::LoadSystemVars(10, CurrentGrid);
    }
    const bool differs = b.gridOrigin != UserGridOrigin || b.gridFalseEasting != UserGridFalseEasting ||
                         b.gridFalseNorthing != UserGridFalseNorthing || b.gridScale != UserGridScale;
    if (b.grid == 1 && differs && b.gridScale >= 0.8 && b.gridScale <= 1.2 && b.gridOrigin >= -180 &&
        b.gridOrigin <= 180) {
      UserGridOrigin = b.gridOrigin;
      UserGridFalseEasting = b.gridFalseEasting;
      UserGridFalseNorthing = b.gridFalseNorthing;
      UserGridScale = b.gridScale;
      qlrlib::LoadUserGridVars(0, UserGridOrigin);
      qlrlib::LoadUserGridVars(2, UserGridFalseEasting);
      qlrlib::LoadUserGridVars(3, UserGridFalseNorthing);
      qlrlib::LoadUserGridVars(4, UserGridScale);
      UserGridOriginY = qlrlib::GetOriginY();
    }
  }

  addImageRecords(d, true);

  if (!d.waypoints.empty()) {
    Grow_Data_Arrays_To(WaypointCount + std::int32_t(d.waypoints.size()), PointCount);
    if (!c.newDocument && WaypointCount == 0) c.newDocument = true;
    c.firstNewWaypoint = WaypointCount + 1;
    // The texts, which take most of the time, side by side in slices (the positions stay on
    // this thread: a datum shift keeps state of its own).
    const size_t first = size_t(WaypointCount) + 1, n = d.waypoints.size();
    const std::int64_t slice = std::max<std::int32_t>(1, File_Hooks().nativeTextSlice);
    const int parts = int(std::clamp<std::int64_t>(std::int64_t(n) / slice, 1, std::min(kDecodeThreads, unsigned(Usable_Cores()))));
    sideBySide(parts, [&](int i) {
      for (size_t j = n * size_t(i) / size_t(parts); j < n * size_t(i + 1) / size_t(parts); ++j) {
        WaypointName[first + j] = trimmedTextOf(d.waypoints[j].name);
        WaypointComment[first + j] = quickTextOf(d.waypoints[j].comment);
      }
    });
    for (const NativeWaypoint& w : d.waypoints) {
      ++WaypointCount;
      const size_t k = size_t(WaypointCount);
      double lat = w.lat, lon = w.lon;
      convertPosition(c, lat, lon, true);
      WaypointLat[k] = lat;
      WaypointLon[k] = lon;
      WaypointTime[k] = w.time;
      WaypointTextAngle[k] = w.angle >= -1800 && w.angle <= 1800 ? w.angle : 0;
      WaypointAltitude[k] = std::fabs(w.altitude) > 50000 ? 0.0f : w.altitude;
      WaypointIcon[k] = w.symbol >= 1 && w.symbol <= 273 ? w.symbol : 48;
      std::int32_t style = w.styleShort;
      if (style == 255) style = w.styleLong;
      else if (style > h.styleCount) style = 3;
      WaypointStyleIndex[k] = std::int16_t(style);
    }
    addWaypointStyles(c, d.styles);
  }

  if (trackPointCount(d) > 0) {
    if (d.deferredTrackPoints > 0) commitTrackPoints(c, lastTrack);
    else addTrackPoints(c, lastTrack, true);
    addTrackHeaders(d.trackHeaders, lastTrack, false);
  }

  // Route points, dropping routes of one point; keptAt maps a file route point to its
  // record number, 0 when dropped.
  std::vector<std::int32_t> keptAt(d.routePoints.size() + 1, 0);
  if (!d.routePoints.empty()) {
    Grow_Data_Arrays_To(WaypointCount, PointCount + std::int32_t(d.routePoints.size()));
    std::int32_t r = RouteOwnerBase, k = 0;
    std::vector<size_t> fileIndexOfRecord(1, 0);
    for (size_t f = 0; f < d.routePoints.size(); ++f) {
      const NativeRoutePoint& rp = d.routePoints[f];
      ++PointCount;
      const size_t n = size_t(PointCount);
      double lat = rp.lat, lon = rp.lon;
      convertPosition(c, lat, lon, true);
      PointLat[n] = lat;
      PointLon[n] = lon;
      r += rp.increment;
      ++k;
      ensureRouteStops(k);
      if (r == RouteOwnerBase) r = RouteOwnerBase + 1;
      PointOwner[n] = r;
      RouteStopInfo& stop = RouteStops[size_t(k)];
      stop.RouteName = trimmedTextOf(rp.routeName);
      stop.Name = textOf(rp.name);
      stop.Comment = textOf(rp.comment);
      stop.Symbol = rp.symbol;
      stop.Display = rp.display;
      PointTime[n] = rp.time;
      PointAltitude[n] = rp.altitude;
      fileIndexOfRecord.resize(size_t(k) + 1);
      fileIndexOfRecord[size_t(k)] = f + 1;
      keptAt[f + 1] = k;
      if (PointCount > 1) {
        const std::int32_t own = PointOwner[n], prev = PointOwner[n - 1];
        const std::int32_t prev2 = n >= 3 ? PointOwner[n - 2] : 0;
        if (own > prev && own - prev2 > 1 && (n == 2 || Is_Route_Owner(prev2)) && Is_Route_Owner(prev)) {
          // Point n - 1 was the only point of its route.
          PointLat[n - 1] = PointLat[n];
          PointLon[n - 1] = PointLon[n];
          PointAltitude[n - 1] = PointAltitude[n];
          PointTime[n - 1] = PointTime[n];
          PointOwner[n - 1] = own - 1;
          keptAt[fileIndexOfRecord[size_t(k - 1)]] = 0;
          RouteStops[size_t(k - 1)] = RouteStops[size_t(k)];
          keptAt[f + 1] = k - 1;
          fileIndexOfRecord[size_t(k - 1)] = f + 1;
          PointOwner[n] = 0;
          --PointCount;
          --r;
          --k;
        }
      }
    }
    PointOwner[size_t(PointCount) + 1] = 0;
  }

  for (const NativeLongName& l : d.longNames) {
    const QString name = textOf(l.name).left(255);
    if (l.kind == 0) {
      const std::int64_t w = std::int64_t(c.waypointsBefore) + l.index;
      if (l.index >= 1 && w <= WaypointCount) WaypointName[size_t(w)] = name;
    } else if (l.index >= 1 && size_t(l.index) < keptAt.size() && keptAt[size_t(l.index)] > 0) {
      RouteStops[size_t(keptAt[size_t(l.index)])].Name = name;
    }
  }

  addImageBytes(d);
}

// Versions 210 and earlier.
void readLegacy(ReadContext& c, std::int32_t& lastTrack) {
  const NativeDocument& d = c.doc;
  const NativeHeader& h = d.header;
  const std::int16_t v = h.version;
  if (v == 210) addImageRecords(d, false);

  c.fileDatum = h.legacyDatum;
  if (c.fileDatum != CurrentDatum && c.newDocument && h.imageCount > 0 && Show_Message(29, QString()) == 6)
    makeCurrentDatum(c.fileDatum);

  if (!d.waypoints.empty()) {
    Grow_Data_Arrays_To(WaypointCount + std::int32_t(d.waypoints.size()), PointCount);
    for (const NativeWaypoint& w : d.waypoints) {
      ++WaypointCount;
      const size_t k = size_t(WaypointCount);
      double lat = w.lat, lon = w.lon;
      convertPosition(c, lat, lon, false);
      WaypointLat[k] = lat;
      WaypointLon[k] = lon;
      QString field = textOf(w.name);
      const int seventh = w.name.size() >= 7 ? std::uint8_t(w.name[6]) : 32;
      QString name = vb::Trim(field.left(6));
      std::int16_t style = 3;
      if (seventh <= 3) {
        style = std::int16_t(seventh + 1);
      } else if (!name.isEmpty()) {
        style = std::int16_t(name.back().unicode() + 1);
        name.chop(1);
      } else {
        name = "w " + QString::number(WaypointCount);
      }
      // A style code beyond the four styles of these versions means the default style.
      if (style < 1 || style > 4) style = 3;
      WaypointName[k] = name;
      WaypointComment[k] = textOf(w.comment);
      WaypointTime[k] = w.time;
      WaypointTextAngle[k] = 0;
      WaypointAltitude[k] = 0;
      WaypointIcon[k] = w.symbol >= 1 && w.symbol <= 273 ? w.symbol : 48;
      WaypointStyleIndex[k] = style;
    }
  }

  if (!d.trackPoints.empty()) {
    const std::int32_t firstTrack = lastTrack;
    addTrackPoints(c, lastTrack, false);
    if (v < 210) {
      for (std::int32_t t = std::max(firstTrack, TrackCount); t < lastTrack; ++t) {
        std::int32_t position = 0;
        Add_Track_Header(position);
      }
    } else {
      addTrackHeaders(d.trackHeaders, lastTrack, true);
    }
  }

  if (!d.routePoints.empty()) {
    Grow_Data_Arrays_To(WaypointCount, PointCount + std::int32_t(d.routePoints.size()));
    std::int32_t r = RouteOwnerBase, k = 0;
    for (size_t f = 0; f < d.routePoints.size(); ++f) {
      const NativeRoutePoint& rp = d.routePoints[f];
      ++PointCount;
      const size_t n = size_t(PointCount);
      double lat = rp.lat, lon = rp.lon;
      convertPosition(c, lat, lon, false);
      PointLat[n] = lat;
      PointLon[n] = lon;
      PointTime[n] = 0;
      PointAltitude[n] = 0;
      r += rp.increment;
      // A first increment of 0 would leave owner 2500000, which is no route: as in the
      // current version, it is route 1.
      if (r == RouteOwnerBase) r = RouteOwnerBase + 1;
      PointOwner[n] = r;
      ++k;
      ensureRouteStops(k);
      RouteStopInfo& stop = RouteStops[size_t(k)];
      const QString field = textOf(rp.name);
      stop.Name = field.left(6);
      qsizetype p = field.indexOf(QChar(0), 6);
      p = p < 0 ? 0 : p + 1;  // 1-based position of the NUL, 1 when there is none
      const QString cText = field.left(std::max<qsizetype>(0, p - 1));
      if (cText.size() > 6) {
        stop.Comment = vb::Trim(cText.mid(6));
        stop.RouteName = vb::Trim(field.mid(p));
      } else {
        stop.RouteName = QString("Route %1").arg(r - RouteOwnerBase, 2, 10, QChar('0'));
        stop.Comment = QString("WAY%1").arg(qulonglong(f + 1), 3, 10, QChar('0'));
      }
      // The Long read as hexadecimal digits (six at least): the symbol is its last four,
      // the display its first two, wherever those fall in a longer number.
      const std::uint32_t code = std::uint32_t(rp.legacyCode);
      const int digits = std::max(6, int(QString::number(code, 16).size()));
      stop.Symbol = std::int16_t(code & 0xFFFF);
      stop.Display = std::int16_t((code >> (4 * (digits - 2))) & 0xFF);
    }
    PointOwner[size_t(PointCount) + 1] = 0;
  }

  if (c.newDocument) {
    const QString face = Get_Screen_Font(textOf(h.labelFont));
    const double dpi = Current_Desktop().Screen_Dpi_Y();
    Ensure_Size_Styles();
    for (std::int16_t n = 1; n <= 4 && n <= WaypointStyleCount; ++n) {
      WaypointStyle& s = WaypointStyles[size_t(n)];
      s.DisplayMode = std::int16_t(n - 1);
      s.TextColour = h.styleCount;  // the label colour in these versions
      s.FontHeight = std::int32_t(std::nearbyint(-(double(h.legacyLabelSize()) * dpi) / 72.0));
      if (s.FontHeight >= 0 || s.FontHeight < -150) s.FontHeight = -12;
      s.FontWeight = h.gridCoordinates ? 700 : 400;
      s.Italic = h.trueGrid ? 1 : 0;
      s.Underline = 0;
      s.StrikeOut = 0;
      Set_Face_Name(s, face);
    }
  }

  if (h.imagesPresent && v >= 108) {
    if (v <= 204) {
      if (!d.images.empty()) {
        addImageRecords(d, false);
        ImageFileName[size_t(ImageCount) + 1] = QString(QChar(0)) + "Unamed";
      }
    } else if (v <= 209) {
      addImageRecords(d, false);
    }
    addImageBytes(d);
  }
}

// Slots past the count as growth leaves them.
void emptyPointSlots(size_t first, std::int32_t count) {
  for (size_t k = first; k < first + size_t(std::max(count, 0)); ++k) {
    PointLat[k] = PointLon[k] = 0;
    PointTime[k] = PointOwner[k] = 0;
    PointAltitude[k] = 0;
  }
}

// The decode pass: the track-point records go straight into the slots after PointCount (the
// counts stay as they are). A large block is split into slices that threads decode side by
// side; their owners are counted from 0 and moved onto the running track number afterwards.
struct TrackSlice {
  std::int32_t begin = 0, end = 0;  // records of the block
  std::int64_t increments = 0;      // the sum of their owner increments
  std::int32_t kept = 0;            // points written, from the slot of `begin` on
  std::int64_t repairs = 0;         // values that were not finite numbers
  bool ok = false;
};

struct PointDecoder {
  size_t first = 0;  // the slot of the block's first record
  bool convert = false, shift = false;
  std::int16_t fileDatum = 217;

  // `count` records from `record` on into the slots of the block's points from `at` on
  // (which moves on past those written). A point without a finite position is left out; its
  // increment stays in the running owner, so a track it started still starts.
  void decode(const char* record, qsizetype count, std::int32_t& at, std::int64_t& owner,
              std::int64_t& repairs) const {
    double* lat = PointLat.data() + first;
    double* lon = PointLon.data() + first;
    std::int32_t* time = PointTime.data() + first;
    std::int32_t* own = PointOwner.data() + first;
    float* altitude = PointAltitude.data() + first;
    for (qsizetype i = 0; i < count; ++i, record += NativeTrackPointSize) {
      NativeTrackPoint p = Native_Track_Point(record);
      owner += p.increment;
      if (!Repair_Native_Point(p.lat, p.lon, p.altitude, repairs)) continue;
      double y = p.lat, x = p.lon;
      if (convert && hasPosition(y, x)) {
        Clamp_Coordinates(x, y);
        if (shift) qlrlib::ConvDatum(&y, &x, fileDatum, CurrentDatum);
      }
      const size_t k = size_t(at++);
      lat[k] = y;
      lon[k] = x;
      time[k] = p.time;
      own[k] = std::int32_t(std::min<std::int64_t>(owner, RouteOwnerBase + 1));
      altitude[k] = p.altitude;
    }
  }
};

// The slices of a block of n records: one per thread where the datum library need not be
// called (it keeps state of its own, so a shift between datums runs on this thread only).
std::vector<TrackSlice> slicesFor(std::int32_t n, const PointDecoder& decoder) {
  const unsigned cores = unsigned(Usable_Cores());
  const std::int64_t slicePoints = std::max<std::int32_t>(1, File_Hooks().nativeSlicePoints);
  const int parts = decoder.shift && decoder.convert
                        ? 1
                        : int(std::clamp<std::int64_t>(n / slicePoints, 1, std::min(kDecodeThreads, cores)));
  std::vector<TrackSlice> slices(static_cast<size_t>(parts));
  for (int i = 0; i < parts; ++i) {
    slices[size_t(i)].begin = std::int32_t(std::int64_t(n) * i / parts);
    slices[size_t(i)].end = std::int32_t(std::int64_t(n) * (i + 1) / parts);
  }
  return slices;
}

PointDecoder decoderFor(ReadContext& c) {
  // Converted here unless the datum changes first (then once it has, at the commit).
  c.decodedConverted = !c.takeDatum;
  PointDecoder d;
  d.first = size_t(PointCount) + 1;
  d.convert = c.decodedConverted;
  d.shift = c.fileDatum != CurrentDatum;
  d.fileDatum = c.fileDatum;
  return d;
}

// Slices that left points out hold their points first, then a gap: the points move down to
// follow each other, each slice then covering its own. The number of points.
std::int32_t closeGaps(const PointDecoder& decoder, std::vector<TrackSlice>& slices) {
  std::int32_t at = 0;
  for (TrackSlice& s : slices) {
    if (s.begin != at) {
      const size_t from = decoder.first + size_t(s.begin), to = decoder.first + size_t(at), n = size_t(s.kept);
      std::copy_n(PointLat.begin() + from, n, PointLat.begin() + to);
      std::copy_n(PointLon.begin() + from, n, PointLon.begin() + to);
      std::copy_n(PointTime.begin() + from, n, PointTime.begin() + to);
      std::copy_n(PointOwner.begin() + from, n, PointOwner.begin() + to);
      std::copy_n(PointAltitude.begin() + from, n, PointAltitude.begin() + to);
    }
    s.begin = at;
    s.end = at + s.kept;
    at = s.end;
  }
  return at;
}

// Track numbers: the running number plus each point's increments (a block that starts at 0
// with an increment of 0 starts at track 1), each slice moved on side by side. False when
// owners would pass the track numbers into the routes: no file written holds them.
bool numberTracks(ReadContext& c, const PointDecoder& decoder, std::vector<TrackSlice>& slices, std::int32_t lastTrack) {
  const std::int32_t records = c.doc.deferredTrackPoints;
  for (const TrackSlice& s : slices) c.decodedRepairs += s.repairs;
  const std::int32_t n = closeGaps(decoder, slices);
  emptyPointSlots(decoder.first + size_t(n), records - n);
  std::int64_t base = lastTrack, before = 0;
  for (const TrackSlice& s : slices) {
    if (s.kept == 0) {
      before += s.increments;
      continue;
    }
    if (base == 0 && before + PointOwner[decoder.first + size_t(s.begin)] == 0) base = 1;
    break;
  }
  std::vector<std::int64_t> bases(slices.size());
  for (size_t i = 0; i < slices.size(); ++i) {
    if (base + slices[i].increments > RouteOwnerBase) return false;
    bases[i] = base;
    base += slices[i].increments;
  }
  sideBySide(int(slices.size()), [&](int i) {
    const std::int32_t by = std::int32_t(bases[size_t(i)]);
    if (by == 0) return;
    std::int32_t* own = PointOwner.data() + decoder.first;
    for (std::int32_t k = slices[size_t(i)].begin; k < slices[size_t(i)].end; ++k) own[k] += by;
  });
  c.decodedTrackPoints = n;
  // The last track read is that of the last point (points left out at the end start none).
  c.decodedLastTrack = n > 0 ? PointOwner[decoder.first + size_t(n) - 1] : lastTrack;
  return true;
}

// From the open file: each slice reads its records again through a buffer of its own; the
// bytes of the sampled ranges go where the check pass's CRC met them.
void decodeFileSlice(int fd, const ReadContext& c, const PointDecoder& decoder, qsizetype perChunk,
                     const std::vector<NativeByteRange>& samples, const std::vector<qint64>& sampleAt, char* sampled,
                     TrackSlice& slice) {
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(perChunk * NativeTrackPointSize)]);
  if (!buffer) return;
  std::int64_t owner = 0;
  std::int32_t at = slice.begin;
  for (std::int32_t done = slice.begin; done < slice.end;) {
    const qsizetype records = std::min<qsizetype>(perChunk, slice.end - done);
    const qsizetype want = records * NativeTrackPointSize;
    const qint64 from = qint64(done) * NativeTrackPointSize, to = from + want;
    for (qsizetype got = 0; got < want;) {
      const ssize_t r = ::pread(fd, buffer.get() + got, size_t(want - got), off_t(c.doc.trackPointOffset + from + got));
      if (r <= 0) return;  // shorter than it was, or a read error
      got += qsizetype(r);
    }
    auto s = std::lower_bound(samples.begin(), samples.end(), from,
                              [](const NativeByteRange& r, qint64 at) { return r.end <= at; });
    for (; s != samples.end() && s->begin < to; ++s) {
      const qint64 b = std::max(s->begin, from), e = std::min(s->end, to);
      std::memcpy(sampled + sampleAt[size_t(s - samples.begin())] + (b - s->begin), buffer.get() + (b - from),
                  size_t(e - b));
    }
    decoder.decode(buffer.get(), records, at, owner, slice.repairs);
    done += std::int32_t(records);
  }
  slice.increments = owner;
  slice.kept = at - slice.begin;
  slice.ok = true;
}

// False when the file no longer holds what the check pass saw or the track numbers would
// pass into the routes; the slots are then emptied again.
bool decodeTrackPoints(QFile& file, ReadContext& c, std::int32_t lastTrack) {
  const NativeDocument& d = c.doc;
  const std::int32_t n = d.deferredTrackPoints;
  const PointDecoder decoder = decoderFor(c);
  const qsizetype perChunk = std::max<qsizetype>(1, File_Hooks().nativeReadBuffer / NativeTrackPointSize);

  const std::vector<NativeByteRange> samples = Native_Track_Samples(qint64(n) * NativeTrackPointSize);
  std::vector<qint64> sampleAt(samples.size() + 1, 0);
  for (size_t i = 0; i < samples.size(); ++i) sampleAt[i + 1] = sampleAt[i] + (samples[i].end - samples[i].begin);
  std::vector<char> sampled(size_t(sampleAt.back()));

  std::vector<TrackSlice> slices = slicesFor(n, decoder);
  const int fd = file.handle();
  sideBySide(int(slices.size()), [&](int i) {
    decodeFileSlice(fd, c, decoder, perChunk, samples, sampleAt, sampled.data(), slices[size_t(i)]);
  });
  const bool ok = std::all_of(slices.begin(), slices.end(), [](const TrackSlice& s) { return s.ok; }) &&
                  libdeflate_crc32(0, sampled.data(), sampled.size()) == d.trackPointCrc &&
                  numberTracks(c, decoder, slices, lastTrack);
  if (!ok) emptyPointSlots(decoder.first, n);
  return ok;
}

// From the bytes in memory, which the check pass has seen whole: false when the track numbers
// would pass into the routes.
bool decodeTrackPoints(const QByteArray& bytes, ReadContext& c, std::int32_t lastTrack) {
  const std::int32_t n = c.doc.deferredTrackPoints;
  const PointDecoder decoder = decoderFor(c);
  std::vector<TrackSlice> slices = slicesFor(n, decoder);
  const char* block = bytes.constData() + c.doc.trackPointOffset;
  sideBySide(int(slices.size()), [&](int i) {
    TrackSlice& s = slices[size_t(i)];
    std::int64_t owner = 0;
    std::int32_t at = s.begin;
    decoder.decode(block + qsizetype(s.begin) * NativeTrackPointSize, s.end - s.begin, at, owner, s.repairs);
    s.increments = owner;
    s.kept = at - s.begin;
    s.ok = true;
  });
  const bool ok = std::all_of(slices.begin(), slices.end(), [](const TrackSlice& s) { return s.ok; }) &&
                  numberTracks(c, decoder, slices, lastTrack);
  if (!ok) emptyPointSlots(decoder.first, n);
  return ok;
}

// After the check pass: the file's datum, the decode pass of its deferred track points
// (`decode`, false when they are damaged), then everything into the data.
template <class Decode>
bool takeDocument(ReadContext& c, NativeParse parsed, std::int32_t& lastTrack, Decode decode) {
  if (parsed != NativeParse::Ok) {
    progress(100);
    showFailure(parsed);
    return false;
  }
  if (!trackOwnersFit(c.doc.trackPoints, lastTrack)) {
    progress(100);
    showFailure(NativeParse::Damaged);
    return false;
  }
  if (c.doc.header.version == NativeFileVersion) {
    prepareDatum(c);
    if (c.doc.deferredTrackPoints > 0 && !decode()) {
      progress(100);
      showFailure(NativeParse::Damaged);
      return false;
    }
  }

  // Only the current version holds the map attributes; in older ones those header bytes
  // hold other values (the label size, for one).
  if (c.doc.header.version == NativeFileVersion) {
    if (c.newDocument || BatchConversionMode) takeMapAttributes(c.doc.header, c.path);
    readVersion211(c, lastTrack);
  } else {
    readLegacy(c, lastTrack);
  }

  progress(100);
  if (c.newDocument) takeDisplaySettings(c.doc.header);
  for (std::int32_t t = 1; t <= TrackCount; ++t)
    if (TrackStyle[size_t(t)] > 32) TrackStyle[size_t(t)] = 1;
  if (const std::int64_t repaired = c.doc.repairedValues + c.decodedRepairs; repaired > 0)
    Show_Message(OwnMessage::ValuesRepaired, QString::number(repaired));
  return true;
}

// The point arrays' room for a file's track points, made on a thread of its own while the
// check pass runs (the growth writes every new slot, a large part of a big read). Only for a
// header of this version that the header parse takes, with a count the file's size can hold;
// a file refused gets the arrays' sizes back, so the store stays as it was.
class EarlyGrowth {
 public:
  // head: the file's first bytes; a header longer than them makes no room ahead.
  EarlyGrowth(const QByteArray& head, qint64 fileSize) {
    NativeHeader header;
    if (Parse_Native_Header(head, header) != NativeParse::Ok || header.version != NativeFileVersion) return;
    const std::int32_t points = header.trackPointCount;
    if (points <= 0 || qint64(points) > fileSize / NativeTrackPointSize) return;
    const std::int64_t total = std::int64_t(PointCount) + points;
    if (total > std::numeric_limits<std::int32_t>::max() - 64) return;
    try {
      thread_ = std::thread([this, total] {
        try {
          Make_Point_Room(std::int32_t(total), sizes_);
        } catch (...) {
          failed_ = true;  // the grower tries again and fails as it would have
        }
      });
    } catch (const std::system_error&) {
    }
  }
  ~EarlyGrowth() { finish(false); }
  EarlyGrowth(const EarlyGrowth&) = delete;
  EarlyGrowth& operator=(const EarlyGrowth&) = delete;
  // Waits for the room; `keep` false (the file refused) gives the sizes back.
  void finish(bool keep) {
    if (!thread_.joinable()) return;
    thread_.join();
    if (!keep || failed_) Drop_Point_Room(sizes_);
  }

 private:
  std::thread thread_;
  PointRoomSizes sizes_;
  bool failed_ = false;
};

}  // namespace

bool Read_Native_File(const QString& path, std::int32_t& lastTrack, bool newDocument, const std::function<void()>& betweenPasses) {
  if (BatchConversionMode) newDocument = false;
  progress(0);

  // Two passes over one open file: the check pass reads and checks it all (of the track
  // points, which any bytes make, only their room and a CRC of samples) and keeps everything
  // but the track points; the decode pass reads those into the arrays. The file must be the
  // same in both (identity, size, times, the samples' CRC), or it is taken as damaged.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    Show_File_Error(file.errorString());
    return false;
  }
  File_Identity opened;
  const bool known = Identity_Of_Open_File(file.handle(), opened);

  ReadContext c;
  c.path = path;
  c.newDocument = newDocument;
  c.waypointsBefore = WaypointCount;
  const qint64 size = known ? opened.size : file.size();
  QByteArray head(4096, Qt::Uninitialized);  // the header, its font and map names included
  head.resize(std::max<ssize_t>(0, ::pread(file.handle(), head.data(), size_t(head.size()), 0)));
  EarlyGrowth growth(head, size);
  const NativeParse parsed = Parse_Native_Stream(file, size, c.doc, File_Hooks().nativeReadBuffer);
  growth.finish(parsed == NativeParse::Ok);
  return takeDocument(c, parsed, lastTrack, [&] {
    if (betweenPasses) betweenPasses();
    Grow_Data_Arrays_To(WaypointCount, PointCount + c.doc.deferredTrackPoints);
    File_Identity now;
    const bool decoded = decodeTrackPoints(file, c, lastTrack);
    if (decoded && known && Identity_Of_Open_File(file.handle(), now) && now == opened) return true;
    if (decoded) emptyPointSlots(size_t(PointCount) + 1, c.doc.deferredTrackPoints);
    return false;
  });
}

bool Read_Native_Bytes(const QString& path, const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument) {
  if (BatchConversionMode) newDocument = false;
  progress(0);
  ReadContext c;
  c.path = path;
  c.newDocument = newDocument;
  c.waypointsBefore = WaypointCount;
  EarlyGrowth growth(bytes, bytes.size());
  const NativeParse parsed = Parse_Native_File(bytes, c.doc, true);
  growth.finish(parsed == NativeParse::Ok);
  return takeDocument(c, parsed, lastTrack, [&] {
    Grow_Data_Arrays_To(WaypointCount, PointCount + c.doc.deferredTrackPoints);
    return decodeTrackPoints(bytes, c, lastTrack);
  });
}
