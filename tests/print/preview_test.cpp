// The print preview on a real offscreen window: page proportions, controls, view fitting,
// zoom passes and the view given back at closing.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>

#include "core/data.h"
#include "core/print_state.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "fixture.h"
#include "platform/printer/printer.h"
#include "print/map_print.h"
#include "print/printpreview.h"
#include "render/render_state.h"

using printer::Printer;

namespace {

// Opens the preview window over a map drawn into an offscreen image and works it by calling its
// handlers directly. Results are read from the window's controls, from its count of pages drawn
// and from the globals it shares with the map, such as the view limits, the print corrections and
// the line width. The window takes over these globals when it is constructed, so a test sets view
// and paper first and opens the window afterwards. Where the state after closing matters, the
// window lives in an inner block.
class PreviewTest : public PrintTest {
 protected:
  QImage screenImage{1000, 600, QImage::Format_RGB32};
  QStringList steps;
  PrintWatch watch;  // told each step of the printout

  void SetUp() override {
    PrintTest::SetUp();
    Create_Default_Styles();
    ShowWaypoints = ShowTracks = ShowRoutes = -1;
    ShowWaypointLabels = -1;
    ShowTrackLabels = ShowGrid = ShowMapImages = 0;
    ShowScaleBar = -1;
    ColourTracksByNumber = WideMapLines = 0;
    PrintInScale = 0;
    PrintCorrectionX = PrintCorrectionY = 50;
    // Different from the width of 1 used to draw the preview, so a choice that got lost would be
    // noticed.
    PrinterLineWidth = 3;
    GridMode = 0;
    ViewRotated = 0;
    ScaleFigure = 1;
    ScaleUnit = 1;
    ZoneExtrapolation = 6;
    TrueGridOption = -1;
    // Inside UTM zone 23, and wide enough for the track and the waypoint added below.
    ViewLatMin = -23.6f, ViewLatMax = -23.4f, ViewLonMin = -46.8f, ViewLonMax = -46.4f;
    render::Set_Window_Image(&screenImage);
    render::MapSurface = render::Window_Surface();
    Add_Track(QStringLiteral("T"), 1, {{-23.55, -46.7}, {-23.45, -46.5}});
    Add_Waypoint(QStringLiteral("Home"), -23.5, -46.6);
    watch.step = [this](const QString& s) { steps << s; };
  }
  void TearDown() override {
    // Both globals refer to screenImage, a fixture member, and have to let go of it before it is
    // destroyed.
    render::MapSurface = nullptr;
    render::Set_Window_Image(nullptr);
    PrintTest::TearDown();
  }
};

// The cast keeps this from being an integer division, which would give 0 for any portrait page.
double Aspect(const printpreview& w) { return double(w.Picture1->width()) / w.Picture1->height(); }

}  // namespace

TEST_F(PreviewTest, PageTakesThePapersProportions) {
  {
    // Set before the window is made, because the page takes its shape from the printer during
    // construction.
    Printer().SetOrientation(printer::kPortrait);
    printpreview w(nullptr, &watch);
    EXPECT_EQ(PrinterAvailable, -1);
    EXPECT_NEAR(Aspect(w), Printer().Width() / Printer().Height(), 0.02);
    EXPECT_LT(Aspect(w), 1);
    EXPECT_GT(w.Pages_Drawn(), 0);
  }
  {
    Printer().SetOrientation(printer::kLandscape);
    printpreview w(nullptr, &watch);
    EXPECT_GT(Aspect(w), 1);
    // The page is centred in its grey frame, its shadow up and to the right.
    EXPECT_NEAR(w.Picture1->geometry().center().x(), w.Frame1->width() / 2, 2);
    EXPECT_EQ(w.Shape1->x(), w.Picture1->x() + 3);
    EXPECT_EQ(w.Shape1->y(), w.Picture1->y() - 3);
  }
  {
    // Without a page size from the printer the preview falls back to a fixed shape of 210 by 294,
    // a ratio of about 0.714, and reports this through PrinterAvailable.
    Printer().Forget_Page();  // a printer that reports no page
    printpreview w(nullptr, &watch);
    EXPECT_EQ(PrinterAvailable, 0);
    EXPECT_NEAR(Aspect(w), 210.0 / 294.0, 0.01);
    EXPECT_FLOAT_EQ(PreviewPixelRatio, 0.2666667f);
  }
}

TEST_F(PreviewTest, ResetRedrawsOnceAndTheLineWidthNever) {
  printpreview w(nullptr, &watch);
  EXPECT_EQ(w.Combo5->currentText(), QStringLiteral("3"));
  // Construction has already drawn the page, so later counts are compared with this one and not
  // with zero.
  const int before = w.Pages_Drawn();
  w.Command1_Click();  // both corrections at 50: nothing
  EXPECT_EQ(w.Pages_Drawn(), before);
  w.Combo5->setCurrentIndex(6);
  w.Combo5_Click();
  // The width is the list index plus one: index 6 gives 7.
  EXPECT_EQ(PrinterLineWidth, 7);
  EXPECT_EQ(w.Pages_Drawn(), before);
  // The slider holds the distance from the neutral 50, so 10 gives a correction of 60.
  w.Slider1->setValue(10);
  w.Slider2->setValue(-20);  // up: the vertical correction grows
  EXPECT_EQ(PrintCorrectionX, 60);
  EXPECT_EQ(PrintCorrectionY, 70);
  EXPECT_EQ(w.Label10[1]->text(), QStringLiteral("Dy=20"));
  const int moved = w.Pages_Drawn();
  // One redraw for each of the two slider moves.
  EXPECT_EQ(moved, before + 2);
  w.Command1_Click();
  // The reset moves both sliders back, yet the page may be drawn just once; a redraw for each
  // slider would give moved + 2.
  EXPECT_EQ(w.Pages_Drawn(), moved + 1);
  EXPECT_EQ(PrintCorrectionX, 50);
  EXPECT_EQ(PrintCorrectionY, 50);
  EXPECT_EQ(w.Label10[0]->text(), QStringLiteral("Dx=0"));
  EXPECT_EQ(w.Label10[1]->text(), QStringLiteral("Dy=0"));
  EXPECT_EQ(PrinterLineWidth, 7);  // the page is drawn at width 1, the choice kept
}

TEST_F(PreviewTest, FittingIsDegreeForDegreeNearThePoleAndGridInsideOneZone) {
  // On a square surface, degree for degree simply means equal spans of latitude and longitude,
  // which is what the check compares.
  render::RecordingSurface square(500, 500);
  render::MapSurface = &square;
  CoordinateFormat = QStringLiteral("UTM");
  struct Case {
    float latMin, latMax, lonMin, lonMax;
    bool degreeForDegree;
    std::int16_t grid;
  } const cases[] = {
      {85, 89, 0, 4, true, 0},                 // north edge above 88
      {-23.6f, -23.4f, -46.8f, -46.4f, false, -1},  // inside zone 23
      {-23.6f, -23.4f, -42.2f, -41.8f, false, 0},   // across the border at 42 W
  };
  for (const Case& c : cases) {
    ViewLatMin = c.latMin, ViewLatMax = c.latMax, ViewLonMin = c.lonMin, ViewLonMax = c.lonMax;
    // Fits the global limits to the shape of the current surface and chooses GridMode from the
    // result, so the limits are set anew for each case.
    Ajusta_Limites();
    if (c.degreeForDegree) { EXPECT_NEAR(double(ViewLatMax) - ViewLatMin, double(ViewLonMax) - ViewLonMin, 1e-4); }
    EXPECT_EQ(GridMode, c.grid) << c.latMin << " " << c.lonMin;
  }
  // square is local to this test, so the global must not keep pointing at it.
  render::MapSurface = render::Window_Surface();
}

TEST_F(PreviewTest, ZoomMakesAtMostThreePassesAndStopsAtTheFirstNewFigure) {
  printpreview w(nullptr, &watch);
  for (bool in : {true, false}) {
    steps.clear();
    // The figure before zooming. A pass that changes it ends the zoom, so fewer than three passes
    // are allowed only with a new figure, while three may also end on the old one.
    const std::int32_t figure = ScaleFigure;
    in ? w.Zoom_Preview_In() : w.Zoom_Preview_Out();
    const int passes = int(steps.count(QStringLiteral("zoom pass")));
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 3);
    if (passes < 3) { EXPECT_NE(ScaleFigure, figure); }
  }
  // A view narrower than 0.0005 degree changes nothing but is drawn again.
  ViewLatMin = 0, ViewLatMax = 0.0004f, ViewLonMin = 0, ViewLonMax = 0.0004f;
  const int drawn = w.Pages_Drawn();
  w.Zoom_Preview_In();
  // Compared exactly, as the limits must not be touched here; the page count shows that the redraw
  // still takes place.
  EXPECT_EQ(ViewLatMax, 0.0004f);
  EXPECT_EQ(w.Pages_Drawn(), drawn + 1);
}

TEST_F(PreviewTest, ClosingGivesTheViewBackNorthUp) {
  ViewRotated = 1;
  // Taken before the window opens, since its constructor may already change the limits.
  const float lonMin = ViewLonMin, lonMax = ViewLonMax;
  const double mid = (double(ViewLatMin) + ViewLatMax) / 2;
  {
    printpreview w(nullptr, &watch);
    EXPECT_EQ(ViewRotated, 0);
    // Zoom and pan move the view away first; otherwise the comparison after closing would prove
    // nothing.
    w.Zoom_Preview_In();
    w.Form_KeyDown(39);  // pan east
    EXPECT_NE(ViewLonMin, lonMin);
    w.Form_KeyDown(27);
  }
  // The rotation is the one thing not given back: it was 1 before the preview and stays 0.
  EXPECT_EQ(ViewRotated, 0);
  EXPECT_FLOAT_EQ(ViewLonMin, lonMin);
  EXPECT_FLOAT_EQ(ViewLonMax, lonMax);
  // Latitudes are compared by their middle, not limit by limit as the longitudes are.
  EXPECT_NEAR((double(ViewLatMin) + ViewLatMax) / 2, mid, 1e-5);
  EXPECT_EQ(render::MapSurface, render::Window_Surface());
  EXPECT_EQ(PreviewDrawing, 0);
}

TEST_F(PreviewTest, PageShowsTheLayersAndASnapshotIsKept) {
  Printer().SetOrientation(printer::kLandscape);
  printpreview w(nullptr, &watch);
  w.resize(1000, 700);
  w.show();
  // Lets the resize and show events take effect before the page image is read.
  QApplication::processEvents();
  // A reference to the window's own image, valid while w exists.
  const QImage& page = w.Page();
  ASSERT_FALSE(page.isNull());
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);  // the track, the waypoint and the scale bar are on the page
  EXPECT_TRUE(steps.contains(QStringLiteral("tracks")));
  EXPECT_TRUE(steps.contains(QStringLiteral("waypoints")));
  // Pictures for review only when asked for (QLR_SCREENSHOT_DIR).
  const QString shots = qEnvironmentVariable("QLR_SCREENSHOT_DIR");
  if (!shots.isEmpty() && QDir().mkpath(shots)) w.grab().save(QDir(shots).filePath(QStringLiteral("print_preview.png")));
}

namespace {

// Printing from the preview to a file asks where the page goes, as File > Print does; a
// cancelled question writes nothing, a confirmed one writes the chosen file and no other.
TEST_F(PreviewTest, PrintingToAFileAsksWhereItGoes) {
  printpreview w(nullptr, &watch);
  // The question about the file belongs to PDF output, so the rest of the test makes sense only
  // with that format.
  ASSERT_EQ(Printer().device().outputFormat(), QPrinter::PdfFormat);
  int asked = 0;
  dialogs.Answer_Printer_Setup([&asked](QPrinter&) {
    ++asked;
    return false;
  });
  w.Toolbar1_ButtonClick(QStringLiteral("bt_print"));
  // Proves that the dialog was really asked; a missing file alone could also mean that printing
  // failed early.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QFile::exists(pdf()));
  const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
  // Replaces the cancelling answer. The counter runs on, so 2 means one question for each press of
  // the button.
  dialogs.Answer_Printer_Setup([&asked, chosen](QPrinter& p) {
    ++asked;
    EXPECT_EQ(p.outputFormat(), QPrinter::PdfFormat);
    p.setOutputFileName(chosen);
    return true;
  });
  w.Toolbar1_ButtonClick(QStringLiteral("bt_print"));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(QFile::exists(chosen));
  // The default file must stay absent too: the chosen name replaces it and is not an additional
  // copy.
  EXPECT_FALSE(QFile::exists(pdf()));
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(PrintingInProgress, 0);
}

}  // namespace
