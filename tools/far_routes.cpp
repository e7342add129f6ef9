/*
 * Finds the waypoints that no route passes within a given distance, and offers this in a modal
 * dialog. The dialog calls FarFromRoutes::Load first, which clears the waypoint selection and
 * decides whether the controls are usable. Select then reads the distance, drops waypoints outside
 * a widened box around the routes from further testing, and measures the rest against each route
 * segment with nearSegment. The result goes into the shared SelectedWaypoints list, counted from
 * 1. The route points are expected at the end of the point list, after the tracks.
 */
#include "tools/far_routes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/data.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
constexpr double kDegree = 3.14159265358979 / 180;

// Counts backwards from the last point until an owner at or below RouteOwnerBase turns up. With 10
// points of which the last 4 belong to routes it gives 4, and Select starts at point 7.
std::int32_t routePoints() {
  std::int32_t r = 0;
  while (r < PointCount && PointOwner[size_t(PointCount - r)] >= RouteOwnerBase + 1) ++r;
  return r;
}

// Great-circle distance in kilometres.
double sphereKm(double lat1, double lon1, double lat2, double lon2) {
  // x is the cosine of the angle between the two places, by the spherical law of cosines.
  double x = std::sin(lat1 * kDegree) * std::sin(lat2 * kDegree) +
             std::cos(lat2 * kDegree) * std::cos(lat1 * kDegree) * std::cos((lon1 - lon2) * kDegree);
  // Rounding makes the formula useless for places almost on top of each other; this tolerance
  // treats anything under about 3 m as distance 0.
  if (std::abs(x - 1) <= 1e-13) return 0;
  x = std::clamp(x, -1.0, 1.0);
  // Opposite places are half the circumference apart; the formula below would divide by zero for
  // them.
  if (x == -1) return 3.14159265358979 * 6378.137;
  // The arc cosine written with the arc tangent: x = 0 gives a quarter circle, about 10019 km.
  return (std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0)) * 6378.137;
}

// Whether waypoint w lies nearer than d km to the segment s1-s2 lengthened by d at each
// end. The plane works in degrees with longitudes shrunk by the cosine of the segment's
// latitude, so that a degree either way is about the same length on the ground.
bool nearSegment(double wlat, double wlon, double lat1, double lon1, double lat2, double lon2, double d) {
  const double c = std::max(std::cos((lat1 + lat2) / 2 * kDegree), 1e-6);
  const double x1 = lon1 * c, x2 = lon2 * c, wx = wlon * c;
  double fx, flat;
  // The three cases find the foot of the perpendicular from the waypoint to the segment's line.
  // Lines along a meridian or a parallel are taken apart because their slope, or that of the
  // perpendicular, is infinite.
  if (x2 - x1 == 0) {
    fx = x1;
    flat = wlat;
  } else {
    const double m = (lat2 - lat1) / (x2 - x1), c0 = lat1 - m * x1;
    if (m == 0) {
      fx = wx;
      flat = lat2;
    } else {
      // t is the slope of the perpendicular and c2 its height at x = 0. For a segment from (0, 0)
      // to (1, 1) and a waypoint at x = 1, latitude 0: m = 1, t = -1, c2 = 1, and the foot is at
      // (0.5, 0.5).
      const double t = std::tan(std::atan(m) - 3.1415926 / 2), c2 = wlat - t * wx;
      fx = (c2 - c0) / (m - t);
      flat = c0 + m * fx;
    }
  }
  const double h = sphereKm(wlat, wlon, flat, fx / c);
  // The comparison is strict, so with d = 0 no waypoint is near. Written this way it also turns
  // away a distance that is not a number.
  if (!(h < d)) return false;
  const double allowed = std::hypot(x2 - x1, lat2 - lat1) * 110 + 2 * d;
  const double a = std::hypot(wx - x1, wlat - lat1) * 110, b = std::hypot(wx - x2, wlat - lat2) * 110;
  // Adds the distances from the foot to both ends. Between the ends they sum to the length; past
  // an end by e they sum to the length plus 2e, so the limit allows e up to d. For length 10 and d
  // = 2 the limit is 14: a foot 1 beyond gives 12 and passes, 3 beyond gives 16 and fails. The
  // absolute values are needed because h is measured on the sphere and a and b in the plane, so a
  // difference can fall just below zero.
  const double y = std::sqrt(std::abs(a * a - h * h)) + std::sqrt(std::abs(b * b - h * h));
  return y <= allowed;
}

}  // namespace

FarFromRoutes::Data FarFromRoutes::Load() {
  SelectedWaypointCount = 0;
  const bool routes = routePoints() > 0, waypoints = WaypointCount > 0;
  if (routes && waypoints) return Data::Ready;
  if (routes) return Data::NoWaypoints;
  return waypoints ? Data::NoRoutes : Data::Neither;
}

std::int32_t FarFromRoutes::Read_Distance(QString& text) {
  text = text.left(3);
  const double v = std::abs(vb::Int(vb::Val(text)));
  // The limit comes before the conversion, so that a large value still fits the integer.
  std::int32_t d = std::int32_t(std::min(v, 32767.0));
  if (ImperialUnits) {
    if (d > 125) {
      d = 125;
      text = QStringLiteral("125");
    }
    // 15 miles become 24 km, and the cap of 125 miles becomes 201 km. The text stays in miles.
    return std::int32_t(vb::RoundEven(d * 1.609));
  }
  if (d > 200) {
    d = 200;
    text = QStringLiteral("200");
  }
  return d;
}

std::int32_t FarFromRoutes::Select(QString& text, bool boxOnly) {
  SelectedWaypointCount = 0;
  const std::int32_t routes = routePoints();
  const std::int32_t first = PointCount - routes + 1;
  const double d = Read_Distance(text);
  if (routes < 1 || WaypointCount < 1) return 0;

  double minLat = 1e300, maxLat = -1e300, minLon = 1e300, maxLon = -1e300, farthest = 0;
  for (std::int32_t p = first; p <= PointCount; ++p) {
    const double la = PointLat[size_t(p)], lo = PointLon[size_t(p)];
    minLat = std::min(minLat, la);
    maxLat = std::max(maxLat, la);
    minLon = std::min(minLon, lo);
    maxLon = std::max(maxLon, lo);
    farthest = std::max(farthest, std::abs(la));
  }
  // The box is widened by d on the ground: a degree of longitude shortens with the cosine
  // of the latitude; near a pole every longitude is inside.
  const double dLat = d / 110;
  // Uses the latitude farthest from the equator, where a degree of longitude is shortest, so the
  // box is wide enough along its whole height. With d = 20 and routes up to latitude 60, dLat is
  // about 0.18 and dLon about 0.37 degrees.
  const double c = std::cos(std::min(farthest + dLat, 90.0) * kDegree);
  const double dLon = c > 1e-9 ? d / (110 * c) : std::numeric_limits<double>::infinity();
  minLat -= dLat;
  maxLat += dLat;
  if (dLon >= 180 || maxLat >= 90 || minLat <= -90) {
    minLon = -std::numeric_limits<double>::infinity();
    maxLon = std::numeric_limits<double>::infinity();
  } else {
    minLon -= dLon;
    maxLon += dLon;
  }

  std::vector<std::int32_t> inside;
  // Indexed by waypoint number. A waypoint outside the box is not tested further, so its near mark
  // stays 0 and it is selected as far.
  std::vector<char> isInside(size_t(WaypointCount) + 1, 0), near(size_t(WaypointCount) + 1, 0);
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    const double la = WaypointLat[size_t(i)], lo = WaypointLon[size_t(i)];
    if (la >= minLat && la <= maxLat && lo >= minLon && lo <= maxLon) {
      inside.push_back(i);
      isInside[size_t(i)] = 1;
    }
  }
  std::int32_t n = 0;
  auto add = [&n](std::int32_t w) {
    // The selection list is not grown here; a waypoint that does not fit is neither stored nor
    // counted.
    if (size_t(n + 1) < SelectedWaypoints.size()) SelectedWaypoints[size_t(++n)] = w;
  };
  if (boxOnly) {
    for (std::int32_t i = 1; i <= WaypointCount; ++i)
      if (!isInside[size_t(i)]) add(i);
    SelectedWaypointCount = n;
    return n;
  }
  // A waypoint near a segment lies less than its length plus 3 d from its first end in the
  // plane of the test (the projections sum to at most the length plus 2 d, the offset is
  // under d), so only the waypoints in that latitude band are tried.
  std::stable_sort(inside.begin(), inside.end(),
                   [](std::int32_t a, std::int32_t b) { return WaypointLat[size_t(a)] < WaypointLat[size_t(b)]; });
  // insideLat[k] is the latitude of waypoint inside[k]. The binary searches below need this
  // ascending copy, and their position leads back to the waypoint number.
  std::vector<double> insideLat(inside.size());
  for (size_t k = 0; k < inside.size(); ++k) insideLat[k] = WaypointLat[size_t(inside[k])];
  for (std::int32_t p = first; p < PointCount; ++p) {
    // The last point of one route and the first of the next are not joined.
    if (PointOwner[size_t(p)] != PointOwner[size_t(p + 1)]) continue;
    const double lat1 = PointLat[size_t(p)], lon1 = PointLon[size_t(p)];
    const double lat2 = PointLat[size_t(p + 1)], lon2 = PointLon[size_t(p + 1)];
    const double c = std::max(std::cos((lat1 + lat2) / 2 * kDegree), 1e-6);
    // The reach is in degrees: a segment of 0.5 degrees with d = 22 gives (55 + 66) / 110 = 1.1.
    // The tiny surplus keeps rounding from cutting off a waypoint on the edge.
    const double reach = (std::hypot((lon2 - lon1) * c, lat2 - lat1) * 110 + 3 * d) / 110 * 1.000001 + 1e-9;
    const auto from = std::lower_bound(insideLat.begin(), insideLat.end(), lat1 - reach);
    const auto to = std::upper_bound(insideLat.begin(), insideLat.end(), lat1 + reach);
    for (auto it = from; it != to; ++it) {
      const std::int32_t w = inside[size_t(it - insideLat.begin())];
      // One near segment settles a waypoint, so it is not measured again.
      if (near[size_t(w)] || std::abs(WaypointLon[size_t(w)] - lon1) * c > reach) continue;
      if (nearSegment(WaypointLat[size_t(w)], WaypointLon[size_t(w)], lat1, lon1, lat2, lon2, d)) near[size_t(w)] = 1;
    }
  }
  // Goes by waypoint number, not through the sorted list, so the selection comes out in list
  // order.
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (!near[size_t(i)]) add(i);
  SelectedWaypointCount = n;
  return n;
}

Macro::Macro(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("macro"));
  setWindowTitle(txt(262));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(txt(674) + QLatin1Char('\r') + QStringLiteral("< ") + txt(ImperialUnits ? 64 : 61) +
                          QStringLiteral(" >"),
                      this);
  Combo1 = new QComboBox(this);
  Combo1->setEditable(true);
  Check1 = new QCheckBox(txt(677) + QLatin1Char('\r') + txt(678), this);
  Label2 = new QLabel(txt(675), this);
  Label3 = new QLabel(txt(676), this);
  Command1 = new QPushButton(txt(679), this);
  Command2 = new QPushButton(txt(24), this);
  Command1->setDefault(true);
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Combo1, Check1, Label2, Label3}) layout->addWidget(w);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  layout->addLayout(buttons);
  connect(Command1, &QPushButton::clicked, this, [this] { Run_Select(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

  // Must follow the creation of the controls, since missing data disables some of them and uses
  // the labels for messages.
  const FarFromRoutes::Data data = FarFromRoutes::Load();
  if (data != FarFromRoutes::Data::Ready) {
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Command1, Check1, Label1}) w->setEnabled(false);
    auto mark = [](int n) { return QStringLiteral("*** ") + txt(n) + QStringLiteral(" ***"); };
    // With one kind missing both labels show its message; with both missing each label shows one
    // of the two.
    const int second = data == FarFromRoutes::Data::NoWaypoints ? 532 : 543;
    Label2->setText(mark(data == FarFromRoutes::Data::Neither ? 532 : second));
    Label3->setText(mark(data == FarFromRoutes::Data::Neither ? 543 : second));
    return;
  }
  for (int v : {5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 100}) Combo1->addItem(QString::number(v));
  if (ImperialUnits) {
    Combo1->addItem(QStringLiteral("125"));
    Combo1->setEditText(QStringLiteral("15"));
  } else {
    Combo1->addItem(QStringLiteral("150"));
    Combo1->addItem(QStringLiteral("200"));
    Combo1->setEditText(QStringLiteral("20"));
  }
}

void Macro::Run_Select() {
  Label2->setText(txt(671) + QStringLiteral("..."));
  Label3->setText(txt(671) + QStringLiteral("..."));
  // Select blocks the event loop, so the labels are painted at once or the waiting text would not
  // be seen.
  Label2->repaint();
  Label3->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString text = Combo1->currentText();
  const std::int32_t n = FarFromRoutes::Select(text, Check1->isChecked());
  // Select has cut or capped the text, so the box shows the distance that was really used.
  Combo1->setEditText(text);
  Label2->setText(txt(672) + QStringLiteral(" : ") + QString::number(n));
  Label3->setText(txt(673) + QStringLiteral(" : ") + QString::number(WaypointCount - n));
  QApplication::restoreOverrideCursor();
  Combo1->setFocus();
}

void Show_Far_From_Routes(QWidget* owner) {
  // exec blocks until the dialog closes; the selection stays in the shared variables afterwards.
  Macro dialog(owner);
  dialog.exec();
}
