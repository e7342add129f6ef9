/*
 * Moves the selection to and from the clipboard and merges a received block into the live data
 * arrays. Copying gathers the selected records in Selected_Contents, and the block writer turns
 * them into bytes; pasting reads the bytes back and passes them to Apply_Clipboard_Contents. The
 * global arrays count from 1, and track points come before route points in the same arrays, so a
 * paste of points rebuilds the route part behind the tracks. Owner numbers tie points to their
 * track or route, and RouteStops runs parallel to the route points alone.
 */
#include "editing/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

#include "core/data.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/styles.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/long_operation.h"
#include "editing/delete.h"
#include "editing/editing_window.h"
#include "editing/selection_commands.h"
#include "core/variables.h"
#include "render/map_view.h"

namespace {

bool drawing() { return Long_Operation().Drawing_In_Progress(); }

// Either coordinate at -9999 means that the record has no position.
bool hasPosition(double lat, double lon) { return lat != -9999 && lon != -9999; }

// Needs p of at least 1, because Starts comes from comparing the owner with that of the point
// before; a change of owner opens a new track or route.
ClipPoint pointOf(std::int32_t p) {
  ClipPoint c;
  c.Lat = PointLat[size_t(p)];
  c.Lon = PointLon[size_t(p)];
  c.Time = PointTime[size_t(p)];
  c.Altitude = PointAltitude[size_t(p)];
  c.Starts = PointOwner[size_t(p)] != PointOwner[size_t(p - 1)] ? 1 : 0;
  return c;
}

// The two extra entries are the unused slot 0 and one spare behind the last item.
void ensureSize(std::vector<std::int32_t>& list, std::int32_t count) {
  if (list.size() < size_t(count) + 2) list.resize(size_t(count) + 2);
}

void convert(double& lat, double& lon, std::int16_t from) {
  if (!hasPosition(lat, lon)) return;  // no position stays no position
  if (from != CurrentDatum) qlrlib::ConvDatum(&lat, &lon, from, CurrentDatum);
  Clamp_Coordinates(lon, lat);
}

}  // namespace

ClipboardContents Selected_Contents() {
  ClipboardContents c;
  c.Datum = CurrentDatum;
  // The extension below rewrites the selection to cover whole tracks and routes, so the user's own
  // selection is kept here and put back at the end.
  const std::vector<std::int32_t> keptPoints = SelectedPoints;
  const std::int32_t keptCount = SelectedPointCount;
  if (SelectedPointCount > 0) {
    Extend_Selection_To_Tracks(true);
    const std::int32_t trackPoints = Track_Point_Count();
    std::vector<std::int32_t> tracks, routes;
    for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
      const std::int32_t p = SelectedPoints[size_t(k)];
      if (p < 1 || p > PointCount) continue;
      (Is_Route_Owner(PointOwner[size_t(p)]) ? routes : tracks).push_back(p);
    }
    if (tracks.size() >= 2) {
      for (std::int32_t p : tracks) {
        c.TrackPoints.push_back(pointOf(p));
        // Only a point that opens a track adds a header; the block reader later rejects a block
        // whose header count differs from its number of Starts flags.
        if (!c.TrackPoints.back().Starts) continue;
        const std::int32_t t = PointOwner[size_t(p)];
        ClipTrackHeader h;
        if (t >= 1 && t <= TrackCount) {
          h.Name = TrackName[size_t(t)];
          h.Colour = TrackColour[size_t(t)];
          h.Style = TrackStyle[size_t(t)];
          h.DisplayLimit = TrackDisplayLimit[size_t(t)];
        }
        c.Tracks.push_back(h);
      }
      c.TrackPoints.front().Starts = 1;  // the first copied point always opens a track
      if (c.Tracks.empty()) c.Tracks.push_back({});
    }
    for (std::int32_t p : routes) {
      ClipPoint r = pointOf(p);
      // Route records count from 1 behind the last track point: with 100 track points, point 103
      // reads RouteStops[3].
      const std::int32_t record = p - trackPoints;
      if (record >= 1 && size_t(record) < RouteStops.size()) r.Stop = RouteStops[size_t(record)];
      c.RoutePoints.push_back(r);
    }
    if (!c.RoutePoints.empty()) c.RoutePoints.front().Starts = 1;
  }
  for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
    const std::int32_t i = SelectedWaypoints[size_t(k)];
    if (i < 1 || i > WaypointCount) continue;
    ClipWaypoint w;
    w.Lat = WaypointLat[size_t(i)];
    w.Lon = WaypointLon[size_t(i)];
    w.Time = WaypointTime[size_t(i)];
    w.Name = WaypointName[size_t(i)];
    w.Comment = WaypointComment[size_t(i)];
    w.Symbol = WaypointIcon[size_t(i)];
    w.Style = WaypointStyleIndex[size_t(i)];
    w.Angle = WaypointTextAngle[size_t(i)];
    w.Altitude = WaypointAltitude[size_t(i)];
    c.Waypoints.push_back(w);
  }
  // The style table goes along in its own order, so a waypoint's 1-based style number still finds
  // its entry: number 1 is Styles[0]. Without waypoints no styles are copied.
  if (!c.Waypoints.empty())
    for (std::int16_t s = 1; s <= WaypointStyleCount && size_t(s) < WaypointStyles.size(); ++s)
      c.Styles.push_back(WaypointStyles[size_t(s)]);
  SelectedPoints = keptPoints;
  SelectedPointCount = keptCount;
  return c;
}

void Copy_Data(bool cut) {
  // The picture goes on first because clear and setImage replace what the clipboard holds; it is
  // placed even when nothing is selected. Without a QGuiApplication this step is skipped.
  if (QClipboard* cb = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr) {
    cb->clear();
    cb->setImage(Editing_Window().Map_Picture());
  }
  // A live source keeps running: the copy does not touch LiveSource.
  if (SelectedPointCount <= 0 && SelectedWaypointCount <= 0) return;
  const QByteArray block = Write_Clipboard_Block(Selected_Contents());
  try {
    qlrlib::LoadBinaryDatatoClipBoard(std::int32_t(block.size()), reinterpret_cast<const std::uint8_t*>(block.constData()));
  } catch (const qlrlib::LibraryError&) {
    // Leaving here also skips the deletion, so a cut whose block did not reach the clipboard
    // removes no data.
    return;
  }
  if (cut) {
    // AskBeforeDelete is 0 only during this deletion and then gets the user's value back.
    const std::int16_t ask = AskBeforeDelete;
    AskBeforeDelete = 0;
    Delete_Selected(true, true);
    AskBeforeDelete = ask;
  }
}

bool Apply_Clipboard_Contents(const ClipboardContents& c) {
  const std::int32_t T = std::int32_t(c.Tracks.size()), P = std::int32_t(c.TrackPoints.size()),
                     R = std::int32_t(c.RoutePoints.size()), W = std::int32_t(c.Waypoints.size());
  const std::int32_t S = std::int32_t(c.Styles.size());
  if (W <= 0 && T <= 0 && R < 1) return false;
  DataModified = -1;
  // The selection starts empty because the appending code below refills it with pasted items.
  SelectedPointCount = SelectedWaypointCount = 0;

  if (P > 0 || R > 0) {
    const std::int32_t old = PointCount;
    Grow_Data_Arrays_To(WaypointCount, old + P + R);
    ensureSize(SelectedPoints, old + P + R);
    TrackListChanged = -1;
    // The routes begin right after the track points, so N is the number of old route points: 120
    // points with 100 in tracks give N = 20. The undo data is saved before any point moves.
    const std::int32_t tracksBefore = Track_Point_Count();
    const std::int32_t N = old - tracksBefore;
    Save_Track_Undo(4, old - N, old);
    if (W > 0) UndoState = 4;
    // The old routes come back behind the pasted ones: keep them aside.
    std::vector<ClipPoint> oldRoutes;
    std::vector<std::int32_t> oldOwners;
    for (std::int32_t p = tracksBefore + 1; p <= old; ++p) {
      ClipPoint r = pointOf(p);
      const std::int32_t record = p - tracksBefore;
      if (size_t(record) < RouteStops.size()) r.Stop = RouteStops[size_t(record)];
      oldRoutes.push_back(r);
      oldOwners.push_back(PointOwner[size_t(p)]);
    }
    // Cutting the count back to the tracks lets the pasted points overwrite the old routes' slots,
    // which is why those were copied first.
    PointCount = tracksBefore;
    if (RouteStops.size() < size_t(R + N) + 2) RouteStops.resize(size_t(R + N) + 2);

    // Adds one point after the last, converted to the current datum. It is selected only if it has
    // the same owner as the point before it: a track pasted at 11 to 13 selects 12 and 13.
    auto append = [&](const ClipPoint& q, std::int32_t owner) {
      PointCount += 1;
      const size_t i = size_t(PointCount);
      double lat = q.Lat, lon = q.Lon;
      convert(lat, lon, c.Datum);
      PointLat[i] = lat;
      PointLon[i] = lon;
      PointTime[i] = q.Time;
      PointAltitude[i] = q.Altitude;
      PointOwner[i] = owner;
      if (owner == PointOwner[i - 1] && size_t(SelectedPointCount) + 1 < SelectedPoints.size())
        SelectedPoints[size_t(++SelectedPointCount)] = PointCount;
    };
    if (P >= 2) {
      // Numbering goes on from the last track point's owner, and each Starts flag raises it by
      // one: after owner 4, the flags 1, 0, 0, 1, 0 give 5, 5, 5, 6, 6.
      std::int32_t owner = tracksBefore > 0 ? PointOwner[size_t(tracksBefore)] : 0;
      for (const ClipTrackHeader& h : c.Tracks) {
        TrackCount += 1;
        Grow_Track_Arrays();
        const std::int32_t at = TrackCount;
        TrackName[size_t(at)] = h.Name;
        TrackColour[size_t(at)] = h.Colour;
        TrackStyle[size_t(at)] = h.Style;
        TrackDisplayLimit[size_t(at)] = h.DisplayLimit;
      }
      for (const ClipPoint& q : c.TrackPoints) append(q, owner += q.Starts);
    }
    // Route records count from the new end of the tracks, so this is taken after the pasted tracks
    // and before the first route point.
    const std::int32_t trackPoints = PointCount;
    std::int32_t route = RouteOwnerBase;
    for (const ClipPoint& q : c.RoutePoints) {
      append(q, route += q.Starts);
      RouteStops[size_t(PointCount - trackPoints)] = q.Stop;
    }
    // Each pasted route used one number from RouteOwnerBase + 1 upwards, so the old routes move up
    // by that many: two pasted routes turn the old RouteOwnerBase + 1 into RouteOwnerBase + 3. The
    // old points are already in the current datum, so they return without conversion.
    const std::int32_t raise = route - RouteOwnerBase;
    for (size_t j = 0; j < oldRoutes.size(); ++j) {
      PointCount += 1;
      const size_t i = size_t(PointCount);
      PointLat[i] = oldRoutes[j].Lat;
      PointLon[i] = oldRoutes[j].Lon;
      PointTime[i] = oldRoutes[j].Time;
      PointAltitude[i] = oldRoutes[j].Altitude;
      PointOwner[i] = oldOwners[j] + raise;
      RouteStops[size_t(PointCount - trackPoints)] = oldRoutes[j].Stop;
    }
    // The slot behind the last point gets owner 0, so no earlier owner number remains there.
    PointOwner[size_t(PointCount) + 1] = 0;
  }

  if (W > 0) {
    Save_Waypoint_Undo(4, 0, 0);
    WaypointListChanged = -1;
    // Translates the block's 1-based style numbers into those Add_Text_Style returns here; entries
    // of 0 or less lead to the default display below.
    std::vector<std::int16_t> mapped(size_t(S) + 1, 0);
    for (std::int32_t s = 1; s <= S; ++s) {
      WaypointStyle style = c.Styles[size_t(s - 1)];
      mapped[size_t(s)] = Add_Text_Style(style, false);
    }
    Grow_Data_Arrays_To(WaypointCount + W, PointCount);
    ensureSize(SelectedWaypoints, WaypointCount + W);
    for (const ClipWaypoint& w : c.Waypoints) {
      WaypointCount += 1;
      const size_t i = size_t(WaypointCount);
      double lat = w.Lat, lon = w.Lon;
      convert(lat, lon, c.Datum);
      WaypointLat[i] = lat;
      WaypointLon[i] = lon;
      WaypointTime[i] = w.Time;
      WaypointName[i] = w.Name;
      WaypointComment[i] = w.Comment;
      WaypointIcon[i] = w.Symbol;
      // A number beyond the block's table is first read as 3: with S = 5, style 9 takes mapped[3];
      // with S = 2, 3 is still out of range and the default display is used.
      std::int32_t style = w.Style > S ? 3 : w.Style;
      // A style the block does not hold (a foreign block) takes the default display.
      style = style >= 1 && style <= S && mapped[size_t(style)] > 0 ? mapped[size_t(style)] : DefaultWaypointDisplay;
      WaypointStyleIndex[i] = std::int16_t(style);
      WaypointTextAngle[i] = w.Angle;
      WaypointAltitude[i] = w.Altitude;
      if (size_t(SelectedWaypointCount) + 1 < SelectedWaypoints.size())
        SelectedWaypoints[size_t(++SelectedWaypointCount)] = WaypointCount;
    }
  }
  return true;
}

void Paste_Data() {
  std::vector<std::uint8_t> bytes;
  try {
    // The first call, with 1 and no buffer, gets the size; the second, with 0, fills a buffer of
    // that size.
    const std::int32_t size = qlrlib::GetBinaryDataFromClipBoard(1, nullptr);
    if (size <= 0) return;
    bytes.assign(size_t(size), 0);
    // The library hands over the very bytes it measured.
    if (qlrlib::GetBinaryDataFromClipBoard(0, bytes.data()) != size) return;
  } catch (const qlrlib::LibraryError&) {
    return;
  }
  // Has to be read before the paste, which changes these counts.
  const bool wasEmpty = PointCount == 0 && WaypointCount == 0 && ImageCount == 0;
  ClipboardContents c;
  if (!Read_Clipboard_Block(bytes.data(), bytes.size(), c)) return;
  if (!Apply_Clipboard_Contents(c)) return;
  // Starting as true skips both searches when the program held no data; otherwise the first
  // selected item found outside the view ends them.
  bool outside = wasEmpty;
  auto out = [](double lat, double lon) {
    const float la = float(lat), lo = float(lon);
    return la < ViewLatMin || la > ViewLatMax || lo < ViewLonMin || lo > ViewLonMax;
  };
  for (std::int32_t k = 1; k <= SelectedWaypointCount && !outside; ++k) {
    const size_t i = size_t(SelectedWaypoints[size_t(k)]);
    if (hasPosition(WaypointLat[i], WaypointLon[i])) outside = out(WaypointLat[i], WaypointLon[i]);
  }
  for (std::int32_t k = 1; k <= SelectedPointCount && !outside; ++k) {
    const size_t i = size_t(SelectedPoints[size_t(k)]);
    outside = out(PointLat[i], PointLon[i]);
  }
  // The full redraw is left out while a drawing is in progress; the Mostra_Marcados branch does
  // not test for that.
  if (outside)
    Mostra_Marcados();
  else if (!drawing())
    render::Map_View().Redraw(render::RedrawKind::Full);
}
