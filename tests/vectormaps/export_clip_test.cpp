// The data written as a vector map file, read back by the library; and the clipping tool.

#include <QApplication>
#include <QPainter>
#include <QLineEdit>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

#include "core/data.h"
#include "core/library.h"
#include "core/map_values.h"
#include "core/program_state.h"
#include "core/dialog_slots.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"
#include "core/undo.h"
#include "vectormaps/clipform.h"
#include "vectormaps/clipping.h"
#include "formats/exchange/winaprs_file.h"
#include "vectormaps/export.h"
#include "vectormaps/map_writer.h"
#include "vectormaps/projects.h"

namespace {

void Ensure_App() {
  static int argc = 1;
  static char name[] = "test_vectormaps";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}


class ExportMap : public testing::Test {
 protected:
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scope;
  void SetUp() override {
    Ensure_App();
    scope = std::make_unique<ScopedDialogs>(dialogs);
    Load_English_Texts();
    CurrentDatum = 217;
    qlrlib::LoadSystemVars(0, 217);
    char empty[] = "";
    qlrlib::LoadBackMapCatalog(empty);
    LoadedMapCount = 0;
    WaypointCount = PointCount = TrackCount = 0;
    Reset_Data_Arrays();
    LabelFontName = QStringLiteral("DejaVu Sans");
    LabelFontSize = 12;
    VectorMapName = QStringLiteral("Exported");
    MapZoomToHide = MapZoomToShow = 0;
  }
  void TearDown() override {
    char empty[] = "";
    qlrlib::LoadBackMapCatalog(empty);
    LoadedMapCount = 0;
    scope.reset();
  }
  void addWaypoint(const QString& name, double lat, double lon) {
    WaypointCount += 1;
    Grow_Data_Arrays();
    const size_t k = size_t(WaypointCount);
    WaypointName[k] = name;
    WaypointLat[k] = lat, WaypointLon[k] = lon;
    WaypointIcon[k] = 1;
  }
  // The vector maps alone, drawn over the square (0, 0)-(1, 1) on a white image of size pixels.
  static QImage drawMap(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    render::PainterSurface surface(&image);
    render::MapSurface = &surface;
    ViewLonMin = 0, ViewLonMax = 1, ViewLatMin = 0, ViewLatMax = 1;
    ScaleLevel = 100;
    PrinterLineWidth = 1;
    Draw_Vector_Maps();
    surface.flush();
    render::MapSurface = nullptr;
    return image;
  }
  void addTrack(std::int16_t style, std::int32_t colour, std::vector<std::pair<double, double>> pts) {
    std::int32_t t = 0;
    Add_Track_Header(t);
  t = TrackCount;  // appended
    TrackStyle[size_t(t)] = style;
    TrackColour[size_t(t)] = colour;
    TrackName[size_t(t)] = QStringLiteral("T%1").arg(t);
    for (auto [lat, lon] : pts) {
      PointCount += 1;
      Grow_Data_Arrays();
      PointLat[size_t(PointCount)] = lat, PointLon[size_t(PointCount)] = lon;
      PointOwner[size_t(PointCount)] = t;
    }
  }
};

// Exported data reopen in the library, draw their area and find their waypoint.
TEST_F(ExportMap, ExportedDataReopenDrawAndAreFound) {
  addWaypoint(QStringLiteral("Alpha"), 0.5, 0.5);
  addWaypoint(QStringLiteral("Beta"), -9999, -9999);  // no position: left out
  addTrack(20, 0x0000FF, {{0.2, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.8, 0.2}});  // a red area
  addTrack(1, 0xFF0000, {{0.1, 0.0}, {0.1, 1.0}});                         // a blue line
  ASSERT_TRUE(Export_Vector_Map(dir.filePath("out.map")));
  EXPECT_TRUE(Is_Program_Map_File(dir.filePath("out.map")));
  ASSERT_TRUE(Open_Vector_Map_File(dir.filePath("out.map")));
  EXPECT_EQ(VectorMapName, "Exported");
  double e = 0, n = 0, w = 0, s = 0;
  ASSERT_EQ(qlrlib::GetMapLimits(1, &e, &n, &w, &s), 1);
  EXPECT_NEAR(w, 0.0, 1e-5);
  EXPECT_NEAR(e, 1.0, 1e-5);
  EXPECT_NEAR(s, 0.1, 1e-5);
  EXPECT_NEAR(n, 0.8, 1e-5);

  const QImage image = drawMap(100);
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].message.text.toStdString();
  char err[] = "        ";
  EXPECT_EQ(qlrlib::GetLastMetaError(err), 0);
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));  // the area (its middle holds the label)
  int blue = 0;
  for (int y = 85; y <= 95; ++y) blue += image.pixel(10, y) == qRgb(0, 0, 255);
  EXPECT_GE(blue, 1);  // the line
  EXPECT_EQ(qlrlib::FindMapString("Alpha", 10, 3), 1);
  EXPECT_EQ(qlrlib::FindMapString("T1", 10, 3 | 32), 1);
  EXPECT_EQ(qlrlib::FindMapString("Beta", 10, 3), 0);
}

// The exported waypoints are point elements of the map: drawn alone (no waypoint layer),
// each shows its own symbol where it lies.
TEST_F(ExportMap, ExportedPointsDrawTheirSymbols) {
  const struct {
    double lat, lon;
    std::int16_t symbol;
  } points[] = {{0.75, 0.25, 1}, {0.25, 0.75, 20}, {0.25, 0.25, 300}};  // 300 has no map symbol: drawn as 48
  for (const auto& p : points) {
    addWaypoint(QStringLiteral("P%1").arg(p.symbol), p.lat, p.lon);
    WaypointIcon[size_t(WaypointCount)] = p.symbol;
  }
  ASSERT_TRUE(Export_Vector_Map(dir.filePath("points.map")));
  ASSERT_TRUE(Open_Vector_Map_File(dir.filePath("points.map")));
  const QImage image = drawMap(200);
  // In greyscale the symbols are the library's grey copies: no colour, but not blank.
  MapGrayScale = 1;
  const QImage grey = drawMap(200);
  MapGrayScale = 0;
  for (const auto& p : points) {
    // The symbol's own fill: its most frequent colour other than white, over white.
    QImage symbol(16, 16, QImage::Format_RGB32);
    symbol.fill(Qt::white);
    {
      QPainter painter(&symbol);
      painter.drawImage(0, 0, render::Symbol_Picture(p.symbol > 265 ? 48 : p.symbol, 16));
    }
    std::map<QRgb, int> colours;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (symbol.pixel(x, y) != qRgb(255, 255, 255)) ++colours[symbol.pixel(x, y)];
    ASSERT_FALSE(colours.empty());
    const auto fill = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const int cx = int(p.lon * 200), cy = int((1 - p.lat) * 200);
    int found = 0;
    for (int y = cy - 12; y <= cy + 12; ++y)
      for (int x = cx - 12; x <= cx + 12; ++x) found += image.pixel(x, y) == fill->first;
    EXPECT_GE(found, fill->second) << "symbol " << p.symbol;
    int coloured = 0, dark = 0;
    for (int y = cy - 8; y < cy + 8; ++y)
      for (int x = cx - 8; x < cx; ++x) {  // the symbol's left half: clear of the label
        const QColor c = grey.pixelColor(x, y);
        coloured += c.red() != c.green() || c.green() != c.blue();
        dark += c.red() < 200;
      }
    EXPECT_EQ(coloured, 0) << "symbol " << p.symbol;
    EXPECT_GT(dark, 10) << "symbol " << p.symbol;
  }
}

TEST(MapWriter, LongElementsAreCutAndFarStepsFit) {
  MapWriterInput in;
  MapWriterElement line;
  for (int i = 0; i < 70000; ++i) line.points.push_back({i * 1000, (i % 2) * 2000000000 - 1000000000});
  in.lines.push_back(line);
  MapWriterElement lone;
  lone.points.push_back({0, 0});  // one point: no element
  in.lines.push_back(lone);
  const QByteArray bytes = Build_Vector_Map(in);
  const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
  EXPECT_EQ(qFromLittleEndian<quint32>(h + 55), 2u);      // two pieces
  EXPECT_EQ(qFromLittleEndian<quint32>(h + 59), 69999u);  // every step kept
  const quint32 elementAt = qFromLittleEndian<quint32>(h + 51);
  EXPECT_EQ(h[elementAt + 2], 255);  // the far steps need the largest multiplier
}

class ClipTool : public testing::Test {
 protected:
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scope;
  void SetUp() override {
    Ensure_App();
    Load_English_Texts();
    scope = std::make_unique<ScopedDialogs>(dialogs);
    ClipRectangle = {11, 21, 10, 20};
  }
};

TEST_F(ClipTool, SubdivisionsCornersAndTheirMessages) {
  struct Case {
    const char* rows;
    const char* columns;
    const char* west;
    const char* south;
    const char* east;
    const char* north;
    int text;  // message shown, the window stays open; 0: closed with Clip Map
    double c, r;
  } cases[] = {
      {"0", "", "10", "20", "11", "21", 0, 1, 1},
      {"4", "100", "11", "21", "10", "20", 0, 4, 100},
      {"101", "1", "10", "20", "11", "21", 954, 0, 0},
      {"1", "1", "10", "20", "10.00005", "21", 952, 0, 0},
      {"1", "100", "10", "20", "10.009", "21", 952, 0, 0},
  };
  for (const Case& c : cases) {
    dialogs.Clear();
    bool closed = false;
    dialogs.Drive_Windows_Of<Clipform>([&](Clipform& w) {
      w.Text5->setText(c.rows), w.Text6->setText(c.columns);
      w.Text1->setText(c.west), w.Text2->setText(c.south), w.Text3->setText(c.east), w.Text4->setText(c.north);
      w.Check2->setChecked(true);
      w.Command1_Click();
      closed = w.result() == QDialog::Accepted;
    });
    Show_Clipform();
    bool shown = false;
    for (const auto& s : dialogs.shown()) shown = shown || (c.text && s.message.text.contains(UIText[size_t(c.text)]));
    if (c.text) {
      EXPECT_TRUE(shown) << c.rows;
      EXPECT_FALSE(closed);
      EXPECT_EQ(DialogValue2, 0);
      continue;
    }
    EXPECT_TRUE(closed) << c.rows;
    EXPECT_EQ(DialogValue2, 1);
    EXPECT_EQ(DialogReal[0], c.c);
    EXPECT_EQ(DialogReal[1], c.r);
    EXPECT_EQ(DialogStyle, 2);
    EXPECT_EQ(ClipRectangle, (std::array<double, 4>{11, 21, 10, 20}));
  }
  // Only the selected data: the corners are not read.
  ClipRectangle = {1, 2, 3, 4};
  dialogs.Drive_Windows_Of<Clipform>([](Clipform& w) {
    w.Text1->setText("junk");
    w.Check3->setChecked(true);
    w.Command1_Click();
  });
  Show_Clipform();
  EXPECT_EQ(DialogStyle, 8);
  EXPECT_EQ(ClipRectangle, (std::array<double, 4>{1, 2, 3, 4}));
  dialogs.Drive_Windows_Of<Clipform>([](Clipform& w) { w.Command2_Click(); });
  Show_Clipform();
  EXPECT_EQ(DialogValue2, 0);
}

}  // namespace

namespace {

class ClipData : public ExportMap {};

// A tracklog that crosses the cell twice gives two tracklogs cut at its edges; the waypoint
// outside stays out; the next cell takes its own part of the same snapshot.
TEST_F(ClipData, TracklogsAreCutAtTheEdges) {
  addWaypoint(QStringLiteral("in"), 0.5, 0.5);
  addWaypoint(QStringLiteral("out"), 2.5, 2.5);
  addTrack(1, 0xFF, {{0.5, -1}, {0.5, 2}, {1.5, 2}, {0.5, 0.5}, {0.5, 3}});
  std::int16_t clear = 1;
  ASSERT_EQ(Clip_Data_To_Rectangle(0, 0, 1, 1, clear), 1);
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], "in");
  ASSERT_EQ(TrackCount, 2);
  ASSERT_EQ(PointCount, 5);
  const double expected[5][3] = {{0.5, 0, 1}, {0.5, 1, 1}, {1.5 - 2.0 / 3, 1, 2}, {0.5, 0.5, 2}, {0.5, 1, 2}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(PointLat[size_t(i + 1)], expected[i][0], 1e-12) << i;
    EXPECT_NEAR(PointLon[size_t(i + 1)], expected[i][1], 1e-12) << i;
    EXPECT_EQ(PointOwner[size_t(i + 1)], expected[i][2]) << i;
  }
  clear = 0;
  ASSERT_EQ(Clip_Data_To_Rectangle(2, 2, 3, 3, clear), 1);
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(TrackCount, 2);  // the tracklog never enters that cell
  EXPECT_EQ(Clip_Data_To_Rectangle(1, 1, 1, 2, clear), 0);  // an empty rectangle
  // Undo brings the whole data back.
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  Undo_Last_Edit();
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(PointCount, 5);
  EXPECT_EQ(TrackCount, 1);
}

}  // namespace

namespace {

// The selected tracklog is cut at the cells of a 2 x 1 grid; the other one and the route stay.
TEST_F(ClipData, SelectedTracklogsAreCutIntoTheCells) {
  addTrack(1, 0xFF, {{0.5, -1}, {0.5, 3}});   // selected, across both cells
  addTrack(3, 0xFF00, {{5, 5}, {6, 6}});      // not selected
  PointCount += 2;                            // a route after the tracklogs
  Grow_Data_Arrays();
  for (int k = 0; k < 2; ++k) {
    const size_t i = size_t(PointCount - 1 + k);
    PointLat[i] = 7, PointLon[i] = 7 + k, PointOwner[i] = 2500001;
  }
  SelectedPointCount = 1;
  SelectedPoints.assign(10, 0);
  SelectedPoints[1] = 2;
  ClipRectangle = {2, 1, 0, 0};  // east, north, west, south
  EXPECT_FALSE(Clip_Selected_Data(0, 1));
  EXPECT_EQ(PointCount, 6);
  ASSERT_TRUE(Clip_Selected_Data(2, 1));
  ASSERT_EQ(TrackCount, 3);
  ASSERT_EQ(PointCount, 8);
  const double lons[8] = {0, 1, 1, 2, 5, 6, 7, 8};
  const std::int32_t owners[8] = {1, 1, 2, 2, 3, 3, 2500001, 2500001};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(PointLon[size_t(i + 1)], lons[i], 1e-12) << i;
    EXPECT_EQ(PointOwner[size_t(i + 1)], owners[i]) << i;
  }
  EXPECT_EQ(TrackName[1], "T1");
  EXPECT_EQ(TrackName[2], "T1");
  EXPECT_EQ(TrackName[3], "T2");
  EXPECT_EQ(TrackStyle[3], 3);
}

}  // namespace

namespace {

// A selected route is cut like a tracklog: its pieces become routes numbered in order, the
// stops keep their records and the points cut at an edge are stops of the same route.
TEST_F(ClipData, SelectedRoutesAreCutIntoTheCells) {
  addTrack(1, 0xFF, {{5, 5}, {6, 6}});  // not selected
  const double stops[3][2] = {{0.5, -1}, {0.5, 0.5}, {0.5, 3}};
  const double other[2][2] = {{0.2, 0.2}, {0.8, 0.8}};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < (r == 0 ? 3 : 2); ++k) {
      PointCount += 1;
      Grow_Data_Arrays();
      const size_t i = size_t(PointCount);
      PointLat[i] = r == 0 ? stops[k][0] : other[k][0], PointLon[i] = r == 0 ? stops[k][1] : other[k][1];
      PointOwner[i] = 2500001 + r;
      if (RouteStops.size() <= i) RouteStops.resize(i + 8);
      RouteStops[i - 2] = RouteStopInfo{r == 0 ? "R1" : "R2", QStringLiteral("S%1").arg(k), QString(), 0, 0};
    }
  SelectedPointCount = 1;
  SelectedPoints.assign(10, 0);
  SelectedPoints[1] = 4;  // the middle stop of the first route
  ClipRectangle = {2, 1, 0, 0};
  ASSERT_TRUE(Clip_Selected_Data(2, 1));
  EXPECT_EQ(TrackCount, 1);
  ASSERT_EQ(PointCount, 2 + 3 + 2 + 2);
  // Cell 1: (0.5, 0) cut, S1 at 0.5, (0.5, 1) cut; cell 2: (0.5, 1) cut, (0.5, 2) cut; the
  // second route stays, now route 3.
  const double lons[7] = {0, 0.5, 1, 1, 2, 0.2, 0.8};
  const std::int32_t owners[7] = {2500001, 2500001, 2500001, 2500002, 2500002, 2500003, 2500003};
  const char* names[7] = {"", "S1", "", "", "", "S0", "S1"};
  const char* routes[7] = {"R1", "R1", "R1", "R1", "R1", "R2", "R2"};
  for (int i = 0; i < 7; ++i) {
    const size_t p = size_t(i + 3);
    EXPECT_NEAR(PointLon[p], lons[i], 1e-12) << i;
    EXPECT_EQ(PointOwner[p], owners[i]) << i;
    EXPECT_EQ(RouteStops[p - 2].Name, names[i]) << i;
    EXPECT_EQ(RouteStops[p - 2].RouteName, routes[i]) << i;
  }
  EXPECT_EQ(PointOwner[10], 0);
}

}  // namespace
