/*
 * Thins tracklogs into shorter copies or routes, or cuts them into pieces in place. Build_List
 * turns the selected points into a list of first points, one per tracklog, and must come before
 * Run, which hands that list to Reduce_Tracks or Cut_Long_Tracks. Both work on the shared point
 * and track arrays, which count from 1, hold a tracklog's points in one unbroken run and keep
 * route points at the end. With ok false they leave the points alone and just work out the counts
 * and the report, which is how the dialog previews a setting; with ok true they save an undo
 * snapshot first.
 */
#include "tools/reducer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
// A number as the variant-to-text step writes it: a blank stands for the sign.
QString signedNumber(std::int64_t n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

std::int32_t lastOfTrack(std::int32_t f) {
  std::int32_t z = f;
  while (z < PointCount && PointOwner[size_t(z + 1)] == PointOwner[size_t(f)]) ++z;
  return z;
}

// Distance of point p from the line through a and b, the positions read as plane degrees.
double deviation(std::int32_t p, std::int32_t a, std::int32_t b) {
  const double plon = PointLon[size_t(p)], plat = PointLat[size_t(p)];
  const double alon = PointLon[size_t(a)], alat = PointLat[size_t(a)];
  const double blon = PointLon[size_t(b)], blat = PointLat[size_t(b)];
  double flon, flat;
  // A vertical line has no finite slope; the nearest point on it has the line's longitude and p's
  // latitude. Two coinciding points a and b also end up here.
  if (std::abs(blon - alon) <= 1e-13) {
    flon = alon;
    flat = plat;
  } else {
    const double m = (blat - alat) / (blon - alon), c = alat - m * alon;
    if (m == 0) {
      flon = plon;
      flat = alat;
    } else {
      // t is the slope of the perpendicular, -1/m. For the line lat = lon and p at lon 2, lat 0: t
      // = -1, c2 = 2, so the foot is at lon 1, lat 1. A level line is kept out because its
      // perpendicular has no finite slope.
      const double t = std::tan(std::atan(m) - 3.14159265358979 / 2), c2 = plat - t * plon;
      flon = (c2 - c) / (m - t);
      flat = c + m * flon;
    }
  }
  double d = 0;
  Point_Distance(flon, flat, plon, plat, d);
  return d;
}

// Near the poles the distance is taken on the sphere.
double walkDistance(std::int32_t r, std::int32_t p) {
  const double rlat = PointLat[size_t(r)], plat = PointLat[size_t(p)];
  if (rlat <= -80 || rlat >= 84 || plat <= -80 || plat >= 84) {
    const double k = 3.14159265358979 / 180;
    const double x = std::sin(plat * k) * std::sin(rlat * k) +
                     std::cos(plat * k) * std::cos(rlat * k) * std::cos((PointLon[size_t(r)] - PointLon[size_t(p)]) * k);
    // Rounding can carry x a little past 1 for equal points.
    if (x >= 1) return 0;
    // Arc cosine written with the arc tangent, times the sphere's radius in metres.
    return (std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0)) * 6378137;
  }
  double d = 0;
  Point_Distance(PointLon[size_t(r)], PointLat[size_t(r)], PointLon[size_t(p)], PointLat[size_t(p)], d);
  return d;
}

// Keeps a point whenever the distance from the last kept point reaches t, and the last.
std::vector<std::int32_t> walkByDistance(std::int32_t f, std::int32_t z, double t) {
  std::vector<std::int32_t> keep{f};
  std::int32_t r = f;
  // The distance is the straight one from the last kept point, not the length walked. With points
  // at 0, 40, 90 and 130 m on a line and t = 80, the walk keeps 0, 90 and, as the last, 130.
  for (std::int32_t i = f + 1; i <= z; ++i)
    if (i == z || walkDistance(r, i) >= t) {
      keep.push_back(i);
      r = i;
    }
  return keep;
}

// Keeps the points where the direction changes; the back-scan picks, among the points
// passed over, the one farthest from the new line.
std::vector<std::int32_t> walkByDirection(std::int32_t f, std::int32_t z, double t0) {
  // Needs at least two points, which the caller's minimum of five segments ensures. The line
  // tested runs through a and b; m is the last point kept, except at the start.
  std::vector<std::int32_t> keep{f, f + 1};
  std::int32_t a = f, b = f + 1, m = f + 2;
  for (std::int32_t i = f + 2; i <= z; ++i) {
    std::int32_t p = i;
    if (i != z && deviation(p, a, b) < t0) continue;
    if (i > m + 1) {
      a = b;
      b = p;
      std::int32_t chosen = i;
      double best = 0;
      for (std::int32_t j = i - 1; j >= m + 1; --j) {
        const double d = deviation(j, a, b);
        if (d > best) {
          best = d;
          chosen = j;
        }
      }
      p = m + 1;
      // The walk goes back to the chosen point and takes the points after it again. The choice is
      // above m, so m rises each time and the loop ends, even when the last point triggered the
      // scan.
      i = chosen;
    }
    keep.push_back(i);
    m = i;
    a = b;
    b = p;
  }
  return keep;
}

void appendPoint(double lat, double lon, std::int32_t time, float altitude, std::int32_t owner) {
  ++PointCount;
  // The arrays must grow before the writes, which also reach the slot after the new point: its
  // owner 0 marks the end of the data.
  Grow_Data_Arrays();
  const size_t i = size_t(PointCount);
  PointLat[i] = lat;
  PointLon[i] = lon;
  PointTime[i] = time;
  PointAltitude[i] = altitude;
  PointOwner[i] = owner;
  PointOwner[i + 1] = 0;
}

void copyHeader(std::int32_t to, std::int32_t from) {
  const size_t t = size_t(to), f = size_t(from);
  TrackName[t] = TrackName[f];
  TrackColour[t] = TrackColour[f];
  TrackStyle[t] = TrackStyle[f];
  TrackDisplayLimit[t] = TrackDisplayLimit[f];
}

// Counts back from the end, so it depends on routes being stored after all tracklogs: with 100
// points, the last 12 of them in routes, it returns 12.
std::int32_t routePointsAtEnd() {
  std::int32_t r = 0;
  while (r < PointCount && Is_Route_Owner(PointOwner[size_t(PointCount - r)])) ++r;
  return r;
}

void setStop(std::int32_t slot, const RouteStopInfo& info) {
  if (slot < 0) return;
  if (size_t(slot) >= RouteStops.size()) RouteStops.resize(size_t(slot) + 1);
  RouteStops[size_t(slot)] = info;
}

}  // namespace

std::int32_t TrackReducer::Build_List() {
  // Slot 0 is a filler, so the list counts from 1 like the data arrays.
  firstPoints_.assign(1, 0);
  SelectedPointCount = std::clamp<std::int32_t>(SelectedPointCount, 0, std::int32_t(SelectedPoints.size()) - 1);
  std::int32_t kept = 0;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 1 || p > PointCount || PointOwner[size_t(p)] >= RouteOwnerBase) continue;
    SelectedPoints[size_t(++kept)] = p;
  }
  std::vector<std::int32_t> firstOfTrack(size_t(std::max(TrackCount, 0)) + 1, 0);
  for (std::int32_t k = 1; k <= kept; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)], t = PointOwner[size_t(p)];
    if (t < 1 || t > TrackCount) continue;
    if (firstOfTrack[size_t(t)] == 0 || p < firstOfTrack[size_t(t)]) firstOfTrack[size_t(t)] = p;
  }
  for (std::int32_t t = 1; t <= TrackCount; ++t) {
    // The lowest selected point leads back to the tracklog's first one: with a tracklog on points
    // 41 to 60 and 47 and 52 selected, 47 leads to 41. Going by tracklog number lists each
    // tracklog once.
    std::int32_t f = firstOfTrack[size_t(t)];
    if (f == 0) continue;
    while (f > 1 && PointOwner[size_t(f - 1)] == PointOwner[size_t(f)]) --f;
    firstPoints_.push_back(f);
  }
  SelectedPointCount = 0;
  return std::int32_t(firstPoints_.size()) - 1;
}

QStringList TrackReducer::Values(int method) {
  QStringList l;
  if (method <= 1) {
    for (int i = 0; i <= 10; ++i) l << QString::number(i);
  } else if (method == 2) {
    for (int v : {5, 10, 15, 20, 25, 30, 50, 80, 120, 150, 180, 210}) l << QString::number(v);
  } else {
    for (int v : {10, 25, 50, 100, 150, 200, 250, 300, 500, 800, 1000, 1500, 2000, 2500, 3000, 3500, 4000})
      l << QString::number(v);
  }
  return l;
}

QString TrackReducer::Default_Value(int method) {
  return method <= 1 ? QStringLiteral("5") : method == 2 ? QStringLiteral("30") : QStringLiteral("100");
}

QString TrackReducer::Value_Meaning(int method) {
  if (method <= 1) return QStringLiteral("0   - ") + txt(39) + QLatin1Char('\r') + QStringLiteral("10 - ") + txt(38);
  return txt(798) + QLatin1Char('\r') + txt(799);
}

bool TrackReducer::Run(int method, const QString& valueText, bool ok, bool reselect) {
  // Without Build_List the list would be empty and size() - 1 in the loops would wrap to a huge
  // index.
  if (firstPoints_.empty()) firstPoints_.assign(1, 0);
  return method == Cut ? Cut_Long_Tracks(valueText, ok) : Reduce_Tracks(method, valueText, ok, reselect);
}

bool TrackReducer::Reduce_Tracks(int method, const QString& valueText, bool ok, bool reselect) {
  const double typed = std::abs(vb::Val(valueText));
  // The 0 to 10 scale becomes 0 to 100, so 5 is worked as 50, while a route count is taken as
  // typed, up to 210. The value divides later on, so 0 is raised to 1.
  double value = method == CreateRoute ? typed : typed * 10;
  if (value > (method == CreateRoute ? 210 : 100)) return false;
  if (value == 0) value = 1;

  const std::int32_t r0 = routePointsAtEnd();
  // The routes step aside while the new items are appended and come back after them.
  struct Saved {
    double lat, lon;
    std::int32_t time, owner;
    float altitude;
    RouteStopInfo stop;
  };
  std::vector<Saved> routes;
  std::int32_t lastRoute = 0;
  if (ok) {
    Save_Track_Undo(4, PointCount - r0, PointCount);
    const std::int32_t tracks = PointCount - r0;
    routes.reserve(size_t(r0));
    for (std::int32_t i = tracks + 1; i <= PointCount; ++i) {
      const size_t s = size_t(i - tracks);
      routes.push_back({PointLat[size_t(i)], PointLon[size_t(i)], PointTime[size_t(i)], PointOwner[size_t(i)],
                        PointAltitude[size_t(i)], s < RouteStops.size() ? RouteStops[s] : RouteStopInfo()});
    }
    if (r0 > 0) lastRoute = PointOwner[size_t(PointCount)] - RouteOwnerBase;
    PointCount = tracks;
    PointOwner[size_t(PointCount) + 1] = 0;
  }
  std::int32_t e = PointCount;

  std::int32_t k = 0;
  kept_ = total_ = 0;
  lowered_ = false;
  std::vector<std::int32_t> treated;
  const double unit = LengthUnitFactor;
  for (size_t idx = firstPoints_.size() - 1; idx >= 1; --idx) {
    const std::int32_t f = firstPoints_[idx];
    if (f < 1 || f > e) continue;
    const std::int32_t z = lastOfTrack(f), s = z - f;
    if (s < 5) continue;
    // A single point of the tracklog is selected for the moment so that Sort_Selected_Points
    // delivers its length; no earlier selection survives this.
    SelectedPoints[1] = f + 1;
    SelectedPointCount = 1;
    double selection = 0, length = 0;
    Sort_Selected_Points(selection, length, false, false);
    SelectedPointCount = 0;
    // The threshold is the mean segment length scaled by 100 / value: a length of 6000 over 200
    // segments at 50 gives 30 * 2 = 60, so a higher value keeps more points. The negated test
    // below also turns away a result that is not a number.
    const double t0 = unit * length / s * 100 / value;
    if (!(t0 >= 1)) continue;
    treated.push_back(std::int32_t(idx));
    total_ += s;
    std::vector<std::int32_t> keep;
    if (method == Resolution) {
      keep = walkByDirection(f, z, t0);
    } else if (method == DistanceInterval) {
      keep = walkByDistance(f, z, t0);
    } else {
      // A tracklog with fewer segments than the count asked lowers it, and the lower count
      // holds for the tracklogs after it; the box shows it, so the next run reads it again.
      if (value > s) {
        value = s;
        lowered_ = true;
      }
      // The spacing is the length shared by the count, 6000 / 30 = 200; as it is measured straight
      // between points, a winding tracklog can give fewer.
      keep = walkByDistance(f, z, unit * length / value);
    }
    kept_ += std::int64_t(keep.size());
    if (!ok) continue;
    if (method != CreateRoute) {
      // The original tracklog stays; the thinned copy gets a new number, and the header arrays
      // must grow before its header is copied.
      const std::int32_t source = PointOwner[size_t(f)];
      ++TrackCount;
      Grow_Track_Arrays();
      copyHeader(TrackCount, source);
      for (std::int32_t p : keep)
        appendPoint(PointLat[size_t(p)], PointLon[size_t(p)], PointTime[size_t(p)], PointAltitude[size_t(p)], TrackCount);
    } else {
      ++k;
      // Names continue after the old routes while owner numbers start again at 1. With two old
      // routes and three new ones, the names run 3 to 5, the new owners are base + 1 to 3, and the
      // old ones move to base + 4 and 5.
      const std::int32_t nameNumber = r0 == 0 ? k : k + lastRoute;
      const QString routeName = txt(9) + QLatin1Char(' ') + signedNumber(nameNumber);
      for (std::int32_t p : keep) {
        appendPoint(PointLat[size_t(p)], PointLon[size_t(p)], 0, PointAltitude[size_t(p)], RouteOwnerBase + k);
        const std::int32_t q = PointCount - e;
        RouteStopInfo info;
        info.RouteName = routeName;
        info.Name = QStringLiteral("V") + QString::number(q + r0);
        info.Comment = txt(346) + signedNumber(q + r0);
        info.Symbol = 46;
        info.Display = 1;
        setStop(q, info);
      }
    }
  }

  if (ok) {
    // Stop slots count from the first route point. New tracklogs push that point back, so e moves
    // past them; new routes come before the old ones, so e stays.
    if (method != CreateRoute) e = PointCount;
    for (const Saved& r : routes) {
      appendPoint(r.lat, r.lon, r.time, r.altitude, r.owner + k);
      setStop(PointCount - e, r.stop);
    }
  }

  SelectedPointCount = 0;
  if (ok && reselect) {
    // The tracklogs were taken from last to first; sorting puts the selection back in list order.
    // It marks the originals, not the copies.
    std::sort(treated.begin(), treated.end());
    std::int32_t n = 0;
    for (std::int32_t idx : treated) {
      const std::int32_t f = firstPoints_[size_t(idx)], z = lastOfTrack(f);
      for (std::int32_t p = f + 1; p <= z && size_t(n + 1) < SelectedPoints.size(); ++p) SelectedPoints[size_t(++n)] = p;
    }
    SelectedPointCount = n;
  }

  const std::int64_t list = std::int64_t(firstPoints_.size()) - 1;
  // The cast drops the fraction, 61 of 200 giving 30, and an empty total divides by 1.
  const std::int64_t percent = std::int64_t(double(kept_) / double(total_ == 0 ? 1 : total_) * 100);
  value_ = value;
  report_ = txt(791) + QStringLiteral(" :") + signedNumber(list) + QLatin1Char('\n') + txt(793) + QStringLiteral(" :") +
            signedNumber(total_) + QLatin1Char('\n') + txt(method == CreateRoute ? 794 : 795) + QStringLiteral(" :") +
            signedNumber(kept_) + QLatin1Char('\n') + txt(796) + QStringLiteral(" :") + signedNumber(percent) +
            QStringLiteral(" %") + QLatin1Char('\n');
  if (ok) {
    DataModified = -1;
    TrackListChanged = -1;
  }
  return true;
}

bool TrackReducer::Cut_Long_Tracks(const QString& valueText, bool ok) {
  const double n = std::abs(vb::Val(valueText));
  // Neighbouring pieces share the cut point, so pieces of 100 points start 99 apart.
  const double step = n - 1;
  if (step <= 0) return false;
  const double g = vb::RoundEven(step);
  if (ok) Save_Track_Undo(4, 1, PointCount);

  // Cut positions of every tracklog, counted back from its end by the piece length.
  std::vector<std::int32_t> positions;
  cuts_ = 0;
  for (size_t idx = firstPoints_.size() - 1; idx >= 1; --idx) {
    const std::int32_t f = firstPoints_[idx];
    if (f < 1 || f > PointCount || PointOwner[size_t(f)] >= RouteOwnerBase) continue;
    const std::int32_t z = lastOfTrack(f);
    const std::int64_t count = std::int64_t(z) - f + 1;
    // g is 0 for a step of one half or less, and the cut position would then never move.
    if (step >= double(count) || g < 1) continue;
    // Rounds up: 250 points at step 99 give 2.53 + 0.5, so 3 pieces and at most 2 cuts. On points
    // 1 to 250 these fall at 151 and 52, leaving the short piece at the start.
    const std::int64_t pieces = std::int64_t(vb::RoundEven(double(count) / step + 0.5));
    const std::int64_t most = std::min(pieces, count) - 1;
    std::int64_t made = 0;
    // The test on c - f keeps a cut off the first point, where it would leave a piece of one
    // point.
    for (std::int64_t c = z - std::int64_t(g); made < most && c - f >= 1; c -= std::int64_t(g), ++made)
      positions.push_back(std::int32_t(c));
    cuts_ += made;
  }

  if (ok && cuts_ > 0) {
    // One pass: each cut point is written twice, the copy starting the next piece; the
    // pieces and the later tracklogs take the following numbers; routes keep theirs.
    std::vector<char> isCut(size_t(PointCount) + 2, 0);
    for (std::int32_t c : positions) isCut[size_t(c)] = 1;
    const std::int32_t oldCount = PointCount, oldTracks = TrackCount;
    const std::int32_t newCount = oldCount + std::int32_t(cuts_);
    // The rebuilt data goes to separate arrays first, because shifting in place would overwrite
    // points not yet read.
    std::vector<double> lat(size_t(newCount) + 1), lon(size_t(newCount) + 1);
    std::vector<std::int32_t> time(size_t(newCount) + 1), owner(size_t(newCount) + 1);
    std::vector<float> alt(size_t(newCount) + 1);
    std::vector<std::int32_t> piecesOf(size_t(std::max(oldTracks, 0)) + 1, 0);
    std::int32_t q = 0, shift = 0;
    for (std::int32_t p = 1; p <= oldCount; ++p) {
      const std::int32_t o = PointOwner[size_t(p)];
      const bool track = o >= 1 && o <= oldTracks;
      for (int copy = 0; copy < (isCut[size_t(p)] ? 2 : 1); ++copy) {
        if (copy == 1) {
          // Raised before the copy's owner is set, so the copy opens the next piece. If tracklog 2
          // is cut once, its second part becomes 3 and the old 3 becomes 4.
          ++shift;
          if (track) ++piecesOf[size_t(o)];
        }
        ++q;
        lat[size_t(q)] = PointLat[size_t(p)];
        lon[size_t(q)] = PointLon[size_t(p)];
        time[size_t(q)] = PointTime[size_t(p)];
        alt[size_t(q)] = PointAltitude[size_t(p)];
        owner[size_t(q)] = track ? o + shift : o;
      }
    }
    Grow_Data_Arrays_To(WaypointCount, newCount);
    PointCount = newCount;
    for (std::int32_t p = 1; p <= newCount; ++p) {
      PointLat[size_t(p)] = lat[size_t(p)];
      PointLon[size_t(p)] = lon[size_t(p)];
      PointTime[size_t(p)] = time[size_t(p)];
      PointAltitude[size_t(p)] = alt[size_t(p)];
      PointOwner[size_t(p)] = owner[size_t(p)];
    }
    PointOwner[size_t(newCount) + 1] = 0;

    // The headers are copied for the same reason: a tracklog's new number can be higher than its
    // old one.
    std::vector<QString> name(size_t(oldTracks) + 1);
    std::vector<std::int32_t> colour(size_t(oldTracks) + 1);
    std::vector<std::int16_t> style(size_t(oldTracks) + 1);
    std::vector<float> limit(size_t(oldTracks) + 1);
    for (std::int32_t t = 1; t <= oldTracks; ++t) {
      name[size_t(t)] = TrackName[size_t(t)];
      colour[size_t(t)] = TrackColour[size_t(t)];
      style[size_t(t)] = TrackStyle[size_t(t)];
      limit[size_t(t)] = TrackDisplayLimit[size_t(t)];
    }
    TrackCount = oldTracks + std::int32_t(cuts_);
    while (TrackCount > TrackGrowBound) Grow_Track_Arrays();
    std::int32_t h = 0;
    for (std::int32_t t = 1; t <= oldTracks; ++t)
      for (std::int32_t c = 0; c <= piecesOf[size_t(t)]; ++c) {
        // Counts the pieces in tracklog order, so headers and owners agree as long as the
        // tracklogs lie in the points in ascending number.
        ++h;
        TrackName[size_t(h)] = name[size_t(t)];
        TrackColour[size_t(h)] = colour[size_t(t)];
        TrackStyle[size_t(h)] = style[size_t(t)];
        TrackDisplayLimit[size_t(h)] = limit[size_t(t)];
      }
  }
  report_ = QLatin1Char('\n') + txt(791) + QStringLiteral(" :") + signedNumber(std::int64_t(firstPoints_.size()) - 1) +
            QLatin1Char('\n') + txt(797) + QStringLiteral(":") + signedNumber(cuts_);
  SelectedPointCount = 0;
  if (ok) {
    DataModified = -1;
    TrackListChanged = -1;
  }
  return true;
}

Reduzir::Reduzir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("reduzir"));
  setWindowTitle(txt(784));
  auto* layout = new QVBoxLayout(this);
  Frame1 = new QGroupBox(txt(788), this);
  auto* grid = new QGridLayout(Frame1);
  const int texts[4] = {705, 707, 785, 786};
  for (int i = 0; i < 4; ++i) {
    Option1[size_t(i)] = new QRadioButton(txt(texts[i]) + (i == 3 ? QStringLiteral("...") : QString()), Frame1);
    grid->addWidget(Option1[size_t(i)], i, 0);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this] { Fill_Reduction_Values(); });
  }
  Combo1 = new QComboBox(Frame1);
  Combo1->setEditable(true);
  Label2 = new QLabel(Frame1);
  grid->addWidget(Combo1, 0, 1);
  grid->addWidget(Label2, 1, 1, 2, 1);
  layout->addWidget(Frame1);
  Check1 = new QCheckBox(txt(787), this);
  Check1->setChecked(true);
  layout->addWidget(Check1);
  Label1 = new QLabel(this);
  Label1->setMinimumHeight(90);
  layout->addWidget(Label1);
  auto* buttons = new QHBoxLayout;
  Command3 = new QPushButton(txt(789), this);
  Command1 = new QPushButton(txt(790), this);
  Command2 = new QPushButton(txt(23), this);
  Command1->setDefault(true);
  for (QPushButton* b : {Command3, Command1, Command2}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(Command3, &QPushButton::clicked, this, [this] { Preview(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Reduce(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, [this] { Command1->setFocus(); });

  Option1[0]->setChecked(true);
  // setChecked does not emit clicked, so the values are filled in by hand.
  Fill_Reduction_Values();
  Command1->setFocus();
  Label1->setText(QStringLiteral("\n     ***** ") + txt(671) + QStringLiteral(" *****"));
  const std::int32_t count = model.Build_List();
  if (count == 0) {
    Label1->setText(QStringLiteral("\n*** ") + txt(792) + QStringLiteral(" ***"));
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command3, Frame1, Check1}) w->setEnabled(false);
  } else {
    Label1->setText(txt(784) + QStringLiteral("\n\n") + txt(791) + QStringLiteral(" :") + signedNumber(count));
  }
}

int Reduzir::Method() const {
  for (int i = 0; i < 4; ++i)
    if (Option1[size_t(i)]->isChecked()) return i;
  return 0;
}

void Reduzir::Fill_Reduction_Values() {
  const int m = Method();
  Combo1->clear();
  Combo1->addItems(TrackReducer::Values(m));
  Combo1->setEditText(TrackReducer::Default_Value(m));
  Label2->setText(TrackReducer::Value_Meaning(m));
  // Cutting replaces the tracklogs themselves, so there are no originals to select again.
  Check1->setEnabled(m <= 2);
}

void Reduzir::Run(bool ok) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Check1 keeps its tick while disabled, so both states are tested. A refused value leaves the
  // old report on show.
  if (model.Run(Method(), Combo1->currentText(), ok, ok && Check1->isChecked() && Check1->isEnabled())) {
    Label1->setText(model.Report());
    if (model.Value_Lowered()) Combo1->setEditText(QString::number(model.Reduction_Value()));
  }
  QApplication::restoreOverrideCursor();
}

void Reduzir::Preview() { Run(false); }

void Reduzir::Reduce() {
  Run(true);
  accept();
}

void Show_Reducer(QWidget* owner) {
  Reduzir dialog(owner);
  dialog.exec();
}
