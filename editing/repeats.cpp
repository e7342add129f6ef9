/*
 * Finds duplicate waypoints and tracks and rewrites waypoint names in bulk, working directly on
 * the program's shared arrays, which are used from index 1. Two commands open a modal form that
 * answers through the dialog slots; the waypoint command then changes letters, searches, or hands
 * over to one of the naming functions. What a search finds is left as waypoint or point numbers in
 * the shared selection lists. Long loops ask checkpoint() whether to stop, and a stop keeps what
 * was done so far.
 */
#include "editing/repeats.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/status_panels.h"
#include "core/windows.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "editing/measures.h"
#include "editing/tracklog_commands.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "editing/long_run.h"

using namespace editing_run;

namespace {

void statusText(const QString& text) {
  Status_Panels().Set_Panel_Visible(2, true);
  Status_Panels().Set_Panel_Text(2, text);
}

}  // namespace

// Sorts the waypoints by name so that repeats become neighbours, then writes a running number into
// the members of a run except the last. With length 6, three waypoints CAMP become CAMP1, CAMP2
// and CAMP, and two WATERFALL become WATER1 and WATERFALL. The renamed waypoints are left
// selected.
void Modify_Repeated_Names() {
  const std::int32_t N = WaypointCount;
  if (N < 2) return;
  const int L = DialogValue == 10 ? 10 : 6;
  // By name, character by character by code; a stable sort keeps equal names in order.
  std::vector<std::int32_t> order;
  for (std::int32_t i = 1; i <= N; ++i) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [](std::int32_t a, std::int32_t b) {
    return QString::compare(WaypointName[size_t(a)], WaypointName[size_t(b)], Qt::CaseSensitive) < 0;
  });
  // Goes through a copy, because moving values in place would overwrite some still to be read. The
  // parallel arrays must all get the same order, or a name would end up at another waypoint's
  // position.
  auto reorder = [&order, N](auto& field) {
    std::vector<std::decay_t<decltype(field[0])>> copy;
    copy.reserve(size_t(N));
    for (std::int32_t i : order) copy.push_back(field[size_t(i)]);
    for (std::int32_t k = 1; k <= N; ++k) field[size_t(k)] = std::move(copy[size_t(k - 1)]);
  };
  reorder(WaypointLat), reorder(WaypointLon), reorder(WaypointName), reorder(WaypointComment);
  reorder(WaypointTime), reorder(WaypointAltitude), reorder(WaypointTextAngle), reorder(WaypointStyleIndex);
  reorder(WaypointIcon);
  // Numbers selected before the reordering would now point at other waypoints, so the list starts
  // afresh.
  SelectedWaypointCount = 0;
  ensureSize(SelectedWaypoints, N);
  std::int32_t k = 1;
  for (std::int32_t i = 1; i < N; ++i) {
    if (i % 500 == 0 && checkpoint()) return;
    // Waypoint i is renamed after this test and i + 1 still has its old name, so a run is judged
    // on unnumbered names.
    if (QString::compare(WaypointName[size_t(i)].left(L), WaypointName[size_t(i + 1)].left(L), Qt::CaseInsensitive) == 0) {
      const QString number = QString::number(k);
      if (number.size() <= L) WaypointName[size_t(i)] = WaypointName[size_t(i)].left(L - number.size()) + number;
      ++k;
      SelectedWaypoints[size_t(++SelectedWaypointCount)] = i;
    } else {
      k = 1;
    }
  }
}

// Joins the initials of the useful words before the last to the beginning of the last one, up to 6
// or 10 characters, then numbers the repeats. "Bridge over the Old River" loses "the" and gives
// BoORiv, or BoORiver with ten letters. An empty comment leaves the old name.
void Names_From_Comments(bool tenLetters) {
  const int E = tenLetters ? 4 : 0;
  static const QStringList kDropped = {"do", "da", "dos", "das", "de", "of", "le", "del", "el", "la", "o", "a", "the"};
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    QString kept;
    for (QChar c : WaypointComment[size_t(i)]) {
      const char16_t u = c.unicode();
      if (u == '-') kept += u' ';
      else if (u == ' ' || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) kept += c;
    }
    if (kept.isEmpty()) continue;
    QStringList words;
    // The limit of six applies before the small words are dropped. It also keeps the cut below
    // positive: with six useful words the last still gives 7 - 6 = 1 letter.
    for (qsizetype p = 0; p < kept.size() && words.size() < 6;) {
      while (p < kept.size() && kept[p] == u' ') ++p;
      if (p >= kept.size() - 1) break;  // a word starting at the last character is not taken
      qsizetype q = p;
      while (q < kept.size() && kept[q] != u' ') ++q;
      words << kept.mid(p, q - p);
      p = q;
    }
    QStringList useful;
    for (const QString& w : words)
      if (!kDropped.contains(w, Qt::CaseInsensitive)) useful << w;
    const int K = int(useful.size());
    QString name;
    if (K == 0) {
      name = WaypointName[size_t(i)].left(6 + E);
    } else {
      for (int w = 0; w < K - 1; ++w) name += useful[w].left(1);
      name += useful[K - 1].left(7 - K + E);
    }
    if (!name.isEmpty()) WaypointName[size_t(i)] = name;
  }
  Modify_Repeated_Names();
  SelectedWaypointCount = 0;
}

// Reads DialogValue2 as bit flags: letter changes can be combined with one later action, and the
// first action that matches wins. The values -9999 and 2 leave the waypoints alone and just
// redraw.
void Apply_Repeated_Waypoint_Tool() {
  if (WaypointCount < 2 || !ShowWaypoints) return;
  DialogValue2 = DialogValue = 0;
  Show_Form(Form::repetidos, Show::Modal);
  const std::int32_t bits = DialogValue2;
  if (bits == -9999 || bits == 2) {
    busy(false);
    render::Map_View().Redraw(render::RedrawKind::Full);
    return;
  }
  WaypointListChanged = -1;
  DataModified = -1;
  busy(true);
  // Has to precede the first change of a name, so that the undo is taken from the old state.
  Save_Waypoint_Undo(3, 1, WaypointCount);
  const bool big = WaypointCount > 500;
  if (big) longRun(true);
  // Runs ahead of the search, which therefore compares converted text: with upper case chosen,
  // Camp and CAMP count as equal.
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    QString& n = WaypointName[size_t(i)];
    QString& c = WaypointComment[size_t(i)];
    if (bits & 1) n = Proper_Case(n), c = Proper_Case(c);
    else if (bits & 128) n = n.toUpper(), c = c.toUpper();
    if (bits & 256) Remove_Accents(n, false), Remove_Accents(c, false);
  }
  if (bits & (4 | 16)) {
    const std::int32_t N = WaypointCount;
    const std::int32_t step = N >= 51 ? std::max(N / 50, 1) : 1;
    if (N >= 51) progress(0);
    SelectedWaypointCount = 0;
    ensureSize(SelectedWaypoints, N);
    bool stopped = false;
    for (std::int32_t j = 1; j < N && !stopped; ++j) {
      if (j % 50 == 0 && checkpoint()) {
        stopped = true;
        break;
      }
      if (j % step == 0 && N > 50) progress(double(j) / N * 100);
      for (std::int32_t d = j + 1; d <= N; ++d) {
        bool match = false;
        if (bits & 4) {
          match = WaypointName[size_t(j)] == WaypointName[size_t(d)];
        } else {
          const double dLat = std::fabs(WaypointLat[size_t(j)] - WaypointLat[size_t(d)]);
          const double dLon = std::fabs(WaypointLon[size_t(j)] - WaypointLon[size_t(d)]);
          // Pairs further apart than 0.2 degrees on either axis are rejected without computing the
          // sphere distance.
          if (dLat <= 0.2 && dLon <= 0.2)
            match = DialogValue == 0 ? dLat < 1e-11 && dLon < 1e-11
                                     : float(Sphere_Distance(WaypointLon[size_t(j)], WaypointLat[size_t(j)], WaypointLon[size_t(d)],
                                                             WaypointLat[size_t(d)])) <= float(DialogValue);
        }
        // Selects the earlier of the pair and stops looking, so j is listed once. Of three equal
        // names at 1, 2 and 3, waypoints 1 and 2 are selected and 3 stays out.
        if (match) {
          SelectedWaypoints[size_t(++SelectedWaypointCount)] = j;
          break;
        }
      }
    }
    if (!stopped) statusText(UI_Text(329) + u' ' + QString::number(SelectedWaypointCount));
    if (N >= 51) progress(100);
  } else if (bits & 8) {
    Modify_Repeated_Names();
  } else if (bits & 32) {
    Names_From_Comments(DialogValue != 6);
  } else if (bits & 64) {
    // Pads to the digits of the count: 120 waypoints with initials WP run from WP001 to WP120.
    const int L = WaypointCount >= 1000000 ? 7 : int(QString::number(WaypointCount).size());
    const QString initials = DialogText.left(255 - L);
    for (std::int32_t i = 1; i <= WaypointCount; ++i)
      WaypointName[size_t(i)] = initials + QStringLiteral("%1").arg(i, L, 10, QChar(u'0'));
  }
  if (big) longRun(false);
  busy(false);
  render::Map_View().Redraw(render::RedrawKind::Full);
}

// Method 1 selects whole tracks that resemble an earlier one; method 2 selects single points where
// a later track runs along an earlier one, in either direction.
void Select_Repeated_Tracks() {
  if (PointCount < 3) return;
  DialogValue2 = DialogValue = 0;
  Show_Form(Form::repetidas, Show::Modal);
  const std::int32_t method = DialogValue2;
  if (method != 1 && method != 2) return;
  const double tolerance = DialogValue;
  struct Piece {
    std::int32_t first = 0, count = 0;
    double w = 0, e = 0, s = 0, n = 0;
  };
  std::vector<Piece> pieces;
  // Differs from the owner of point 1, which must not be 0, so the first point opens a piece
  // before back() is used.
  PointOwner[0] = 0;
  for (std::int32_t p = 1; p <= PointCount; ++p) {
    const size_t i = size_t(p);
    if (PointOwner[i] != PointOwner[i - 1]) pieces.push_back({p, 0, PointLon[i], PointLon[i], PointLat[i], PointLat[i]});
    Piece& b = pieces.back();
    b.count += 1;
    b.w = std::min(b.w, PointLon[i]), b.e = std::max(b.e, PointLon[i]);
    b.s = std::min(b.s, PointLat[i]), b.n = std::max(b.n, PointLat[i]);
  }
  const std::int32_t K = std::int32_t(pieces.size());
  if (K <= 1) return;
  SelectedPointCount = 0;
  ensureSize(SelectedPoints, PointCount);
  busy(true);
  if (method == 2)
    for (Piece& b : pieces) {
      // A narrow box is widened to the tolerance so that a straight piece is still found.
      if (Sphere_Distance(b.e, b.n, b.w, b.n) < tolerance) {
        // The call moves lon and lat before the difference is taken. If it lands 0.004 degrees
        // east, each side grows by 0.002.
        double lon = b.e, lat = b.n;
        const double half = Point_At_Distance(lon, lat, tolerance, 90) ? (lon - b.e) / 2 : 0.01;
        b.e += half, b.w -= half;
      }
      if (Sphere_Distance(b.e, b.n, b.e, b.s) < tolerance) {
        double lon = b.e, lat = b.n;
        const double half = Point_At_Distance(lon, lat, tolerance, 0) ? (lat - b.n) / 2 : 0.01;
        b.n += half, b.s -= half;
      }
    }
  const bool big = (method == 1 && K > 50) || (method == 2 && PointCount > 50);
  const std::int32_t s = std::max(K / 50, 1);
  if (big) {
    longRun(true);
    progress(0);
  }
  // A negative owner flags a point as already selected, so repeated matches add it once and the
  // list never outgrows PointCount.
  auto mark = [](std::int32_t p) {
    if (PointOwner[size_t(p)] < 0) return;
    PointOwner[size_t(p)] = -PointOwner[size_t(p)];
    SelectedPoints[size_t(++SelectedPointCount)] = p;
  };
  bool stopped = false;
  for (std::int32_t i = 0; i < K - 1 && !stopped; ++i) {
    if (big) {
      if (checkpoint()) {
        stopped = true;
        break;
      }
      if (method == 1 && (i + 1) % s == 0) progress(double(i + 1) / (K - 1) * 100);
      if (method == 2) progress(double(pieces[size_t(i)].first) / PointCount * 100);
    }
    const Piece& a = pieces[size_t(i)];
    for (std::int32_t j = i + 1; j < K && !stopped; ++j) {
      const Piece& b = pieces[size_t(j)];
      if (method == 1) {
        // Compares the number of points and two opposite box corners, with no look at the points
        // between. Tolerance 0 still accepts identical boxes here, while method 2 needs distances
        // strictly below it.
        if (a.count == b.count && Sphere_Distance(a.w, a.s, b.w, b.s) <= tolerance && Sphere_Distance(a.e, a.n, b.e, b.n) <= tolerance)
          mark(b.first);
        continue;
      }
      if (b.w > a.e || b.e < a.w || b.s > a.n || b.n < a.s) continue;
      for (std::int32_t m = a.first + 1; m < a.first + a.count && !stopped; ++m) {
        if (big && (m - a.first) % 50 == 0 && checkpoint()) {
          stopped = true;
          break;
        }
        for (std::int32_t u = b.first + 1; u < b.first + b.count; ++u) {
          const size_t M = size_t(m), U = size_t(u);
          // Segments heading the same way in latitude and longitude are compared end to end and
          // start to start; otherwise one is taken backwards, so a return trip over the same path
          // matches too.
          const bool same = ((PointLat[M] - PointLat[M - 1] >= 0) == (PointLat[U] - PointLat[U - 1] >= 0)) &&
                            ((PointLon[M] - PointLon[M - 1] >= 0) == (PointLon[U] - PointLon[U - 1] >= 0));
          double A, B;
          if (same) {
            A = Sphere_Distance(PointLon[M], PointLat[M], PointLon[U], PointLat[U]);
            B = float(Sphere_Distance(PointLon[M - 1], PointLat[M - 1], PointLon[U - 1], PointLat[U - 1]));
          } else {
            A = Sphere_Distance(PointLon[M], PointLat[M], PointLon[U - 1], PointLat[U - 1]);
            B = float(Sphere_Distance(PointLon[M - 1], PointLat[M - 1], PointLon[U], PointLat[U]));
          }
          if (std::fabs(A - B) < tolerance && A < tolerance && B < tolerance) mark(u);
        }
      }
    }
  }
  // Taken before the selection is extended, so method 1 reports tracks and method 2 points.
  const std::int32_t added = SelectedPointCount;
  if (!stopped) statusText(UI_Text(330) + u' ' + QString::number(added));
  // Removes the flags after a stop as well, and before the extension below runs, so other code
  // sees plain owner numbers again.
  for (std::int32_t p = 1; p <= PointCount; ++p) PointOwner[size_t(p)] = std::abs(PointOwner[size_t(p)]);
  if (method == 1 && SelectedPointCount > 0) {
    // Matches arrive in pair order: if track 1 matches 5 and then 2 matches 3, the list holds 5
    // before 3.
    std::sort(SelectedPoints.begin() + 1, SelectedPoints.begin() + 1 + SelectedPointCount);
    Extend_Selection_To_Tracks(false);
  }
  if (big) {
    progress(100);
    longRun(false);
  }
  busy(false);
  render::Map_View().Redraw(render::RedrawKind::Full);
}
