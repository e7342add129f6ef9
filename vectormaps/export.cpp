// The data as the program's own vector map file: tracklogs drawn as areas become areas, the
// other tracklogs and the routes lines, the waypoints point elements.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "geodesy/vectormap/map_format.h"
#include "platform/ansi.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"
#include "render/render_state.h"
#include "vectormaps/export.h"
#include "vectormaps/map_writer.h"
#include "vectormaps/projects.h"

#include <QFileInfo>
#include <cmath>
#include <map>
#include <algorithm>
#include <tuple>

namespace {

// Route points carry an owner number above this base; the excess is the table number, so 2500003
// means table 3.
constexpr std::int32_t kRouteBase = 2500000;
constexpr std::int16_t kWgs84 = 217;

// Rounds to whole map units and clamps before the cast, so that an oversized value ends at the
// 32-bit limit instead of overflowing.
std::int32_t unit(double degrees) {
  const double u = std::round(degrees * mapformat::kUnitsPerDegree);
  return std::int32_t(std::clamp(u, -2147483647.0, 2147483647.0));
}

// Returns x, y, that is longitude first, although it takes latitude first. A datum conversion that
// throws does not drop the point.
std::pair<std::int32_t, std::int32_t> place(double lat, double lon) {
  if (CurrentDatum != kWgs84) {
    try {
      qlrlib::ConvDatum(&lat, &lon, CurrentDatum, kWgs84);
    } catch (const std::exception&) {
    }
  }
  return {unit(lon), unit(lat)};
}

std::string ansiText(const QString& s) {
  const QByteArray b = ansi::fromUnicode(s);
  return std::string(b.constData(), size_t(b.size()));
}

// Gives each pair of kind and colour one index, however many elements use it. It works on the
// caller's vector, which must outlive it, and empties it first, so the default pen is gone until
// of() adds one.
class Pens {
 public:
  explicit Pens(std::vector<MapWriterPen>& pens) : pens_(pens) { pens_.clear(); }
  std::uint8_t of(std::uint8_t kind, std::uint32_t colour) {
    const auto key = std::make_pair(kind, colour);
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    // Indexes are stored in one byte: 255 is the last that fits, and further pairs share pen 0.
    if (pens_.size() >= 256) return 0;
    pens_.push_back({kind, colour});
    return index_[key] = std::uint8_t(pens_.size() - 1);
  }

 private:
  std::vector<MapWriterPen>& pens_;
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint8_t> index_;
};

}  // namespace

MapWriterInput Vector_Map_From_Data(const QString& path) {
  MapWriterInput in;
  in.name = ansiText(VectorMapName.isEmpty() ? QFileInfo(path).completeBaseName() : VectorMapName).substr(0, 40);
  // A hide level of 0 is written as 255, the default of MapWriterInput.
  in.hideLevel = MapZoomToHide ? MapZoomToHide : 255;
  in.showLevel = MapZoomToShow;
  MapWriterStyle label;
  label.height = std::int16_t(-std::clamp(LabelFontSize, 2, 100));
  label.colour = std::uint32_t(LabelColor);
  label.flags = std::uint8_t((LabelBold ? 1 : 0) | (LabelItalic ? 2 : 0));
  label.face = ansiText(LabelFontName).substr(0, 31);
  // The only style, at index 0, which every element and point below keeps as its default.
  in.styles = {label};
  Pens pens(in.pens);

  // Consecutive points with the same owner make one element. With owners 1 1 1 2 2, j stops at 4
  // and the next run starts there; an owner that returns later gets a second element.
  for (std::int32_t i = 1; i <= PointCount;) {
    const std::int32_t owner = PointOwner[size_t(i)];
    MapWriterElement e;
    std::int32_t j = i;
    for (; j <= PointCount && PointOwner[size_t(j)] == owner; ++j) e.points.push_back(place(PointLat[size_t(j)], PointLon[size_t(j)]));
    i = j;
    // A run whose owner is neither an existing tracklog nor a route is skipped.
    if (owner >= 1 && owner <= TrackCount && size_t(owner) < TrackName.size()) {
      const bool area = TrackStyle[size_t(owner)] >= 17;
      const auto colour = std::uint32_t(TrackColour[size_t(owner)]) & 0xFFFFFF;
      e.name = ansiText(TrackName[size_t(owner)]);
      e.pen = pens.of(area ? 128 : 1, colour);
      if (area) {
        // An area must end where it began, so the first point is repeated unless it is already
        // there.
        if (e.points.front() != e.points.back()) e.points.push_back(e.points.front());
        in.areas.push_back(std::move(e));
      } else {
        in.lines.push_back(std::move(e));
      }
    } else if (owner > kRouteBase) {
      e.pen = pens.of(2, std::uint32_t(render::Table_Colour(owner - kRouteBase)) & 0xFFFFFF);
      in.lines.push_back(std::move(e));
    }
  }
  // Build_Vector_Map stores the last pen index as size minus one, which would wrap to 255 for an
  // empty list.
  if (in.pens.empty()) pens.of(1, 0);  // the file holds at least one pen
  for (std::int32_t w = 1; w <= WaypointCount; ++w) {
    const double lat = WaypointLat[size_t(w)], lon = WaypointLon[size_t(w)];
    // A coordinate of -9999 marks a waypoint without a position.
    if (lat == -9999 || lon == -9999) continue;
    MapWriterPoint p;
    std::tie(p.x, p.y) = place(lat, lon);
    const int symbol = WaypointIcon[size_t(w)];
    p.symbol = std::uint16_t(symbol >= 1 && symbol <= mapformat::kSymbolCount ? symbol : 48);
    p.rotation = WaypointTextAngle[size_t(w)];
    p.name = ansiText(WaypointName[size_t(w)]);
    in.points.push_back(std::move(p));
  }
  return in;
}

bool Export_Vector_Map(const QString& path) {
  const QByteArray bytes = Build_Vector_Map(Vector_Map_From_Data(path));
  QString error;
  if (!Write_File_Atomically(path, bytes, &error)) {
    Msg_Box(error, 48, QString());
    return false;
  }
  return true;
}
