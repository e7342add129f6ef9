/*
 * Turns grid selections into clipboard text and back into fields, and opens or closes gaps in the
 * parallel waypoint and point arrays. The arrays count from 1, and track points come before route
 * points; an owner above RouteOwnerBase marks a route point. The record of a route point sits in
 * RouteStops at its index less the number of track points, so an insertion or removal must keep
 * points, owners and records in step. Add_Table_Items acts on the view in TableView, while
 * Remove_Whole_Tracks is told by its argument whether routes are meant.
 */
#include "table/table_rows.h"

#include <algorithm>

#include "core/data.h"
#include "core/dates.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "table/table_state.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

}  // namespace

QString Selection_Text(const FlexGridModel& g) {
  // The anchor may lie below or to the right of the other corner, so both pairs are put in order
  // first.
  const std::int32_t c0 = std::min(g.Col, g.ColSel), c1 = std::max(g.Col, g.ColSel);
  const std::int32_t r0 = std::min(g.Row, g.RowSel), r1 = std::max(g.Row, g.RowSel);
  QString text;
  for (std::int32_t r = r0; r <= r1; ++r) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      if (g.ColWidth(c) == 0) continue;
      text += g.TextMatrix(r, c);
      if (c < c1) text += QLatin1Char('\t');
    }
    if (r < r1) text += QStringLiteral("\r\n");
  }
  return text;
}

std::vector<QStringList> Paste_Lines(const QString& text) {
  std::vector<QStringList> lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  // The loop runs one step past the end so that the last line is closed like the others. "a", TAB,
  // "b", CR LF, "c" gives the lines {a, b} and {c}; an empty text gives one line with one empty
  // field.
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
    lines.push_back(text.mid(start, i - start).split(QLatin1Char('\t')));
    // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
    if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  return lines;
}

// A paste that starts inside the first block of columns stops at the end of that block. In view 0
// a start at column 3 ends at 9, or at 10 with gridFormat; a start further right may run to the
// last column. Views 3 and 4 take no shift.
std::int32_t Last_Paste_Column(std::uint8_t view, std::int32_t c, std::int32_t last, bool gridFormat) {
  const std::int32_t u = gridFormat ? 1 : 0;
  switch (view) {
    case 0: return c < 10 + u ? 9 + u : last;
    case 1: return c < 5 + u ? 4 + u : last;
    case 2: return c < 8 + u ? 7 + u : last;
    case 3: return c < 5 ? 4 : last;
    default: return c == 1 ? 1 : last;
  }
}

void Add_Table_Items(std::int32_t index, std::int32_t count, bool newOwner) {
  if (count < 1) return;
  const std::uint8_t view = TableView;
  if (view > 2) return;
  const std::int32_t n = view == 0 ? WaypointCount : PointCount;
  // Without a tracklog there is none to join, so one is made. Looking at the first point suffices
  // because track points come first; for routes the last point tells the same.
  if (view == 1 && (PointCount < 1 || PointOwner[1] > RouteOwnerBase)) newOwner = true;
  if (view == 2 && (PointCount < 1 || PointOwner[size_t(PointCount)] < RouteOwnerBase)) newOwner = true;
  if (index < 0) index = 1;
  // Index 0 means before the first item. An empty view ends up at 0 even when the line above has
  // chosen 1.
  index = std::clamp(index, 0, n);
  std::int32_t r = 0;
  // Counts the route points back from the end. With 12 points of which the last 5 belong to
  // routes, r is 5 and tracks is 7.
  if (view != 0)
    while (r < n && PointOwner[size_t(n - r)] > RouteOwnerBase) ++r;
  const std::int32_t tracks = n - r;
  const GpsSeconds now = Get_Now_Seconds();
  // A new tracklog or route has two points at least.
  const std::int32_t room = count + 1;
  if (view == 0) Grow_Data_Arrays_To(WaypointCount + room, PointCount);
  else Grow_Data_Arrays_To(WaypointCount, PointCount + room);

  if (view == 0) {
    // Runs from the end down so that no item is overwritten before it has moved. With 5 items,
    // index 2 and count 3, item 5 goes to 8 and item 3 to 6, which frees 3 to 5.
    for (std::int32_t i = n; i > index; --i) {
      const size_t a = size_t(i), b = size_t(i + count);
      WaypointLat[b] = WaypointLat[a];
      WaypointLon[b] = WaypointLon[a];
      WaypointName[b] = WaypointName[a];
      WaypointComment[b] = WaypointComment[a];
      WaypointTime[b] = WaypointTime[a];
      WaypointIcon[b] = WaypointIcon[a];
      WaypointStyleIndex[b] = WaypointStyleIndex[a];
      WaypointTextAngle[b] = WaypointTextAngle[a];
      WaypointAltitude[b] = WaypointAltitude[a];
    }
    for (std::int32_t k = 1; k <= count; ++k) {
      const size_t i = size_t(index + k);
      // Raised inside the loop because the comment below uses the running total. Two items added
      // to 5 are named WP0001 and WP0002 but numbered 6 and 7 in their comments.
      ++WaypointCount;
      WaypointLat[i] = WaypointLon[i] = -9999;
      WaypointName[i] = QStringLiteral("WP") + vb::Format(k, QStringLiteral("0000"));
      WaypointComment[i] = txt(12) + QLatin1Char(' ') + QString::number(WaypointCount);
      WaypointTime[i] = std::int32_t(now);
      WaypointIcon[i] = DefaultWaypointIcon;
      WaypointStyleIndex[i] = DefaultWaypointDisplay;
      WaypointTextAngle[i] = 0;
      WaypointAltitude[i] = 0;
    }
    if (WaypointCount < 0) WaypointCount = 0;
    if (PointCount < 2) PointCount = 0;
    return;
  }

  std::int32_t owner = 0;
  QString routeName;
  if (view == 1) {
    if (newOwner) {
      std::int32_t position = 0;
      Add_Track_Header(position);
      // Read after Add_Track_Header, so that the points belong to the header just added. They go
      // behind the last track point and before the routes.
      owner = TrackCount;
      index = tracks;
      if (count == 1) count = 2;
    } else {
      // Track points go among the track points only.
      index = std::min(index, tracks);
      owner = index == 0 ? 1 : PointOwner[size_t(index)];
    }
  } else {
    if (newOwner) {
      index = n;
      // The next number after the last route. If the last point is a track point, the maximum
      // picks RouteOwnerBase + 1 instead, the first route.
      owner = std::max(n > 0 ? PointOwner[size_t(n)] + 1 : 0, RouteOwnerBase + 1);
      routeName = txt(9) + QLatin1Char(' ') + QString::number(owner - RouteOwnerBase);
      if (count == 1) count = 2;
    } else if (index <= tracks) {
      // A place among the track points is moved to the head of the first route, which the new
      // points then join.
      index = tracks;
      owner = RouteOwnerBase + 1;
      routeName = txt(9) + QStringLiteral(" 1");
    } else {
      owner = PointOwner[size_t(index)];
      const size_t k = size_t(index - tracks);
      routeName = k < RouteStops.size() ? RouteStops[k].RouteName : QString();
      if (routeName.isEmpty()) routeName = txt(9) + QLatin1Char(' ') + QString::number(owner - RouteOwnerBase);
    }
    if (std::int32_t(RouteStops.size()) <= r + count + 1) RouteStops.resize(size_t(r + count + 31));
  }
  if (PointCount + count + 1 >= std::int32_t(PointOwner.size())) Grow_Data_Arrays_To(WaypointCount, PointCount + count + 1);

  // Route records stay put when track points are added: with 7 track points, point 9 uses record
  // 2, and after 3 more it is point 12 less 10, still record 2.
  for (std::int32_t i = n; i > index; --i) {
    const size_t a = size_t(i), b = size_t(i + count);
    PointLat[b] = PointLat[a];
    PointLon[b] = PointLon[a];
    PointTime[b] = PointTime[a];
    PointAltitude[b] = PointAltitude[a];
    PointOwner[b] = PointOwner[a];
    // Route records sit at (point - track points): they move with route points only.
    if (view == 2) RouteStops[size_t(i + count - tracks)] = RouteStops[size_t(i - tracks)];
  }
  for (std::int32_t k = 1; k <= count; ++k) {
    const size_t i = size_t(index + k);
    PointLat[i] = PointLon[i] = -9999;
    PointTime[i] = std::int32_t(now);
    PointAltitude[i] = 0;
    PointOwner[i] = owner;
    ++PointCount;
    if (view == 2) {
      RouteStopInfo info;
      info.RouteName = routeName;
      info.Name = QStringLiteral("WP") + vb::Format(r + k, QStringLiteral("0000"));
      info.Comment = txt(12) + QLatin1Char(' ') + QString::number(WaypointCount);
      info.Symbol = 48;
      info.Display = 3;
      RouteStops[size_t(index + k - tracks)] = info;
    }
  }
  // The slot behind the last point gets owner 0, so that a comparison with the next owner also
  // ends the last tracklog or route.
  if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
  if (PointCount < 2) PointCount = 0;
  if (WaypointCount < 0) WaypointCount = 0;
}

void Remove_Whole_Tracks(const std::vector<std::int32_t>& numbers, bool routes) {
  const std::int32_t tracks = Track_Point_Count();
  const std::int32_t routeCount = PointCount > tracks ? PointOwner[size_t(PointCount)] - RouteOwnerBase : 0;
  const std::int32_t top = routes ? std::max(routeCount, 0) : TrackCount;
  std::vector<char> gone(size_t(top) + 1, 0);
  bool any = false;
  for (std::int32_t n : numbers)
    if (n >= 1 && n <= top) {
        gone[size_t(n)] = 1;
        any = true;
      }
  if (!any) return;
  // Old number to new, 0 for a removed one. Of 1 to 4 with 2 removed, 1 stays 1, 3 becomes 2 and 4
  // becomes 3.
  std::vector<std::int32_t> renumber(size_t(top) + 1, 0);
  for (std::int32_t o = 1, next = 0; o <= top; ++o)
    if (!gone[size_t(o)]) renumber[size_t(o)] = ++next;
  std::int32_t keptTracks = 0, next = 1;
  // Packs the arrays in place. The write position never passes the read position, so no point is
  // lost before it is read.
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    const std::int32_t o = PointOwner[size_t(i)];
    const bool route = o > RouteOwnerBase;
    std::int32_t kept = o;
    if (route == routes) {
      const std::int32_t n = route ? o - RouteOwnerBase : o;
      if (n >= 1 && n <= top) {
        if (gone[size_t(n)]) continue;
        kept = route ? RouteOwnerBase + renumber[size_t(n)] : renumber[size_t(n)];
      }
    }
    // Track points come first, so this count is final by the time the first route record needs it.
    if (!route) ++keptTracks;
    const size_t a = size_t(i), b = size_t(next);
    PointLat[b] = PointLat[a];
    PointLon[b] = PointLon[a];
    PointTime[b] = PointTime[a];
    PointAltitude[b] = PointAltitude[a];
    PointOwner[b] = kept;
    // A route point's record sits at (point - track points).
    if (route && size_t(i - tracks) < RouteStops.size() && size_t(next - keptTracks) < RouteStops.size())
      RouteStops[size_t(next - keptTracks)] = RouteStops[size_t(i - tracks)];
    ++next;
  }
  for (std::int32_t i = next; i <= PointCount + 1 && size_t(i) < PointOwner.size(); ++i) PointOwner[size_t(i)] = 0;
  PointCount = next - 1;
  if (!routes) {
    // Going upward is safe for the headers because a new number is never above the old one.
    for (std::int32_t o = 1; o <= top; ++o) {
      const std::int32_t n = renumber[size_t(o)];
      if (n == 0 || n == o) continue;
      TrackName[size_t(n)] = TrackName[size_t(o)];
      TrackColour[size_t(n)] = TrackColour[size_t(o)];
      TrackStyle[size_t(n)] = TrackStyle[size_t(o)];
      TrackDisplayLimit[size_t(n)] = TrackDisplayLimit[size_t(o)];
    }
    TrackCount = top > 0 ? *std::max_element(renumber.begin(), renumber.end()) : 0;
  }
  if (PointCount < 2) PointCount = 0;
  DataModified = -1;
}

