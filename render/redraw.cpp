/*
 * Draws the map on MapSurface and keeps a metafile of the picture for cheap replays. A full draw
 * opens a new recording, runs the layers and then moves the handle from RecordingMetafile to
 * CachedMetafile; a quick draw replays that cache, shifted and stretched to the moved view. Adding
 * a single track or waypoint replays the old cache into a new recording, draws the item and makes
 * the result the cache. The view edges, the surface's scale and the visible counts are shared
 * state, set before the layers run.
 */
#include "core/map_values.h"
#include "render/redraw.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/library.h"
#include "core/extents.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/styles.h"
#include "core/long_operation.h"
#include "core/status_panels.h"
#include "core/main_window.h"
#include "lang/texts.h"
#include "render/builders.h"
#include "render/geometry.h"
#include "render/grid.h"
#include "render/layers.h"
#include "render/map_overlays.h"
#include "render/map_view.h"
#include "render/vector_map_layer.h"
#include "core/image_values.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/server_state.h"

using namespace render;

namespace {

// The library's recording device context (system variable 13) back to none.
void Stop_Vector_Map_Recording() { Load_System_Vars(13, 0); }

bool Minimized() { return Main_Window().Is_Minimized(); }

// Sets the surface's user scale from the view (geographic or grid, north-up or turned).
void Set_View_Scale(Surface& s) {
  double l = ViewLonMin, t = ViewLatMax, r = ViewLonMax, b = ViewLatMin;
  if (GridMode) {
    double nSW = ViewLatMin, eSW = ViewLonMin, nNE = ViewLatMax, eNE = ViewLonMax;
    QString z;
    Geo_To_Grid(nSW, eSW, z);
    Geo_To_Grid(nNE, eNE, z);
    l = eSW; t = nNE; r = eNE; b = nSW;
  }
  // Turned, both axes swap ends, so the width becomes negative and the height positive.
  if (ViewRotated == 1) {
    std::swap(l, r);
    std::swap(t, b);
  }
  // Height is bottom minus top: latitudes 40 to 42 give top 42 and height -2 with north up, top 40
  // and height 2 when turned.
  s.scale = UserScale{l, t, r - l, b - t};
  // Play_Cache divides by both spans, so neither may stay zero.
  if (s.scale.width == 0) s.scale.width = 1e-9;
  if (s.scale.height == 0) s.scale.height = -1e-9;
}

// Without an open recording the cache stays, as after a full draw of a minimised window. Otherwise
// the old cache must already be deleted, because its handle is overwritten here.
void Close_Recording() {
  if (!RecordingMetafile) return;
  CachedMetafile = RecordingMetafile;
  RecordingMetafile = 0;
}

// The recording takes the surface's pixel size, which Play_Cache compares later to choose between
// a plain shift and a stretch.
std::int32_t New_Recording() {
  Surface* s = MapSurface;
  return Create_Metafile(s ? s->pixelWidth() : 1, s ? s->pixelHeight() : 1);
}

}  // namespace

void Draw(std::uint8_t flag) {
  Map_Overlays().Hide_Rubber_Bands();
  if (HoverTipFlags & 1) Map_Overlays().Hide_Hover_Tip();
  if (ToolArmed && ToolPointCount > 0) ToolPointCount = 0;
  const bool full = flag == 0;
  // With the window minimised or no surface nothing is painted, but a full draw still runs the
  // closing steps that update the panels and restore the pointer.
  const bool minimized = Minimized() || !MapSurface;
  if (!minimized) {
    Surface& s = *MapSurface;
    // The line width is shared with printing, so it is borrowed for this draw and put back at the
    // end.
    const std::uint8_t savedWidth = PrinterLineWidth;
    PrinterLineWidth = 1;
    DrawingInProgress = -1;
    if (full) {
      Long_Operation().Set_Busy(true);
      if ((WaypointCount > 500 || PointCount > 10000) && !LiveSource) {
        Long_Operation().Enable(false);
        QString hint = std::size_t(288) < UIText.size() ? UIText[288] : QString();
        Status_Panels().Set_Panel_Text(2, hint + QStringLiteral("..."));
        Status_Panels().Set_Panel_Picture(2, 2001);
      }
    }
    VisibleWaypointCount = 0;
    VisiblePointCount = 0;
    if (ViewLatMin > ViewLatMax) std::swap(ViewLatMin, ViewLatMax);
    if (ViewLonMin > ViewLonMax) std::swap(ViewLonMin, ViewLonMax);
    // A quick draw allows the grid if the pan began in it or an image is being modified.
    // Play_Cache picks the pan-start spans by the current GridMode, so the two have to agree.
    const bool allowGrid = full || PanStartGridMode || ImageModifyMode;
    try {
      ::Fit_View_Aspect(float(double(s.pixelWidth()) / std::max(1, s.pixelHeight())), allowGrid, 0);
    } catch (const std::exception&) {
      // Without the library the view keeps its edges and is drawn geographically.
    }
    s.setPen(Pen{PS_SOLID, 1, s.pen().colour});
    s.setRop(R2_COPYPEN);
    if (GridMode) {
      double nNE = ViewLatMax, eNE = ViewLonMax, nSW = ViewLatMin, eSW = ViewLonMin;
      QString z;
      Geo_To_Grid(nNE, eNE, z);
      Geo_To_Grid(nSW, eSW, z);
      ViewWidthMetres = float(eNE - eSW);
    } else {
      // A degree of longitude shrinks towards the poles, to about half its equator length at
      // latitude 60, so the width is measured along the middle latitude.
      double mid = (double(ViewLatMin) + ViewLatMax) / 2;
      ViewWidthMetres = float(Sphere_Distance(ViewLonMin, mid, ViewLonMax, mid));
    }
    // Calc_Scale reads the surface's scale width in grid mode and ViewWidthMetres otherwise, so
    // both must be set by now.
    Set_View_Scale(s);
    Calc_Scale(-1);
    bool played = false;
    // While a current image is being modified the replay waits until just before Draw_Image;
    // played keeps it from happening twice.
    if (!full && CachedMetafile && !(ImageModifyMode && CurrentImage)) {
      s.setTextColour(DarkBackground ? RGBc(255, 255, 255) : 0);
      Play_Cache();
      played = true;
    }
    if (full) {
      if (CachedMetafile) {
        Delete_Metafile(CachedMetafile);
        CachedMetafile = 0;
      }
      // Layers drawn from here until Close_Recording belong to the cached picture. An aborted draw
      // also reaches Close_Recording, so its cache holds just what was drawn by then.
      RecordingMetafile = New_Recording();
      // The vector maps hand the library a recording device context of their own and keep
      // its picture in this recording.
      Stop_Vector_Map_Recording();
      if (LoadedMapCount) Vector_Map_Layer().Draw_Vector_Maps();
      if (CatalogCount > 0 && CatalogShowImages) Draw_Catalog_Frames();
    }
    if (ShowMapImages) {
      if (!full && ImageModifyMode && CachedMetafile && !played) Play_Cache();
      Draw_Image(flag);
    }
    if ((ShowMapImages || LoadedMapCount) && ColourTracksByNumber && WideMapLines) PrinterLineWidth = 2;
    if (full) {
      bool aborted = false;
      std::int32_t first = 1;
      // Track points stand before route points, so the first point tells whether there are tracks
      // and the last one whether there are routes.
      if (ShowTracks && PointCount > 1 && PointOwner[1] < RouteOwnerBase) {
        Draw_Lines(first, 0);
        if (AbortRequested) {
          SelectedPointCount = 0;
          aborted = true;
        }
      }
      if (!aborted) {
        if (ShowRoutes && PointCount >= 1 && PointOwner[std::size_t(PointCount)] >= RouteOwnerBase) {
          // If first is not on a route point, walk back from the last point through the closing
          // run of route points. With owners track, track, route, route, route, first goes from 5
          // to 3.
          if (first < 1 || first > PointCount || PointOwner[std::size_t(first)] < RouteOwnerBase) {
            PointOwner[0] = 0;
            first = PointCount;
            while (first > 1 && PointOwner[std::size_t(first) - 1] >= RouteOwnerBase) --first;
          }
          Draw_Routes(first, 0);
        }
        s.setPen(Pen{PS_SOLID, 1, s.pen().colour});
        if ((ShowTracks || ShowRoutes) && SelectedPointCount > 0 && !SimulationMode) Draw_Marked();
        if (ShowTrackLabels && VisiblePointCount > 0) Draw_Labels();
        if (ShowWaypoints && WaypointCount > 0) {
          Draw_Waypoints(0, 1);
          if (AbortRequested) {
            if (!GridMode) s.scale = UserScale{ViewLonMin, ViewLatMax, double(ViewLonMax) - ViewLonMin,
                                               double(ViewLatMin) - ViewLatMax};
            SelectedPointCount = 0;
            SelectedWaypointCount = 0;
          }
        }
      }
    }
    PrinterLineWidth = savedWidth;
  }
  if (full) {
    Close_Recording();
    Stop_Vector_Map_Recording();  // never into a closed metafile
    // These limits lie below the 500 and 10000 that disable the window, so with unchanged counts
    // and LiveSource a disabled window is enabled again.
    if ((WaypointCount > 199 || PointCount > 499) && !LiveSource) Long_Operation().Enable(true);
    Show_Coordinate_Panels();
    Mostra_Dados_StatusBar();
    // The abort hint's picture goes with the hint; the map tool's pointer gives panel 2 its own.
    Status_Panels().Set_Panel_Picture(2, 0);
    Long_Operation().Set_Busy(false);
    Map_View().Restore_Pointer();
  }
  // Cleared only after the layers have tested it, and before the next redraw could mistake it for
  // its own abort.
  AbortRequested = 0;
  if (!minimized) {
    // The scale bar and the grid come after the recording is closed, so they are not in the cache
    // and are drawn afresh for the new view.
    if (ShowScaleBar) Draw_Scale(-1);
    if (ShowGrid) Grad(flag);
    if (ImageModifyMode) {
      Surface& s = *MapSurface;
      // In XOR mode, drawing the same cross a second time takes it away again.
      s.setRop(R2_XORPEN);
      s.setPen(Pen{PS_SOLID, 1, RGBc(255, 10, 0)});
      int px = Nearest(s.toPixelX(MouseGridX)), py = Nearest(s.toPixelY(MouseGridY));
      s.line(s.pixelWidth(), py, 0, py);
      s.line(px, s.pixelHeight(), px, 0);
      s.setRop(R2_COPYPEN);
    }
  }
  DrawingInProgress = 0;
  ServerRedrawTicks = 0;
  // A quick draw does not refresh the surface itself; its caller brings the picture to the screen.
  if (full && MapSurface) MapSurface->refresh();
}

void Play_Cache() {
  Surface* sp = MapSurface;
  if (!sp) return;
  Surface& s = *sp;
  // The shift is the way from the pan start's top left corner to the present one, in pixels. At
  // 1000 pixels for 2 degrees, a left edge moved from 10 to 10.5 gives dx = -250, so the picture
  // slides left.
  double cx = ViewLonMin, cy = ViewLatMax, dx0 = PanStartLonMin, dy0 = PanStartLatMax;
  if (GridMode) {
    QString z;
    Geo_To_Grid(cy, cx, z);
    Geo_To_Grid(dy0, dx0, z);
  }
  const UserScale saved = s.scale;
  const double absH = std::fabs(saved.height), absW = std::fabs(saved.width);
  double py = s.pixelHeight() / absH, px = s.pixelWidth() / absW;
  if (ViewRotated) { py = -py; px = -px; }
  double dx = 0, dy = 0;
  // The cached picture stays in place while a current image is being modified, unless it is the
  // calibration image.
  if (!(ImageModifyMode && CurrentImage && !CalibrationImage)) {
    dx = std::floor((dx0 - cx) * px);
    dy = std::floor((cy - dy0) * py);
  }
  const double spanX = GridMode ? PanStartScaleWidth : PanStartLonSpan;
  const double spanY = GridMode ? PanStartScaleHeight : PanStartLatSpan;
  // The pixel size the pan-start view has at the present scale: 1000 pixels that covered 2 degrees
  // and now cover 1 give vx = 2000 and a stretch of 2.
  const int vx = Nearest(s.pixelWidth() * spanX / absW), vy = Nearest(s.pixelHeight() * spanY / absH);
  RecordingSurface* cache = CachedMetafile ? Metafile(CachedMetafile) : nullptr;
  if (cache) {
    const double sx = double(vx) / std::max(1, s.pixelWidth());
    const double sy = double(vy) / std::max(1, s.pixelHeight());
    // With every size equal the picture needs no stretching, so whole-pixel shifting is enough. In
    // the other case a zero factor, as from a zero pan-start span, is taken as 1.
    if (vx == s.pixelWidth() && vy == s.pixelHeight() && cache->pixelWidth() == s.pixelWidth() &&
        cache->pixelHeight() == s.pixelHeight())
      cache->playShifted(s, int(dx), int(dy));
    else
      cache->playOn(s, dx, dy, sx == 0 ? 1 : sx, sy == 0 ? 1 : sy);
  }
  // What is drawn after the replay must find the view's own scale again.
  s.scale = saved;
}

void Draw_One_Track(std::int32_t n) {
  if (!MapSurface) return;
  const std::uint8_t savedWidth = PrinterLineWidth;
  PrinterLineWidth = ((LoadedMapCount || ShowMapImages) && ColourTracksByNumber && WideMapLines) ? 2 : 1;
  // Searches back for the last point of owner n, then for the start of its run; the points of one
  // owner must be consecutive. With no such point nothing is drawn and the cache stays.
  std::int32_t last = PointCount;
  while (last >= 1 && PointOwner[std::size_t(last)] != n) --last;
  if (last < 1) { PrinterLineWidth = savedWidth; return; }
  std::int32_t first = last;
  while (first > 1 && PointOwner[std::size_t(first) - 1] == n) --first;
  std::int32_t k = 0;
  // Drops the entries n already has, so that drawing it again does not list its points twice. The
  // write index k never passes j, so this works in place: 3, 4, 7 with 4 owned by n becomes 3, 7.
  for (std::int32_t j = 1; j <= VisiblePointCount; ++j) {
    std::int32_t v = VisiblePoints[std::size_t(j)];
    if (OwnerAt_Safe(v) != n) VisiblePoints[std::size_t(++k)] = v;
  }
  VisiblePointCount = k;
  MapSurface->setRop(R2_COPYPEN);
  RecordingMetafile = New_Recording();
  if (CachedMetafile) {
    // The old picture goes into the new recording first, so the added item lies on top of it.
    if (RecordingSurface* old = Metafile(CachedMetafile)) old->playOn(*Metafile(RecordingMetafile));
    Delete_Metafile(CachedMetafile);
    CachedMetafile = 0;
  }
  // Owner numbers from RouteOwnerBase upwards are routes, lower ones are tracklogs.
  if (n > RouteOwnerBase - 1) Draw_Routes(first, -1);
  else Draw_Lines(first, -1);
  Close_Recording();
  // The kept entries and the appended ones are each ascending: merge the two runs.
  if (k > 0 && VisiblePointCount > k) {
    // Entries count from 1, hence the offset. Kept 3, 9 and appended 5, 6 become 3, 5, 6, 9.
    auto b = VisiblePoints.begin() + 1;
    std::inplace_merge(b, b + k, b + VisiblePointCount);
  }
  Mostra_Dados_StatusBar();
  PrinterLineWidth = savedWidth;
  MapSurface->refresh();
}

void Fast_Waypoints(std::int32_t index, std::int16_t formOnly) {
  if (!MapSurface || index < 1 || index > WaypointCount) return;
  Map_Overlays().Hide_Rubber_Bands();
  MapSurface->setRop(R2_COPYPEN);
  // Returns before a recording is opened, so the form stays out of the cache and the next replay
  // shows the picture without it.
  if (formOnly) {
    Draw_Waypoints(index, 0);
    return;
  }
  RecordingMetafile = New_Recording();
  if (CachedMetafile) {
    if (RecordingSurface* old = Metafile(CachedMetafile)) old->playOn(*Metafile(RecordingMetafile));
    Delete_Metafile(CachedMetafile);
    CachedMetafile = 0;
  }
  int st = WaypointStyleIndex[std::size_t(index)];
  if (st >= 1 && st <= WaypointStyleCount) MapSurface->setTextColour(COLORREF(WaypointStyles[std::size_t(st)].TextColour));
  Draw_Waypoints(index, 1);
  Close_Recording();
  // A waypoint added without a full redraw is counted at once, as a drawn track is.
  Mostra_Dados_StatusBar();
}

