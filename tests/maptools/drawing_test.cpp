// The drawing tools driven through Tool_Mouse with synthetic events and fixed snap states,
// on the real main window offscreen: a map of 1000 pixels across one degree, so that five
// pixels are 0.005 degrees and 1/150 of the view 0.00667. A point's id is its longitude's
// thousandths west of -46 (id 30 lies at lon -46.030).

#include <QLabel>
#include <QStringList>

#include "fixture.h"
#include "images/images.h"
#include "lang/messages.h"
#include "table/columns.h"
#include "table/table_state.h"
#include "maptools/drawing.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "render/render_state.h"
#include "core/dates.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <functional>
#include <time.h>

#include "formats/exchange/gpx_file.h"

namespace {

constexpr double kLat = -23.5;
double lonOf(int id) { return -46.0 - id / 1000.0; }

// The snap state the element finder would leave: kind, and index (waypoint or point).
struct Snap {
  std::uint8_t kind = 0;
  std::int32_t index = 0;
};

QString Waypoints() {
  QStringList out;
  for (std::int32_t w = 1; w <= WaypointCount; ++w)
    out << WaypointName[size_t(w)] + "(" + WaypointComment[size_t(w)] + ")";
  return out.join(' ');
}

// Everything a commit may change, for the undo round trips.
QString State() {
  QStringList names;
  for (std::int32_t t = 1; t <= TrackCount; ++t) names << TrackName[size_t(t)];
  QStringList stops;
  const std::int32_t tracks = Track_Point_Count();
  for (std::int32_t i = tracks + 1; i <= PointCount; ++i)
    stops << RouteStops[size_t(i - tracks)].RouteName + "/" + RouteStops[size_t(i - tracks)].Name;
  return Doc::shape() + " | " + names.join(',') + " | " + stops.join(',') + " | " + Waypoints();
}

// The routes of a State(): their points and their records.
QString RoutesIn(const QString& state) {
  const QStringList fields = state.split(QStringLiteral(" | "));
  QStringList routes;
  for (const QString& part : fields.value(0).split(' '))
    if (part.startsWith('R')) routes << part;
  return routes.join(' ') + " | " + fields.value(2);
}

class Drawing : public MapToolsTest {
 protected:
  MainForm* form = nullptr;

  void SetUp() override {
    MapToolsTest::SetUp();
    form = start(false);
    form->Map->setFixedSize(1000, 500);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    setView();
    render::Map_View().Redraw(render::RedrawKind::Full);
    setView();
    AskTrackUnion = 0;
    DrawOpenWindow = 0;
    DrawRotate = 0;
    DefaultTrackLock = 0;
    ToolArmed = -1;
  }


  // Two tracks, one route of three stops and two waypoints.
  static void Base(bool routes = true) {
    Doc::clear();
    Doc::track({{kLat, lonOf(10), 100, 1000}, {kLat, lonOf(20), 200, 2000}, {kLat, lonOf(30), 300, 3000}}, "one");
    Doc::track({{kLat, lonOf(110)}, {kLat, lonOf(120)}}, "two");
    if (routes) {
      Doc::route({{kLat, lonOf(510)}, {kLat, lonOf(520)}, {kLat, lonOf(530)}}, "Route A");
      Doc::route({{kLat, lonOf(610)}, {kLat, lonOf(620)}}, "Route B");
      Doc::route({{kLat, lonOf(710)}, {kLat, lonOf(720)}}, "Route C");
    }
    Doc::waypoint("W1", kLat, lonOf(800));
    Doc::waypoint("W2", kLat, lonOf(900));
  }

  static void SnapTo(Snap s) {
    PointUnder = WptUnder = MapElemUnder = 0;
    UnderKind = SnapKind(s.kind);
    UnderIndex = s.index;
    if (s.kind == 1 || s.kind == 4) {
      WptUnder = -1;
      SnapLat = WaypointLat[size_t(s.index)];
      SnapLon = WaypointLon[size_t(s.index)];
    } else if (s.kind == 2 || s.kind == 3) {
      PointUnder = -1;
      SnapLat = PointLat[size_t(s.index)];
      SnapLon = PointLon[size_t(s.index)];
    } else if (s.kind == 6) {
      PointUnder = -1;
      SnapLat = (PointLat[size_t(s.index)] + PointLat[size_t(s.index) - 1]) / 2;
      SnapLon = (PointLon[size_t(s.index)] + PointLon[size_t(s.index) - 1]) / 2;
    } else {
      UnderIndex = 0;
    }
  }

  static void Press(double lon, double lat, Snap s, std::int16_t button = 1, std::int16_t shift = 0) {
    SnapTo(s);
    DragState = DragKind::None;
    MouseDownLon = float(lon);
    MouseDownLat = float(lat);
    MouseLon = float(lon);
    MouseLat = float(lat);
    DownShift = shift;
    Tool_Mouse(button, shift, lon, lat, 0, 0, MouseEvent::Press);
  }
  static void Move(double lon, double lat, std::int16_t button = 1, std::int16_t shift = 0) {
    SnapTo({});
    Tool_Mouse(button, shift, lon, lat, lon, lat, MouseEvent::Move);
    MouseLon = float(lon);
    MouseLat = float(lat);
  }
  static void Release(double lon, double lat, Snap s, std::int16_t button = 1, std::int16_t shift = 0) {
    SnapTo(s);
    Tool_Mouse(button, shift, lon, lat, lon, lat, MouseEvent::Release);
  }
  // Press on a target, drag to another, release there.
  static void Drag(int tool, Snap a, int idA, Snap b, int idB, std::int16_t shift = 0, bool moved = true) {
    CurrentTool = Tool(tool);
    Press(lonOf(idA), kLat, a, 1, shift);
    if (moved) Move(lonOf(idB), kLat, 1, shift);
    Release(lonOf(idB), kLat, b, 1, shift);
  }
  // Each commit is one undo step and keeps the store's invariants; one that draws no route
  // leaves every route with its records.
  void Committed(const QString& before, bool routesChange = false) {
    EXPECT_EQ(Invariants(), QString());
    if (!routesChange) {
      EXPECT_EQ(RoutesIn(State()), RoutesIn(before)) << "the routes keep their records";
    }
    Undo_Last_Edit();
    EXPECT_EQ(State(), before) << "undo restores the arrays";
  }
};

TEST_F(Drawing, SegmentsMakeWaypointsTracksAndUnions) {
  struct Case {
    const char* what;
    int tool;
    Snap a;
    int idA;
    Snap b;
    int idB;
    int answer;  // to message 52; 0 when not asked
    const char* tracks;
    const char* waypoints;
  };
  const char* const base = "T1[10,20,30] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]";
  const Case cases[] = {
      {"click on empty map", 0, {}, 400, {}, 400, 0, base, "W1(W1) W2(W2) WAY3(WAYPOINT  3)"},
      {"from the last vertex", 0, {2, 3}, 30, {}, 50, 0,
       "T1[10,20,30,50] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"from the first vertex", 0, {2, 1}, 10, {}, 50, 0,
       "T1[50,10,20,30] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"from an inner vertex", 0, {2, 2}, 20, {}, 50, 0,
       "T1[10,20,30] T2[110,120] T3[20,50] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"free to free", 0, {}, 50, {}, 70, 0,
       "T1[10,20,30] T2[110,120] T3[50,70] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"free onto the first vertex", 0, {}, 50, {2, 4}, 110, 0,
       "T1[10,20,30] T2[50,110,120] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"waypoint to waypoint with the pencil", 0, {1, 1}, 800, {1, 2}, 900, 0,
       "T1[10,20,30] T2[110,120] T3[800,900] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"union asked, yes", 0, {2, 3}, 30, {2, 4}, 110, 6,
       "T1[10,20,30,110,120] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"union asked, no", 0, {2, 3}, 30, {2, 4}, 110, 7,
       "T1[10,20,30,110] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"union of two first vertices", 0, {2, 1}, 10, {2, 4}, 110, 6,
       "T1[120,110,10,20,30] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
      {"onto a segment of another track", 0, {2, 3}, 30, {6, 5}, 115, 0,
       "T1[10,20,30,115] T2[110,115,120] R1[510,520,530] R2[610,620] R3[710,720]", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Base();
    AskTrackUnion = c.answer ? -1 : 0;
    if (c.answer) dialogs_.Answer_Message(c.answer);
    const QString before = State();
    const size_t shown = dialogs_.shown().size();
    Drag(c.tool, c.a, c.idA, c.b, c.idB, 0, c.idA != c.idB);
    EXPECT_EQ(Doc::shape(), c.tracks);
    if (c.waypoints) { EXPECT_EQ(Waypoints(), c.waypoints); }
    EXPECT_EQ(dialogs_.shown().size() - shown, c.answer ? 1u : 0u);
    if (QString(c.what).startsWith("union asked, yes")) { EXPECT_EQ(TrackName[1], "one"); }
    Committed(before);
  }
}

TEST_F(Drawing, WaypointNamesFollowTheCount) {
  for (auto [count, name] : {std::pair{0, "WAY1"}, {1000, "WP1001"}, {10000, "W10001"}}) {
    Doc::clear();
    for (int i = 0; i < count; ++i) Doc::waypoint("x", -23.9, -46.95);
    CurrentTool = Tool::Pencil;
    Press(lonOf(400), kLat, {});
    Release(lonOf(400), kLat, {});
    ASSERT_EQ(WaypointCount, count + 1);
    EXPECT_EQ(WaypointName[size_t(count + 1)], name);
    EXPECT_EQ(WaypointComment[size_t(count + 1)], QStringLiteral("WAYPOINT  %1").arg(count + 1));
    EXPECT_NEAR(WaypointLon[size_t(count + 1)], lonOf(400), 1e-5);
  }
  // A selected point's track names the waypoint, and the selection goes.
  Base();
  Doc::selectPoints({2});
  Press(lonOf(400), kLat, {});
  Release(lonOf(400), kLat, {});
  EXPECT_EQ(WaypointComment[3], "one");
  EXPECT_EQ(SelectedPointCount, 0);
}

// A waypoint drawn on a free spot of the map shows its position in the sheet with the digits of
// one read from a file, not the fifteen of the pixel's arithmetic; snapped to a point it keeps
// that point's position exactly.
TEST_F(Drawing, ADrawnWaypointHasTheDigitsOfAnImportedOne) {
  Doc::clear();
  CurrentTool = Tool::Pencil;
  Press(lonOf(401), kLat + 0.000123456789, {});
  Release(lonOf(401), kLat + 0.000123456789, {});
  ASSERT_EQ(WaypointCount, 1);
  Doc::waypoint("file", -23.5123457, -46.6543211);
  TableSheet sheet;
  Fill_Waypoint_Rows(sheet);
  for (std::int32_t row : {1, 2})
    for (std::int32_t col : {2, 3}) {
      const QString text = sheet.grid.TextMatrix(row, col);
      SCOPED_TRACE(text.toStdString());
      ASSERT_TRUE(text.contains(u'.'));
      EXPECT_LE(text.size() - text.indexOf(u'.') - 1, 7);
    }
  EXPECT_NEAR(WaypointLat[1], kLat + 0.000123456789, 1e-7);
}

// A waypoint made by a click is counted in the status bar at once, not at the next redraw.
TEST_F(Drawing, AClickedWaypointIsCountedAtOnce) {
  Doc::clear();
  render::Map_View().Redraw(render::RedrawKind::Full);
  ASSERT_EQ(form->Panels[6]->text(), "0 Wpts");
  CurrentTool = Tool::Pencil;
  Press(lonOf(400), kLat, {});
  Release(lonOf(400), kLat, {});
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(form->Panels[6]->text(), "1 Wpts");
}

TEST_F(Drawing, AWaypointDrawnNowCarriesTheUtcClock) {
  // The stored time is UTC whatever the zone and the offset shown to the user.
  const struct { const char* zone; std::int16_t offset; } cases[] = {{"UTC", 0}, {"UTC", 180}, {"<-03>3", 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    qputenv("TZ", c.zone);
    tzset();
    UtcOffsetMinutes = c.offset;
    Doc::clear();
    CurrentTool = Tool::Pencil;
    Press(lonOf(400), kLat, {});
    Release(lonOf(400), kLat, {});
    ASSERT_EQ(WaypointCount, 1);
    const std::int64_t utc = QDateTime::currentSecsSinceEpoch() - GpsEpochUnix;
    EXPECT_NEAR(double(WaypointTime[1]), double(utc), 2.0);
  }
  qunsetenv("TZ");
  tzset();
  UtcOffsetMinutes = 0;
}

TEST_F(Drawing, LineToolLimitsAndTheInsertedVertex) {
  Base(false);
  CurrentTool = Tool::Line;
  // First click on the last vertex of track 1, then 0.006 degrees on: over five pixels but
  // under 1/150 of the view, which for the line is still a vertex.
  Press(lonOf(30), kLat, {2, 3});
  Move(lonOf(36), kLat, 0);
  Press(lonOf(36), kLat, {});
  EXPECT_EQ(Doc::shape(), "T1[10,20,30,36] T2[110,120]");
  EXPECT_EQ(ToolPointCount, 4) << "the line goes on from the new vertex";
  // Four pixels on: nothing, and the line still ends at 36.
  Press(lonOf(40), kLat, {});
  EXPECT_EQ(Doc::shape(), "T1[10,20,30,36] T2[110,120]");
  Press(lonOf(50), kLat, {});
  EXPECT_EQ(Doc::shape(), "T1[10,20,30,36,50] T2[110,120]");
  std::int16_t right = 2;
  Tool_Mouse(right, 0, lonOf(50), kLat, lonOf(50), kLat, MouseEvent::Release);
  EXPECT_EQ(ToolPointCount, 0);

  // A vertex made inside a segment takes interpolated altitude and time.
  Base(false);
  CurrentTool = Tool::Pencil;
  Press(lonOf(400), kLat, {});
  Move(lonOf(15), kLat);
  Release(lonOf(15), kLat, {6, 2});
  EXPECT_EQ(Doc::shape(), "T1[10,15,20,30] T2[110,120] T3[400,15]");
  EXPECT_FLOAT_EQ(PointAltitude[2], 150);
  EXPECT_EQ(PointTime[2], 1500);
  EXPECT_EQ(Invariants(), QString());
}

TEST_F(Drawing, PencilBandAndClicks) {
  Base(false);
  CurrentTool = Tool::Pencil;
  // Within 1/200 across and 1/140 up no band shows, but the release still commits.
  Press(lonOf(400), kLat, {});
  Move(lonOf(404), kLat + 0.006);
  EXPECT_EQ(DragState, DragKind::None);
  Move(lonOf(406), kLat);
  EXPECT_EQ(DragState, DragKind::Band);
  EXPECT_TRUE(form->Panels[2]->text().endsWith(QChar(0x00B0))) << form->Panels[2]->text().toStdString();
  Release(lonOf(406), kLat, {});
  EXPECT_EQ(DragState, DragKind::None);
  // 0.006 degrees: a click, but after a shown band from a free start it is a track.
  EXPECT_EQ(Doc::shape(), "T1[10,20,30] T2[110,120] T3[400,406]");
  // With Shift the pencil draws routes: from a waypoint it needs a stop at the other end.
  Drag(0, {1, 1}, 800, {}, 450, 1);
  EXPECT_EQ(Doc::shape(), "T1[10,20,30] T2[110,120] T3[400,406]");
  EXPECT_TRUE(dialogs_.shown().back().message.text.contains("Routes must start and finish")) << "message 54";
}

TEST_F(Drawing, RoutesBetweenStops) {
  struct Case {
    const char* what;
    bool routes;
    Snap a;
    int idA;
    Snap b;
    int idB;
    const char* tracks;
    const char* stop;  // route name of the stop that was added, "" none
  };
  const Case cases[] = {
      {"first route", false, {4, 1}, 800, {4, 2}, 900, "T1[10,20,30] T2[110,120] R1[800,900]", "Route  1"},
      {"stop behind route 2", true, {3, 10}, 620, {4, 1}, 800,
       "T1[10,20,30] T2[110,120] R1[510,520,530] R2[610,620,800] R3[710,720]", "Route B"},
      {"stop in front of route 3", true, {4, 1}, 800, {3, 11}, 710,
       "T1[10,20,30] T2[110,120] R1[510,520,530] R2[610,620] R3[800,710,720]", "Route C"},
      {"inner stop makes a new route", true, {4, 1}, 800, {3, 7}, 520,
       "T1[10,20,30] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720] R4[800,520]", "Route A"},
      {"routes 1 and 2 unite", true, {3, 8}, 530, {3, 9}, 610,
       "T1[10,20,30] T2[110,120] R1[510,520,530,610,620] R2[710,720]", "Route A"},
      {"routes 1 and 3 unite around 2", true, {3, 8}, 530, {3, 11}, 710,
       "T1[10,20,30] T2[110,120] R1[720,710,530,520,510] R2[610,620]", "Route A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Base(c.routes);
    const QString before = State();
    Drag(2, c.a, c.idA, c.b, c.idB);
    EXPECT_EQ(Doc::shape(), c.tracks);
    const std::int32_t tracks = Track_Point_Count();
    for (std::int32_t i = tracks + 1; i <= PointCount; ++i)
      if (std::lround(std::fabs(PointLon[size_t(i)]) * 1000) % 1000 == (c.idA == 800 ? 800 : c.idB == 800 ? 800 : c.idB)) {
        EXPECT_EQ(RouteStops[size_t(i - tracks)].RouteName, c.stop);
        if (c.idA == 800 && c.b.kind == 3) { EXPECT_EQ(PointTime[size_t(i)], 0); }
      }
    Committed(before, true);
  }
  Base();
  ShowRoutes = 0;
  const QString before = State();
  Drag(2, {4, 1}, 800, {4, 2}, 900);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(dialogs_.shown().back().message.text.contains("CTRL R")) << "message 56";
  // A route segment from a stop to a free position is refused with message 54.
  ShowRoutes = -1;
  Drag(2, {4, 1}, 800, {}, 450);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(dialogs_.shown().back().message.text.contains("Routes must start"));
}

// The routes of a GPX file as its reader finds them: "name: point,point; name: ...".
QString GpxRoutes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unreadable");
  QXmlStreamReader xml(&file);
  QStringList routes, points, open;
  QString route;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString tag = xml.name().toString();
      if (tag == "name" && !open.isEmpty() && open.last() == "rte") route = xml.readElementText();
      else if (tag == "name" && !open.isEmpty() && open.last() == "rtept") points << xml.readElementText();
      else open << tag;
    } else if (xml.isEndElement()) {
      if (xml.name() == QStringLiteral("rte")) {
        routes << route + ": " + points.join(',');
        route.clear();
        points.clear();
      }
      if (!open.isEmpty()) open.removeLast();
    }
  }
  if (xml.hasError()) return xml.errorString();
  return routes.join(QStringLiteral("; "));
}

// A new track goes in front of every route point: the routes keep their names and their
// points' names, in the data and in the GPX file saved after the drawing.
TEST_F(Drawing, DrawnTracksLeaveTheRoutesTheirNames) {
  auto namedRoutes = [] {
    Doc::clear();
    Doc::track({{kLat, lonOf(10)}, {kLat, lonOf(20)}, {kLat, lonOf(30)}}, "walk");
    Doc::route({{kLat, lonOf(510)}, {kLat, lonOf(520)}, {kLat, lonOf(530)}}, "R1");
    Doc::route({{kLat, lonOf(610)}, {kLat, lonOf(620)}}, "R2");
    const char* names[] = {"HOME", "PARK", "SHOP", "SHOP", "HOME"};
    for (size_t k = 1; k <= 5; ++k) {
      RouteStops[k].Name = names[k - 1];
      RouteStops[k].Comment = QStringLiteral("at ") + names[k - 1];
    }
  };
  auto line = [](std::initializer_list<std::pair<int, Snap>> clicks) {
    CurrentTool = Tool::Line;
    int previous = 0;
    for (const auto& [id, snap] : clicks) {
      if (previous) Move(lonOf(id), kLat, 0);
      Press(lonOf(id), kLat, snap);
      previous = id;
    }
    std::int16_t right = 2;
    Tool_Mouse(right, 0, lonOf(previous), kLat, lonOf(previous), kLat, MouseEvent::Release);
  };
  struct Case {
    const char* what;
    std::function<void()> draw;
    const char* tracks;
  };
  const Case cases[] = {
      {"pencil on empty map", [] { Drag(0, {}, 300, {}, 350); }, "T1[10,20,30] T2[300,350]"},
      {"pencil from the last vertex", [] { Drag(0, {2, 3}, 30, {}, 50); }, "T1[10,20,30,50]"},
      {"pencil onto the last vertex", [] { Drag(0, {}, 50, {2, 3}, 30); }, "T1[10,20,30,50]"},
      {"pencil from an inner vertex", [] { Drag(0, {2, 2}, 20, {}, 50); }, "T1[10,20,30] T2[20,50]"},
      {"pencil into a segment", [] { Drag(0, {}, 300, {6, 3}, 25); }, "T1[10,20,25,30] T2[300,25]"},
      {"continuous line on empty map", [&] { line({{300, {}}, {350, {}}, {400, {}}}); }, "T1[10,20,30] T2[300,350,400]"},
      {"continuous line from the last vertex", [&] { line({{30, {2, 3}}, {50, {}}, {70, {}}}); }, "T1[10,20,30,50,70]"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    namedRoutes();
    const QString before = State();
    c.draw();
    EXPECT_EQ(Doc::shape(), QString(c.tracks) + " R1[510,520,530] R2[610,620]");
    EXPECT_EQ(RoutesIn(State()), RoutesIn(before));
    const std::int32_t tracks = Track_Point_Count();
    EXPECT_EQ(RouteStops[size_t(PointCount - tracks)].Comment, "at HOME");
    QString error;
    ASSERT_TRUE(Write_GPX_File(dir.filePath(QStringLiteral("drawn.gpx")), gpx::AllKinds, false, &error)) << error.toStdString();
    EXPECT_EQ(GpxRoutes(dir.filePath(QStringLiteral("drawn.gpx"))), "R1: HOME,PARK,SHOP; R2: SHOP,HOME");
    // The continuous line commits each vertex on its own.
    if (QString(c.what).startsWith("pencil")) Committed(before);
    else EXPECT_EQ(Invariants(), QString());
  }
}

TEST_F(Drawing, StrokesAndDrags) {
  // A stroke on empty map: exactly its records (the release point is no record).
  Base();
  const QString before = State();
  CurrentTool = Tool::HandFree;
  Press(lonOf(300), kLat, {});
  for (int id : {310, 320, 330, 340}) Move(lonOf(id), kLat);
  Release(lonOf(340), kLat, {});
  EXPECT_EQ(Doc::shape(), "T1[10,20,30] T2[110,120] T3[300,310,320,330] R1[510,520,530] R2[610,620] R3[710,720]");
  EXPECT_EQ(StrokeCount, 0);
  Committed(before);

  // From the last vertex of track 2: track 2 goes on along the stroke under its name.
  Press(lonOf(120), kLat, {2, 5});
  for (int id : {130, 140, 150}) Move(lonOf(id), kLat);
  Release(lonOf(150), kLat, {});
  EXPECT_EQ(Doc::shape(), "T1[10,20,30] T2[110,120,130,140] R1[510,520,530] R2[610,620] R3[710,720]");
  EXPECT_EQ(TrackName[2], "two");
  Committed(before);

  // From one end of track 1 to its other end: only the start joins, nothing is lost.
  Press(lonOf(30), kLat, {2, 3});
  for (int id : {40, 50, 60}) Move(lonOf(id), kLat);
  Release(lonOf(10), kLat, {2, 1});
  EXPECT_EQ(Doc::shape(), "T1[110,120] T2[10,20,30,40,50,10] R1[510,520,530] R2[610,620] R3[710,720]");
  Committed(before);

  // A press and release without a five-pixel move commits nothing.
  Press(lonOf(300), kLat, {});
  Release(lonOf(302), kLat, {});
  EXPECT_EQ(State(), before);

  // Drags: the last vertex of track 1 onto the first of track 2 unites them without it.
  struct Case {
    const char* what;
    Snap a;
    int idA;
    Snap b;
    int idB;
    const char* tracks;
  };
  const Case cases[] = {
      {"end onto end", {2, 3}, 30, {2, 4}, 110, "T1[10,20,110,120] R1[510,520,530] R2[610,620] R3[710,720]"},
      {"inner vertex onto an end only moves", {2, 2}, 20, {2, 4}, 110,
       "T1[10,110,30] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]"},
      {"pulled out of a segment", {6, 2}, 15, {}, 45,
       "T1[10,45,20,30] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]"},
      {"dropped into a segment", {2, 3}, 30, {6, 5}, 115,
       "T1[10,20,115] T2[110,115,120] R1[510,520,530] R2[610,620] R3[710,720]"},
      {"waypoint moved", {1, 1}, 800, {}, 850,
       "T1[10,20,30] T2[110,120] R1[510,520,530] R2[610,620] R3[710,720]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Base();
    const QString was = State();
    Drag(4, c.a, c.idA, c.b, c.idB);
    EXPECT_EQ(Doc::shape(), c.tracks);
    if (c.a.kind == 6) {
      EXPECT_FLOAT_EQ(PointAltitude[2], 150);
      EXPECT_EQ(PointTime[2], 1500);
    }
    if (c.a.kind == 1) { EXPECT_FLOAT_EQ(float(WaypointLon[1]), float(lonOf(850))); }
    EXPECT_EQ(DragState, DragKind::None);
    Committed(was);
  }
}

TEST_F(Drawing, ShapesBecomeClosedTracksBeforeTheRoutes) {
  struct Case {
    int tool;
    std::int32_t points;
  };
  for (const Case c : {Case{5, 5}, {7, 73}, {6, 25}, {9, 4}, {10, 6}, {11, 7}, {12, 9}}) {
    SCOPED_TRACE(c.tool);
    Base();
    const QString before = State();
    WaypointAltitude[1] = 850;
    CurrentTool = Tool(c.tool);
    Press(WaypointLon[1], WaypointLat[1], {1, 1});
    Move(lonOf(750), kLat + 0.05);
    Release(lonOf(750), kLat + 0.05, {});
    ASSERT_EQ(TrackCount, 3);
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= PointCount; ++i)
      if (PointOwner[size_t(i)] == 3) {
        ++n;
        EXPECT_FLOAT_EQ(PointAltitude[size_t(i)], 850);
      }
    EXPECT_EQ(n, c.points);
    EXPECT_EQ(PointOwner[6], 3) << "behind the last track";
    EXPECT_TRUE(Doc::shape().endsWith("R1[510,520,530] R2[610,620] R3[710,720]"));
    EXPECT_DOUBLE_EQ(PointLat[6], PointLat[size_t(5 + n)]) << "closed";
    EXPECT_EQ(ToolPointCount, 0);
    WaypointAltitude[1] = 0;
    Committed(before);
  }
  // Under twenty pixels nothing is made.
  Base();
  const QString before = State();
  CurrentTool = Tool::Rectangle;
  Press(lonOf(300), kLat, {});
  Move(lonOf(310), kLat);
  Release(lonOf(310), kLat, {});
  EXPECT_EQ(State(), before);
}

TEST_F(Drawing, RotationPhaseOfShapes) {
  Base();
  DrawRotate = -1;
  CurrentTool = Tool::Rectangle;
  Press(lonOf(300), kLat, {});
  Move(lonOf(400), kLat + 0.1);
  Release(lonOf(400), kLat + 0.1, {});
  EXPECT_EQ(ToolPointCount, 2) << "waiting for the turn";
  // Along the sizing diagonal the read-out shows 360.
  Move(lonOf(400), kLat + 0.1, 0);
  EXPECT_EQ(form->Panels[2]->text(), QStringLiteral(" 360") + QChar(0x00B0));
  // A right press commits the shape unturned.
  std::int16_t right = 2;
  Tool_Mouse(right, 0, lonOf(350), kLat, 0, 0, MouseEvent::Press);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(ToolPointCount, 0);
  std::vector<double> unturned(PointLat.begin() + 6, PointLat.begin() + 11);

  // Turned by 30 degrees about the centre of the outline.
  Base();
  Press(lonOf(300), kLat, {});
  Move(lonOf(400), kLat + 0.1);
  Release(lonOf(400), kLat + 0.1, {});
  ToolPointCount = 32;
  std::int16_t left = 1;
  Tool_Mouse(left, 0, lonOf(350), kLat, 0, 0, MouseEvent::Press);
  ASSERT_EQ(TrackCount, 3);
  double cx = 0, cy = 0;
  for (int i = 6; i < 10; ++i) cx += PointLon[size_t(i)] / 4, cy += PointLat[size_t(i)] / 4;
  EXPECT_NEAR(cx, lonOf(350), 0.002);
  EXPECT_NEAR(cy, kLat + 0.05, 0.002);
  bool moved = false;
  for (int i = 0; i < 5; ++i) moved |= std::fabs(PointLat[size_t(6 + i)] - unturned[size_t(i)]) > 0.01;
  EXPECT_TRUE(moved);
}

TEST_F(Drawing, RotateAndClipMapCallTheImagesAndDisarm) {
  for (int tool : {13, 14}) {
    SCOPED_TRACE(tool);
    Base();
    CurrentTool = Tool(tool);
    ToolArmed = -1;
    ShowMapImages = -1;
    calls_.clear();
    const qsizetype shown = dialogs_.messageTexts().size();
    Press(lonOf(300), kLat, {});
    Move(lonOf(350), kLat);
    Press(lonOf(302), kLat, {});
    EXPECT_TRUE(calls_.isEmpty()) << "within five pixels nothing runs";
    EXPECT_EQ(dialogs_.messageTexts().size(), shown);
    EXPECT_EQ(ToolPointCount, 1);
    Press(lonOf(350), kLat + 0.05, {});
    // The image command ran on the line: no image lies under it, and it says so.
    const QStringList said = dialogs_.messageTexts();
    ASSERT_EQ(said.size(), shown + 1) << calls_.join(';').toStdString();
    Show_Message(tool == 13 ? 87 : 88, QString());
    EXPECT_EQ(said.back(), dialogs_.messageTexts().back()) << (tool == 13 ? "the rotation's message" : "the crop's message");
    // The image command gets the line or rectangle from the first click to the second.
    const ImageToolLine& l = Image_Tool_Line();
    EXPECT_NEAR(l.startLon, lonOf(300), 1e-3);
    EXPECT_NEAR(l.startLat, kLat, 1e-3);
    EXPECT_NEAR(l.endLon, lonOf(350), 1e-3);
    EXPECT_NEAR(l.endLat, kLat + 0.05, 1e-3);
    EXPECT_EQ(ToolArmed, 0) << "the arrow button disarms the tool";
  }
}

TEST_F(Drawing, StaleSnapsAndPositionsBeyondTheWorld) {
  Base(false);
  const QString before = State();
  CurrentTool = Tool::Pencil;
  // A snap index past the points is taken as a free position.
  Press(lonOf(400), kLat, {});
  Move(lonOf(450), kLat);
  SnapTo({2, 3});
  UnderIndex = PointCount + 40;
  std::int16_t left = 1;
  Tool_Mouse(left, 0, lonOf(450), kLat, lonOf(450), kLat, MouseEvent::Release);
  EXPECT_EQ(Doc::shape(), "T1[10,20,30] T2[110,120] T3[400,450]");
  Committed(before);
  // Far outside the world: clamped.
  Press(-300, 120, {});
  Move(-47, -23.9);
  Release(-47, -23.9, {});
  ASSERT_EQ(TrackCount, 3);
  EXPECT_DOUBLE_EQ(PointLon[6], -180);
  EXPECT_DOUBLE_EQ(PointLat[6], 90);
  EXPECT_EQ(Invariants(), QString());
}

}  // namespace
