// Printing the map page: layer order and conditions, every failure path, the print scale
// measured on the printed page, and the printed waypoint layer.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QImage>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "fixture.h"
#include "core/live_state.h"
#include "platform/printer/printer.h"
#include "print/map_print.h"
#include "core/print_state.h"
#include "core/program_state.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "support/absent_map.h"

using printer::Printer;

namespace {

// Prints small maps through Imprime and checks the steps taken, the globals left behind and, with
// external PDF tools, the page itself. The data, view limits and switches are globals, so SetUp
// puts them in a known state and a test then changes what it needs before printing. Imprime
// reports its steps by name to watch.step, whose default callback collects them in steps. Tests
// that replace the callback read globals, post input or throw in the middle of a printout. The
// waypoint layer tests call Imprime_Waypoints directly and read the drawing calls back from a
// recording surface.
class MapPrintTest : public PrintTest {
 protected:
  QStringList steps;
  PrintWatch watch;  // told each step of the printout
  render::RecordingSurface screen{800, 600};

  // A flag is -1 for on and 0 for off. The layer order test calls this again before each of its
  // cases, so a switch set by one case does not carry over into the next.
  static void Switches() {
    ShowWaypoints = ShowTracks = ShowRoutes = -1;
    ShowWaypointLabels = ShowTrackLabels = ShowScaleBar = ShowGrid = 0;
    ShowMapImages = 0;
    ColourTracksByNumber = WideMapLines = 0;
  }
  void SetUp() override {
    PrintTest::SetUp();
    Create_Default_Styles();
    Switches();
    WaypointTextScales = 0;
    PrintInScale = 0;
    PrintCorrectionX = PrintCorrectionY = 50;
    PrinterLineWidth = 1;
    GridMode = 0;
    GridZoneText.clear();
    LiveSource = 0;
    AbortRequested = 0;
    DarkBackground = 0;
    ScaleFigure = 1;
    ScaleUnit = 1;
    ViewRotated = 0;
    ViewLatMin = -0.1f, ViewLatMax = 0.1f, ViewLonMin = -0.1f, ViewLonMax = 0.1f;
    ViewWidthMetres = 22000;
    // The global holds just the address of a fixture member, so TearDown has to clear it before
    // the fixture is destroyed. Tests also compare it with &screen to see that Imprime put the
    // surface back.
    render::MapSurface = &screen;
    // A test that assigns its own callback here ends the recording, and steps then stays empty.
    watch.step = [this](const QString& s) { steps << s; };
  }
  void TearDown() override {
    render::MapSurface = nullptr;
    PrintTest::TearDown();
  }
};

// Centres of the dark blobs left and right of the middle (or above and below it).
bool Two_Centres(const QImage& img, bool across, QPointF& a, QPointF& b) {
  // Index 0 gathers the left or upper half and index 1 the other one: coordinate sums and a pixel
  // count, whose quotient is the centre.
  double sx[2] = {0, 0}, sy[2] = {0, 0}, n[2] = {0, 0};
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (qGray(line[x]) > 128) continue;
      // The split is the middle of the image, so each blob has to lie wholly in its own half. One
      // that crossed the middle would be shared between both sums and move both centres.
      const int side = across ? (x < img.width() / 2 ? 0 : 1) : (y < img.height() / 2 ? 0 : 1);
      sx[side] += x, sy[side] += y, ++n[side];
    }
  }
  // A half without dark pixels would mean a division by zero; a and b are left untouched in that
  // case.
  if (n[0] == 0 || n[1] == 0) return false;
  a = QPointF(sx[0] / n[0], sy[0] / n[0]);
  b = QPointF(sx[1] / n[1], sy[1] / n[1]);
  return true;
}

// Renders the first page to stem.png and loads it. The resolution of 300 is tied to the 25.4 / 300
// in the scale test, so the two have to change together. If no picture was written, the result is
// a null image, which the caller checks.
QImage Page_Picture(const QString& pdf, const QString& stem) {
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, stem});
  p.waitForFinished(-1);
  // Two_Centres reads the scan lines as QRgb, which needs 32 bits a pixel whatever format the PNG
  // has.
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST_F(MapPrintTest, LayersComeInTheirOrderWithTheirConditions) {
  Add_Track(QStringLiteral("T"), 1, {{0, 0}, {0.01, 0.01}});
  Add_Route(QStringLiteral("R"), RouteOwnerBase + 1, {{0.02, 0.02}, {0.03, 0.03}});
  Add_Waypoint(QStringLiteral("W"), 0, 0);
  struct Case {
    const char* what;
    std::function<void()> set;
    // Compared as a whole list, so a missing, extra or misplaced step fails the case. An empty
    // list still goes with a return value of true: a page without layers is no error.
    QStringList expected;
  } const cases[] = {
      {"tracks, routes, waypoints, scale bar and grid", [] { ShowScaleBar = ShowGrid = -1; },
       {"tracks", "routes", "waypoints", "scale bar", "grid"}},
      {"wider lines with map images", [] { ShowMapImages = ColourTracksByNumber = WideMapLines = -1; },
       {"wider lines on", "map images", "pen width 2", "tracks", "routes", "wider lines off", "waypoints"}},
      {"no wider lines without images or vector maps", [] { ColourTracksByNumber = WideMapLines = -1; },
       {"tracks", "routes", "waypoints"}},
      {"switched off", [] { ShowTracks = ShowRoutes = ShowWaypoints = 0; }, {}},
  };
  for (const Case& c : cases) {
    // The defaults come first because set changes just the switches its case is about.
    Switches();
    c.set();
    steps.clear();
    EXPECT_TRUE(Imprime(0, 0, &watch)) << c.what;
    EXPECT_EQ(steps, c.expected) << c.what;
  }
}

// ShowTracks is on here, but no track is stored, so the track step must not be reported.
TEST_F(MapPrintTest, RoutesAloneSkipTheTrackLayer) {
  Add_Route(QStringLiteral("R"), RouteOwnerBase + 1, {{0.02, 0.02}, {0.03, 0.03}});
  EXPECT_TRUE(Imprime(0, 0, &watch));
  EXPECT_EQ(steps, QStringList{"routes"});
}

TEST_F(MapPrintTest, CancelledSetUpPrintsNothingAndRedrawsFromTheMenu) {
  Add_Waypoint(QStringLiteral("W"), 0, 0);
  // Returning false from the answer plays a user who cancels the dialog.
  dialogs.Answer_Printer_Setup([](QPrinter&) { return false; });
  // The first argument asks for the set-up dialog and the second for the map's redraw afterwards;
  // -1 is yes. The call further down passes 0 for the redraw and expects no step at all.
  EXPECT_FALSE(Imprime(-1, -1, &watch));
  EXPECT_EQ(steps, QStringList{"redraw"});
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(QFile::exists(pdf()));
  steps.clear();
  EXPECT_FALSE(Imprime(-1, 0, &watch));  // from the preview: no redraw
  EXPECT_TRUE(steps.isEmpty());
}

TEST_F(MapPrintTest, EveryPathPutsTheViewAndTheSurfaceBack) {
  Add_Track(QStringLiteral("T"), 1, {{0, 0}, {0.01, 0.01}});
  Add_Waypoint(QStringLiteral("W"), 0, 0);
  {
    // A file with known content stands where the PDF will go. A job that is thrown away must leave
    // it, so its first bytes later tell which of the two happened.
    QFile f(pdf());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  ViewLatMin = 0.2f, ViewLatMax = -0.1f;  // a reversed pair, put in order only for the page
  ViewWidthMetres = 1234;
  GridMode = 0;
  GridZoneText = QStringLiteral("kept");
  ScaleFigure = 7;
  PrintInScale = -1;
  enum Path { Done, Error482, Escape, Cancel };
  // One successful run and three ways to fail share the same checks, because the view, the surface
  // and the job state must come back whichever way Imprime ends.
  for (Path path : {Done, Error482, Escape, Cancel}) {
    dialogs.Clear();
    watch.step = [path](const QString& s) {
      // Thrown at the waypoint step, after the track layer has begun, so the failure strikes in
      // the middle of an open job.
      if (path == Error482 && s == QLatin1String("waypoints")) throw PrintFailure(482, QStringLiteral("Printer error"));
      // Sets the abort flag directly; the test with real key events covers how a key press leads
      // to it.
      if (path == Escape && s == QLatin1String("tracks")) AbortRequested = -1;
      EXPECT_EQ(PrintingInProgress, -1);
      EXPECT_NE(render::MapSurface, nullptr);
    };
    dialogs.Answer_Printer_Setup([path](QPrinter&) { return path != Cancel; });
    // One selected point, so that the Escape path has something to clear.
    SelectedPointCount = 1;
    const bool sent = Imprime(-1, 0, &watch);
    // The callback may have left the flag set, and the next path has to start without it.
    AbortRequested = 0;
    EXPECT_EQ(sent, path == Done) << path;
    EXPECT_EQ(render::MapSurface, &screen) << path;
    EXPECT_EQ(PrintingInProgress, 0) << path;
    // Exact comparison on purpose: the limits have to be the saved values, still reversed, and not
    // values calculated back from the page.
    EXPECT_EQ(ViewLatMin, 0.2f) << path;
    EXPECT_EQ(ViewLatMax, -0.1f) << path;
    EXPECT_EQ(ViewLonMin, -0.1f) << path;
    EXPECT_EQ(ViewLonMax, 0.1f) << path;
    EXPECT_EQ(ViewWidthMetres, 1234.0f) << path;
    EXPECT_EQ(GridZoneText, QStringLiteral("kept")) << path;
    EXPECT_EQ(ScaleFigure, 7) << path;
    EXPECT_FALSE(Printer().InJob()) << path;
    QFile f(pdf());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Four bytes are enough for both outcomes: "%PDF" fills them, while the old file yields its
    // three bytes.
    const QByteArray head = f.read(4);
    if (path == Done) {
      EXPECT_EQ(head, QByteArray("%PDF"));
      EXPECT_TRUE(dialogs.shown().empty());
    } else {
      EXPECT_EQ(head, QByteArray("old")) << path;  // the job was thrown away
      // A cancelled dialog and Escape are the user's own choice and bring no message; the printer
      // error brings exactly one.
      EXPECT_EQ(dialogs.shown().size(), path == Error482 ? 1u : 0u) << path;
      if (path == Error482) {
        EXPECT_EQ(dialogs.shown()[0].message.text, QStringLiteral("Printer error"));
      }
    }
    if (path == Escape) { EXPECT_EQ(SelectedPointCount, 0); }
    f.close();
    // The successful run comes first and replaces the file, so the marker is written again for the
    // three paths that must leave it alone.
    if (path == Done) {
      QFile::remove(pdf());
      QFile g(pdf());
      ASSERT_TRUE(g.open(QIODevice::WriteOnly));
      g.write("old");
    }
  }
}

// Counts the input that reaches it.
struct InputCounter : QWidget {
  int input = 0;
  // Counts before handing the event on, so the widget still behaves as usual.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) ++input;
    return QWidget::event(e);
  }
};

TEST_F(MapPrintTest, EscapeDuringTheTrackLayerStopsThePageOtherInputWaits) {
  std::vector<P> walk;
  // Latitudes zigzag between -0.05 and -0.044 and longitudes run from -0.09 to just under 0.09, so
  // the whole track lies inside the view of 0.1 degree either way.
  for (int i = 0; i < 30000; ++i) walk.push_back({-0.05 + (i % 7) * 0.001, -0.09 + i * 0.000006});
  Add_Track(QStringLiteral("T"), 1, walk);
  InputCounter window;
  struct EventsRun : AbsentMap {
    // Delivers the queued Qt events in the middle of a printout, which is how the key posted by
    // the step callback can arrive before the page is done.
    void Let_Events_Run() override { QCoreApplication::processEvents(); }
  } events;
  struct Case {
    Qt::Key key;
    bool sent;
  } const cases[] = {{Qt::Key_Escape, false}, {Qt::Key_A, true}};
  for (const Case& c : cases) {
    // 1 is neither of the flag's usual values. If the redraw step is never reported it stays 1,
    // and the check for 0 fails.
    int abortAtRedraw = 1;
    watch.step = [&](const QString& s) {
      if (s == QLatin1String("tracks")) {
        // Posted rather than sent, so the event waits in the queue until something processes it.
        // Qt owns and deletes a posted event, hence the plain new.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, c.key, Qt::NoModifier));
        QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      }
      if (s == QLatin1String("redraw")) abortAtRedraw = AbortRequested;
    };
    dialogs.Clear();
    window.input = 0;
    SelectedPointCount = 1;
    EXPECT_EQ(Imprime(0, -1, &watch), c.sent) << c.key;
    // Holds for both cases: Escape is taken as the abort and does not reach the window, and the A
    // key and the mouse press are held back too.
    EXPECT_EQ(window.input, 0) << "no input reaches the program while the page is drawn";
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(DrawingInProgress, 0);
    EXPECT_EQ(WindowDrawingInProgress, 0);
    EXPECT_EQ(AbortRequested, 0);
    EXPECT_EQ(SelectedPointCount, c.sent ? 1 : 0);
    EXPECT_EQ(QFile::exists(pdf()), c.sent);
    if (!c.sent) {
      EXPECT_EQ(abortAtRedraw, 0) << "the map's own redraw runs whole";
    }
    // The A case leaves a PDF behind, and the existence check relies on starting without one.
    QFile::remove(pdf());
  }
}

TEST_F(MapPrintTest, AStoredLineWidthZeroPrintsAsOne) {
  Add_Track(QStringLiteral("T"), 1, {{0, 0}, {0.01, 0.01}});
  PrinterLineWidth = 0;
  std::uint8_t during = 0;
  // Samples the width during the printout. It needs at least one step, which the track provides;
  // without one, during would stay 0 and fail.
  watch.step = [&](const QString&) { during = PrinterLineWidth; };
  EXPECT_TRUE(Imprime(0, 0, &watch));
  EXPECT_EQ(during, 1);
  // The 1 stays in the global: the stored zero is corrected for good, not put back after printing.
  EXPECT_EQ(PrinterLineWidth, 1);
}

TEST_F(MapPrintTest, LiveNavigationPrintsInDegrees) {
  Add_Waypoint(QStringLiteral("W"), -23.5, -46.6);
  CoordinateFormat = QStringLiteral("UTM");
  TrueGridOption = -1;
  ZoneExtrapolation = 6;
  // Both longitudes lie in UTM zone 23, which runs from 48 W to 42 W.
  ViewLatMin = -23.6f, ViewLatMax = -23.4f, ViewLonMin = -46.7f, ViewLonMax = -46.5f;
  // 5 matches neither expected mode, so a callback that never ran would show up.
  std::int16_t grid = 5;
  watch.step = [&](const QString&) { grid = GridMode; };
  EXPECT_TRUE(Imprime(0, 0, &watch));
  EXPECT_EQ(grid, -1);  // inside one zone: true grid
  LiveSource = 1;
  EXPECT_TRUE(Imprime(0, 0, &watch));
  EXPECT_EQ(grid, 0);
  LiveSource = 0;
}

// Two waypoints 5 km apart should print 50 mm apart at 1 km a centimetre. With both corrections at
// 50 the expected distances are about 51.6 mm across and 54.3 mm along; with 38 and 40 both come
// to 50 mm. SetUp left labels, scale bar and grid off, so the two symbols are the dark blobs that
// get measured.
TEST_F(MapPrintTest, PrintInScaleMeasuredOnThePage) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  // 5 km on the sphere of the scale along the equator and along a meridian.
  const double half = 2500.0 / 6378137.0 * 180.0 / 3.14159265358979;
  PrintInScale = -1;
  ScaleFigure = 1000;  // 1 km a centimetre
  LengthUnitName = QStringLiteral("km");
  LengthUnitFactor = 1000;
  struct Case {
    int cx, cy;
    bool across;
    double mm;
  } const cases[] = {
      {50, 50, true, 5 * 585.0 / 567 * 10},         {50, 50, false, 5 * 585.0 / 567 * 10 / 0.95},
      {38, 40, true, 50.0},                          {38, 40, false, 50.0},
  };
  for (const Case& c : cases) {
    // Takes out the previous pair; leftover symbols would shift the centres.
    Reset_Data_Arrays();
    WaypointCount = 0;
    if (c.across) {
      Add_Waypoint(QStringLiteral("W"), 0, -half);
      Add_Waypoint(QStringLiteral("E"), 0, half);
    } else {
      Add_Waypoint(QStringLiteral("N"), half, 0);
      Add_Waypoint(QStringLiteral("S"), -half, 0);
    }
    PrintCorrectionX = std::uint8_t(c.cx), PrintCorrectionY = std::uint8_t(c.cy);
    ViewLatMin = -0.2f, ViewLatMax = 0.2f, ViewLonMin = -0.2f, ViewLonMax = 0.2f;
    ASSERT_TRUE(Imprime(0, 0, &watch));
    const QImage img = Page_Picture(pdf(), dir.filePath(QStringLiteral("page")));
    ASSERT_FALSE(img.isNull());
    QPointF a, b;
    ASSERT_TRUE(Two_Centres(img, c.across, a, b));
    // One pixel is 25.4 / 300, about 0.085 mm, so 50 mm spans some 591 pixels. Both symbols are
    // offset from their waypoints alike, which cancels out in the difference.
    const double mm = std::hypot(a.x() - b.x(), a.y() - b.y()) * 25.4 / 300;
    // Half a millimetre is about 6 pixels, yet well below the 1.6 mm between the corrected and
    // uncorrected widths.
    EXPECT_NEAR(mm, c.mm, 0.5) << c.cx << " " << c.cy << (c.across ? " across" : " along");
  }
}

TEST_F(MapPrintTest, AViewTooWideForTheScalePrintsFitted) {
  // Gives the printout a layer, so the callback below is called at least once.
  Add_Waypoint(QStringLiteral("W"), 0, -100);
  PrintInScale = -1;
  ScaleFigure = 1;
  ViewLatMin = -60, ViewLatMax = 60, ViewLonMin = -170, ViewLonMax = 170;
  double span = 0;
  // Read during the printout, because Imprime puts the limits back before it returns. The view is
  // 340 degrees wide, and a page cut down to a scale would show a smaller span.
  watch.step = [&](const QString&) { span = double(ViewLonMax) - ViewLonMin; };
  ScaleFigure = 10000000;  // 100,000 km a centimetre: more than the world across the page
  EXPECT_TRUE(Imprime(0, 0, &watch));
  EXPECT_GE(span, 339.0);
}

// ---- the waypoint layer on a recording surface

namespace {

// Runs Imprime_Waypoints without Imprime around it, so SetUp has to provide what the layer reads:
// the printing flag, the printer resolution, the surface and its scale.
class WaypointLayerTest : public MapPrintTest {
 protected:
  render::RecordingSurface page{2000, 1000};
  void SetUp() override {
    MapPrintTest::SetUp();
    render::MapSurface = &page;
    PrintingInProgress = -1;
    PrinterDpiY = 192;  // twice the screen: k = 2
    ViewLatMin = 0, ViewLatMax = 1, ViewLonMin = 0, ViewLonMax = 2;
    // Longitude 0 is the left edge and latitude 1 the top, with latitude falling downwards: 2000
    // pixels for 2 degrees and 1000 for 1. Latitude 0.5 and longitude 1 thus land on pixel (1000,
    // 500).
    page.scale = render::UserScale{0, 1, 2, -1};  // 1000 pixels a degree
    SymbolSize = 16;
    WaypointStyles[1].FontHeight = -12;
    WaypointStyles[1].DisplayMode = 0;
    WaypointStyles[1].DisplayLimit = 0;
  }
  void TearDown() override {
    // The flag is global and nothing else in this test clears it, as Imprime is not involved.
    PrintingInProgress = 0;
    MapPrintTest::TearDown();
  }
  // The first recorded point of each symbol, in drawing order.
  std::vector<render::Px> symbols() const {
    std::vector<render::Px> out;
    for (const auto& op : page.ops)
      if (op.kind == render::RecordedOp::Symbol) out.push_back(page.points[op.first]);
    return out;
  }
};

}  // namespace

TEST_F(WaypointLayerTest, WaypointsNearTheTopAndBottomEdgesBothPrint) {
  Add_Waypoint(QStringLiteral("top"), 1 - 0.010, 0.5);     // 10 px below the top edge
  Add_Waypoint(QStringLiteral("bottom"), 0.010, 1.5);      // 10 px above the bottom edge
  Add_Waypoint(QStringLiteral("left"), 0.5, 0.010);        // 10 px from the left edge
  WaypointIcon[1] = 0;
  // Cleared first, so that the -1 below must come from replacing the symbol number.
  DataModified = 0;
  Imprime_Waypoints();
  const auto s = symbols();
  // Stops the test here on a wrong count, since s[0] is read next.
  ASSERT_EQ(s.size(), 3u);
  // The waypoint is at pixel (500, 10), so its symbol starts at (468, -22). Part of it lies above
  // the page, and it must be drawn all the same.
  EXPECT_EQ(s[0], (render::Px{500 - 16 - 16, 10 - 16 - 16}));
  EXPECT_EQ(WaypointIcon[1], 48);  // symbol 0 prints as 48 and is kept so
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(page.pictures[0].width(), 32);  // 16 screen pixels at k = 2
}

TEST_F(WaypointLayerTest, LabelOffsetsFollowTheAngle) {
  ShowWaypointLabels = -1;
  struct Case {
    // Angles are in tenths of a degree, so 450 is 45 degrees. The offsets count from 16 pixels
    // left of and above the waypoint: at angle 0 the text starts at (1000 - 16 + 32, 500 - 16 -
    // 6), which is (1016, 478).
    int angle, dx, dy;
  } const cases[] = {{0, 32, -6}, {450, 13, -10}, {900, -6, -13}, {-450, 23, 1}, {-900, 24, 20}};
  for (const Case& c : cases) {
    Reset_Data_Arrays();
    WaypointCount = 0;
    page.clear(0);
    Add_Waypoint(QStringLiteral(" name "), 0.5, 1);
    WaypointTextAngle[1] = std::int16_t(c.angle);
    Imprime_Waypoints();
    // Points into page.ops, so it is good until something draws on the page again. It stays null
    // when no label was drawn.
    const render::RecordedOp* text = nullptr;
    for (const auto& op : page.ops)
      if (op.kind == render::RecordedOp::Text) text = &op;
    ASSERT_NE(text, nullptr) << c.angle;
    // The name was stored with a blank at either end and is printed without them.
    EXPECT_EQ(text->text, QStringLiteral("name"));
    EXPECT_EQ(page.points[text->first], (render::Px{1000 - 16 + c.dx, 500 - 16 + c.dy})) << c.angle;
    EXPECT_EQ(page.fonts[size_t(text->font)].escapement, c.angle);
    // The style's height of -12 doubled by k = 2.
    EXPECT_EQ(page.fonts[size_t(text->font)].height, -24);
  }
}

TEST_F(WaypointLayerTest, HiddenStylesAndLabelsOff) {
  Add_Waypoint(QStringLiteral("W"), 0.5, 1);
  ScaleLevel = 10;
  WaypointStyles[1].DisplayLimit = 5;  // shown only below a scale level of 5 km
  Imprime_Waypoints();
  // Nothing at all was recorded, so the single symbol counted after the second call belongs to
  // that call.
  EXPECT_TRUE(page.ops.empty());
  ColourTracksByNumber = -1;  // colour by number shows every style
  Imprime_Waypoints();
  EXPECT_EQ(symbols().size(), 1u);
  EXPECT_TRUE(page.fonts.empty());  // labels off: no font
}

TEST_F(WaypointLayerTest, TextBoxFitsAMultiLineComment) {
  ShowWaypointLabels = -1;
  WaypointStyles[1].DisplayMode = 3;
  WaypointStyles[1].BoxFlags = 0x80 | 0x40;  // border and shadow
  WaypointStyles[1].BoxOpaque = -1;
  Add_Waypoint(QStringLiteral("W"), 0.5, 1, 0, 0, QStringLiteral("first line\r\na much longer second line"));
  Imprime_Waypoints();
  // Pointers into page.ops; they hold because nothing is drawn after they are collected.
  std::vector<const render::RecordedOp*> boxes, texts;
  for (const auto& op : page.ops) {
    if (op.kind == render::RecordedOp::Rectangle) boxes.push_back(&op);
    if (op.kind == render::RecordedOp::TextBox) texts.push_back(&op);
  }
  ASSERT_EQ(boxes.size(), 3u);  // shadow, box, border
  // Both lines of the comment go out in a single text box call.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(boxes[0]->brush.colour, 0x808080u);
  EXPECT_TRUE(symbols().empty());  // a text box has no symbol
}

// Five waypoints share one symbol. If its image were embedded for each of them, the list would
// show five object numbers; stored once, it shows the same number again and again, and the set
// keeps one.
TEST_F(MapPrintTest, ASymbolIsStoredOnceInThePrintedDocument) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  for (int i = 0; i < 5; ++i) Add_Waypoint(QStringLiteral("W%1").arg(i), 0.01 * i, 0.01 * i);
  ASSERT_TRUE(Imprime(0, 0, &watch));
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf()});
  ASSERT_TRUE(p.waitForFinished(-1));
  QSet<QString> objects;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
    // The columns are padded with blanks; without simplified the split would give empty fields and
    // shift the indexes.
    const QStringList f = line.simplified().split(u' ');
    // The size check guards f[10], and the type column leaves out the heading and rows of other
    // kinds, such as masks.
    if (f.size() > 11 && f[2] == QLatin1String("image")) objects.insert(f[10]);  // the object number
  }
  EXPECT_EQ(objects.size(), 1);
}

namespace {

// HOME and the XDG config folder moved into a folder of the test's, for one fresh account.
struct FreshAccount {
  QTemporaryDir home;
  // Initialised before the constructor body runs, so these hold the values from before the change.
  QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  FreshAccount() {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  }
  ~FreshAccount() {
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // Comes after the variables are back, so that the printer does not keep a file path inside the
    // temporary folder. That folder is removed later still, when the members are destroyed.
    printer::Reset_Printer();
  }
};

}  // namespace

TEST_F(MapPrintTest, PrintToFileGoesToAFolderThatExists) {
  if (!printer::PrinterObject::PrinterNames().isEmpty()) GTEST_SKIP() << "a print queue is the default here";
  Add_Waypoint(QStringLiteral("W"), 0, 0);
  FreshAccount account;
  const QString home = account.home.path();
  // No documents folder yet: the home folder. Once it exists: the documents folder. Both
  // from the preview (no set-up) and from the menu (the set-up dialog starts from it).
  for (const bool documents : {false, true}) {
    SCOPED_TRACE(documents ? "documents folder" : "home folder");
    if (documents) { ASSERT_TRUE(QDir(home).mkpath("Documents")); }
    const QString expected = (documents ? home + "/Documents" : home) + "/qlr-print.pdf";
    EXPECT_EQ(printer::Default_Print_File(), expected);
    for (const bool menu : {false, true}) {
      // Drops the output file chosen in the previous round, so the default is worked out again for
      // the folders that exist now.
      printer::Reset_Printer();
      // Without this a file from the previous round would satisfy the size check.
      QFile::remove(expected);
      QString offered;
      dialogs.Answer_Printer_Setup([&](QPrinter& d) {
        offered = d.outputFileName();
        return true;
      });
      EXPECT_EQ(printer::Printer().OutputFile(), expected);
      EXPECT_TRUE(Imprime(menu ? -1 : 0, menu ? -1 : 0, &watch)) << printer::Printer().LastError().toStdString();
      if (menu) { EXPECT_EQ(offered, expected); }
      // QFileInfo gives size 0 for a missing file, so this covers both a file not written and an
      // empty one.
      EXPECT_GT(QFileInfo(expected).size(), 0);
    }
  }
}
