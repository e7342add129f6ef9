/*
 * Puts the program's global state into a known condition and lets a test build a document in it,
 * point by point, without loading a file. SetUp empties the arrays, sets the display options and
 * installs a recording surface as render::MapSurface. The Add_ helpers then append to the global
 * arrays, which count from 1, a test calls a drawing layer, and Ops picks what was recorded.
 * Tracks go in before routes, because Add_Route numbers its stops from the end of the track
 * points.
 */
#pragma once
// Small documents built in code for the map layer tests, drawn on a recording surface.

#include <QApplication>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/colours.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/styles.h"
#include "lang/texts.h"
#include "render/builders.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"
#include "support/absent_map.h"
#include "support/absent_window.h"

using LatLon = std::pair<double, double>;

// QApplication keeps references to argc and argv for as long as it lives, so they are static. The
// application is made once per process and never deleted, and one that already exists is used as
// it is.
inline void Ensure_App() {
  static int argc = 1;
  static char name[] = "test_render";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The window of these tests: it may be minimised, and keeps every enabling in turn.
struct TestWindow : AbsentWindow {
  bool minimized = false;
  std::vector<bool> enables;
  bool Is_Minimized() override { return minimized; }
  void Enable(bool on) override {
    enables.push_back(on);
    AbsentWindow::Enable(on);
  }
};

// The map of these tests: Esc may be pressed at every pass of the events.
struct TestMap : AbsentMap {
  bool escOnEvents = false;
  // The flag is raised after the base class has run its own pass, so the drawing code finds it on
  // return from the call. As for the other switches here, -1 means true.
  void Let_Events_Run() override {
    AbsentMap::Let_Events_Run();
    if (escOnEvents) AbortRequested = -1;
  }
};

class RenderDoc : public testing::Test {
 public:
  std::unique_ptr<render::RecordingSurface> rec;
  std::unique_ptr<TestWindow> window;
  std::optional<TestMap> map;

  // Some tests call this again in mid-test to start a second case, so it must reset everything
  // that a test may have changed. Texts are loaded once per process.
  void SetUp() override {
    Ensure_App();
    static bool texts = false;
    if (!texts) { Load_English_Texts(); texts = true; }
    WaypointCount = PointCount = TrackCount = 0;
    SelectedWaypointCount = SelectedPointCount = VisibleWaypointCount = VisiblePointCount = 0;
    Reset_Data_Arrays();
    // Entry 0 is a spare, which leaves places 1 to 1000.
    VisiblePoints.assign(1001, 0);
    Create_Default_Styles();
    DefaultFontName = QStringLiteral("DejaVu Sans");
    for (int i = 1; i <= WaypointStyleCount; ++i) Set_Face_Name(WaypointStyles[size_t(i)], DefaultFontName);
    static const std::uint8_t table[13] = {6, 9, 12, 10, 2, 13, 1, 4, 14, 11, 5, 0, 15};
    for (size_t i = 0; i < 13; ++i) TrackColourTable[i] = table[i];
    AlwaysNameTracks = 0;
    ShowWaypoints = ShowTracks = ShowRoutes = ShowWaypointLabels = ShowTrackLabels = -1;
    ShowGrid = 0;
    ShowScaleBar = -1;
    WaypointTextScales = 0;
    ColourTracksByNumber = 0;
    DarkBackground = 0;
    MapBackColor = Rgb(255, 255, 255);
    GridColor = Rgb(0, 0, 255);
    LabelColor = Rgb(0, 0, 0);
    LabelFontName = DefaultFontName;
    LabelFontSize = 12;
    LabelBold = LabelItalic = 0;
    PrinterLineWidth = 1;
    WideMapLines = 0;
    ImperialUnits = 0;
    LengthUnitName = QStringLiteral("km");
    CoordinateFormat = QStringLiteral("dd.ddddd");
    SemiMajorAxis = 6378137;
    ZoneExtrapolation = 1;
    ViewRotated = 0;
    GridMode = 0;
    SymbolSize = 16;
    ShowMapImages = 0;
    ImageModifyMode = 0;
    CatalogCount = 0;
    ImageCount = 0;
    CurrentImage = 0;
    PrintingInProgress = PreviewDrawing = 0;
    LiveSource = 0;
    AbortRequested = 0;
    // The handle is a global and may be left from an earlier test, so the metafile is released
    // before the handle is forgotten.
    if (CachedMetafile) { render::Delete_Metafile(CachedMetafile); CachedMetafile = 0; }
    // Both old objects are destroyed before new ones are made. Assigning the new window directly
    // would construct it while the old one still existed.
    map.reset();
    window.reset();
    window = std::make_unique<TestWindow>();
    map.emplace();
    // One degree is 1000 pixels each way, so latitude 0.8, longitude 0.3 falls on x = 300, y =
    // 200.
    Set_View(0, 0, 1, 1, 1000, 1000);
  }

  void TearDown() override {
    // The surface dies with the fixture, so the global pointer must not keep it. A pointer to some
    // other surface is left alone.
    if (render::MapSurface == rec.get()) render::MapSurface = nullptr;
  }

  // A recording surface of w x h pixels with the view west..east, south..north.
  void Set_View(double south, double west, double north, double east, int w, int h) {
    ViewLatMin = float(south); ViewLatMax = float(north); ViewLonMin = float(west); ViewLonMax = float(east);
    rec = std::make_unique<render::RecordingSurface>(w, h);
    // The height is negative because pixel rows run downwards while latitude rises. A new surface
    // also means that earlier recordings are gone.
    rec->scale = render::UserScale{west, north, east - west, south - north};
    render::MapSurface = rec.get();
  }

  // The view 0..1 by 0..1 without touching the surface.
  static void Set_View_Only() { ViewLatMin = 0; ViewLatMax = 1; ViewLonMin = 0; ViewLonMax = 1; }

  // Appends the points after the present last one and returns the index of the first. The count is
  // raised before the arrays grow, so that there is room for the writes below.
  static std::int32_t Add_Points(const std::vector<LatLon>& pts, std::int32_t owner) {
    const std::int32_t first = PointCount + 1;
    PointCount += std::int32_t(pts.size());
    PointGrowBound = std::max(PointGrowBound, PointCount - 1);
    Grow_Data_Arrays();
    for (size_t i = 0; i < pts.size(); ++i) {
      PointLat[size_t(first) + i] = pts[i].first;
      PointLon[size_t(first) + i] = pts[i].second;
      PointOwner[size_t(first) + i] = owner;
    }
    // Owner 0 marks the end of the points, and the next call overwrites it. With 4 points present
    // and 2 added, 5 and 6 are filled and 7 is the mark.
    PointOwner[size_t(PointCount) + 1] = 0;
    return first;
  }

  static std::int32_t Add_Track(const std::vector<LatLon>& pts, int style = 1, std::int32_t colour = Rgb(255, 0, 0),
                                const QString& name = QString()) {
    std::int32_t pos = 0;
    // From here on TrackCount is the index of the new track, and its points carry it as their
    // owner.
    Add_Track_Header(pos);
    TrackStyle[size_t(TrackCount)] = std::int16_t(style);
    TrackColour[size_t(TrackCount)] = colour;
    TrackName[size_t(TrackCount)] = name;
    Add_Points(pts, TrackCount);
    return TrackCount;
  }

  static void Add_Route(const std::vector<LatLon>& pts, int number, const QString& name = QString()) {
    std::int32_t first = Add_Points(pts, RouteOwnerBase + number);
    std::int32_t tp = Track_Point_Count();
    // Stops count from 1 after the track points, with one spare place past the last. With 2 track
    // points and a route of 2, points 3 and 4 are stops 1 and 2, and the size is at least 4.
    if (RouteStops.size() < size_t(PointCount - tp) + 2) RouteStops.resize(size_t(PointCount - tp) + 2);
    for (std::int32_t i = first; i <= PointCount; ++i) RouteStops[size_t(i - tp)].RouteName = name;
  }

  static std::int32_t Add_Wpt(const QString& name, double lat, double lon, int icon = 48, int style = 1) {
    ++WaypointCount;
    Grow_Data_Arrays();
    size_t i = size_t(WaypointCount);
    WaypointName[i] = name;
    WaypointComment[i] = name;
    WaypointLat[i] = lat;
    WaypointLon[i] = lon;
    WaypointIcon[i] = std::int16_t(icon);
    WaypointStyleIndex[i] = std::int16_t(style);
    WaypointTextAngle[i] = 0;
    return WaypointCount;
  }

  // Ops of one kind.
  std::vector<const render::RecordedOp*> Ops(render::RecordedOp::Kind kind, const render::RecordingSurface* r = nullptr) const {
    // Another surface, such as a metafile's, can be given instead of the fixture's own. The
    // pointers returned lead into its ops and are void once these are cleared or the surface is
    // replaced.
    if (!r) r = rec.get();
    std::vector<const render::RecordedOp*> out;
    for (const auto& op : r->ops)
      if (op.kind == kind) out.push_back(&op);
    return out;
  }
};
