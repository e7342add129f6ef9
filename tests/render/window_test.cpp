// The map drawn in the real main window, offscreen: the redraw seam paints the window's map
// area, fills the read-outs and reacts to the View-menu switches.

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStatusBar>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <cmath>

#include "app/assembly.h"
#include "commands/commands.h"
#include "doc_fixture.h"
#include "mainwindow/mainform.h"
#include "mainwindow/command_line.h"
#include "mainwindow/map_view.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "files/native_file.h"
#include "render/layers.h"
#include "platform/app/registry.h"
#include "settings/store.h"
#include "support/real_window_parts.h"
#include "support/absent_store.h"
#include "support/installed_formats.h"
#include "support/installed_while_alive.h"
#include "support/fake_dispatch_link.h"
#include "platform/app/dialogs.h"
#include "render/map_view.h"
#include "core/map_tools_state.h"

namespace {

class Window : public ::testing::Test {
 protected:
  QTemporaryDir config_, home_;
  RealWindowParts window_;
  AbsentStore store_;  // the settings load makes no window; the test does
  void SetUp() override {
    Ensure_App();
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    registry::closeAll();
    Load_Language();
    Load_Settings();
    WaypointCount = PointCount = TrackCount = 0;
    Reset_Data_Arrays();
    Create_Default_Styles();
    CoordinateFormat = QStringLiteral("dd.ddddd");
    DefaultFontName = QStringLiteral("DejaVu Sans");
  }
  // A main window of 900 x 700, shown.
  static MainForm* Shown_Form() {
    auto* form = new MainForm();
    form->resize(900, 700);
    form->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return form;
  }
  void TearDown() override {
    render::Set_Window_Image(nullptr);
    render::MapSurface = nullptr;
    delete MainFormRef;
  }
};

TEST_F(Window, RedrawPaintsTheMapAreaAndTheReadouts) {
  MainForm* form = Shown_Form();
  MapBackColor = Rgb(255, 255, 255);
  RenderDoc::Add_Track({{0.5, 0.0}, {0.5, 1.0}}, 2, Rgb(255, 0, 0), "Road");
  RenderDoc::Add_Wpt("Spring", 0.3, 0.3);
  ViewLatMin = 0; ViewLatMax = 1; ViewLonMin = 0; ViewLonMax = 1;
  ShowTracks = ShowWaypoints = -1;
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QImage& img = form->Map->surface();
  ASSERT_FALSE(img.isNull());
  // The track runs across the middle of the map, whatever the fitted latitude span.
  const int y = int(std::floor((ViewLatMax - 0.5) / (ViewLatMax - ViewLatMin) * img.height()));
  bool red = false;
  for (int dy = -2; dy <= 2; ++dy) red = red || img.pixel(img.width() / 2, y + dy) == qRgb(255, 0, 0);
  EXPECT_TRUE(red);
  EXPECT_EQ(img.pixel(img.width() / 2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(form->Panels[6]->text(), "1 Wpts");
  EXPECT_EQ(form->Panels[8]->text(), "2 Points");
  EXPECT_EQ(form->Panels[1]->text(), "dd.ddddd");
  EXPECT_EQ(VisibleWaypointCount, 1);
  // Hiding the tracks from the View menu redraws without them.
  Run_Command(QStringLiteral("vtrack"));
  EXPECT_EQ(ShowTracks, 0);
  bool still = false;
  for (int dy = -2; dy <= 2; ++dy) still = still || img.pixel(img.width() / 2, y + dy) == qRgb(255, 0, 0);
  EXPECT_FALSE(still);
  EXPECT_FALSE(form->Menu(QStringLiteral("vtrack"))->isChecked());
}

// The map view's kinds of redraw on the real window: a full redraw paints every layer and
// records the cached picture, the quick one replays that picture for a moved view without
// drawing the data again, and one track is added to the picture as it stands.
TEST_F(Window, EachKindOfRedrawPaintsTheMapArea) {
  MainForm* form = Shown_Form();
  MapBackColor = Rgb(255, 255, 255);
  ShowTracks = -1;
  ShowWaypoints = ShowGrid = ShowScaleBar = 0;
  RenderDoc::Add_Track({{0.0, 0.5}, {1.0, 0.5}}, 2, Rgb(255, 0, 0), "North");
  ViewLatMin = 0; ViewLatMax = 1; ViewLonMin = 0; ViewLonMax = 1;
  const QImage& img = form->Map->surface();
  auto colourNear = [&img](double lon, QRgb colour) {
    const int x = int(std::floor((lon - ViewLonMin) / (ViewLonMax - ViewLonMin) * img.width()));
    for (int dx = -3; dx <= 3; ++dx)
      if (img.pixel(std::clamp(x + dx, 0, img.width() - 1), img.height() / 2) == colour) return true;
    return false;
  };
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), ink = qRgb(0, 0, 0);

  render::Map_View().Redraw(render::RedrawKind::Full);
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(colourNear(0.5, red));
  EXPECT_TRUE(form->Map->shown() == img) << "what the window shows is the picture drawn";

  // The view moved a quarter of its width west: the replay shows the line, in the cached
  // picture's ink, where it now lies, and nothing of the last picture stays where it was.
  PanStartLonMin = ViewLonMin, PanStartLatMax = ViewLatMax;
  PanStartLonSpan = ViewLonMax - ViewLonMin, PanStartLatSpan = ViewLatMax - ViewLatMin;
  ViewLonMin -= 0.25f, ViewLonMax -= 0.25f;
  PointLon[1] = PointLon[2] = 0.75;  // not drawn again, so the moved data do not show
  render::Map_View().Redraw(render::RedrawKind::Quick);
  EXPECT_TRUE(colourNear(0.5, ink));
  EXPECT_FALSE(colourNear(0.25, red) || colourNear(0.25, ink));
  EXPECT_FALSE(colourNear(0.75, red));

  // A new track joins the picture; what is there stays.
  const std::int32_t second = RenderDoc::Add_Track({{0.0, 0.0}, {1.0, 0.0}}, 2, Rgb(0, 0, 255), "West");
  render::Map_View().Redraw(render::RedrawKind::OneTrack, second);
  EXPECT_TRUE(colourNear(0.0, blue));
  EXPECT_TRUE(colourNear(0.5, ink));
  EXPECT_TRUE(form->Map->shown() == img);

  // The full redraw draws the data as they are now.
  render::Map_View().Redraw(render::RedrawKind::Full);
  EXPECT_TRUE(colourNear(0.75, red));
  EXPECT_FALSE(colourNear(0.5, red));
  EXPECT_TRUE(colourNear(0.0, blue));
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(Window, ScaleListAtStartAndAChoiceRedrawsTheWindow) {
  MapBackColor = Rgb(255, 255, 255);
  ShowScaleBar = -1;
  MainForm* form = Create_Program_Window();
  form->resize(900, 700);
  Show_Main_Form();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // The start fits the view to the (empty) data; this view has room for three steps out.
  ViewLatMin = 0; ViewLatMax = 0.1; ViewLonMin = 0; ViewLonMax = 0.1;
  render::Map_View().Redraw(render::RedrawKind::Full);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  // The ladder is there from the start, without the options dialog, and shows the scale drawn.
  ASSERT_EQ(form->Combo3->count(), 36);
  EXPECT_EQ(form->Combo3->itemText(0), "1:5 m");
  EXPECT_EQ(form->Combo3->itemText(14), "1:1 km");
  EXPECT_EQ(form->Combo3->itemText(35), "1:1000 km");
  EXPECT_EQ(form->Combo3->currentIndex(), render::ScaleListIndex);
  EXPECT_EQ(form->Combo3->currentText(), form->Combo3_back->text());
  const int before = form->Combo3->currentIndex();
  ASSERT_GE(before, 0);
  ASSERT_LT(before + 3, 36);
  const QImage pictureBefore = form->Map->grab().toImage();

  PaintCounter counter;
  form->Map->installEventFilter(&counter);
  const int chosen = before + 3;
  emit form->Combo3->activated(chosen);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_GT(counter.paints, 0) << "the new picture reaches the window";
  EXPECT_EQ(form->Combo3->currentIndex(), chosen);
  EXPECT_EQ(form->Combo3_back->text(), form->Combo3->itemText(chosen));
  EXPECT_EQ(double(ScaleFigure), form->Combo3->itemData(chosen).toDouble()) << "the bar's step is the box's";
  // The scale bar sits in the lower left of the map; its figures changed.
  const QImage pictureAfter = form->Map->grab().toImage();
  const QRect bar(0, pictureAfter.height() * 3 / 4, pictureAfter.width() / 2, pictureAfter.height() / 4);
  EXPECT_NE(pictureBefore.copy(bar), pictureAfter.copy(bar));
  form->Map->removeEventFilter(&counter);
}

// The red pixels of a row of the map's picture.
int Red_In_Row(const QImage& img, int y) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 0, 0);
  return n;
}

// What the map's own paint puts on the screen (its children, the splash among them, left out).
QImage Shown(MainForm* form) {
  QImage shown(form->Map->size(), QImage::Format_RGB32);
  form->Map->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return shown;
}

// A redraw lets the events run and shows what it has drawn so far only once it has run a while
// (the test chooses how long); a shorter one runs no events and shows only its finished picture.
TEST_F(Window, ARedrawShowsItsProgressOnlyOnceItRunsLong) {
  MainForm* form = Shown_Form();
  MapBackColor = Rgb(255, 255, 255);
  ShowTracks = -1;
  ShowTrackLabels = ShowScaleBar = ShowGrid = 0;
  // A track of 40,000 points across the middle of the map, from west to east.
  std::vector<LatLon> pts;
  for (int i = 0; i < 40000; ++i) pts.push_back({0.5, 0.02 + 0.96 * i / 39999.0});
  RenderDoc::Add_Track(pts, 2, Rgb(255, 0, 0));
  ViewLatMin = 0; ViewLatMax = 1; ViewLonMin = 0; ViewLonMax = 1;
  render::Map_View().Redraw(render::RedrawKind::Full);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage& img = form->Map->surface();
  const int y = int(std::floor((ViewLatMax - 0.5) / (ViewLatMax - ViewLatMin) * img.height()));
  // The row the line covers most.
  int row = y;
  for (int dy = -2; dy <= 2; ++dy)
    if (Red_In_Row(img, y + dy) > Red_In_Row(img, row)) row = y + dy;
  const int whole = Red_In_Row(img, row);
  ASSERT_GT(whole, img.width() / 2);

  // What each paint of the map showed while the redraw ran, and the paints after it.
  struct Watch : QObject {
    MainForm* form = nullptr;
    int row = 0;
    std::vector<int> during;
    int after = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::Paint) return false;
      if (DrawingInProgress)
        during.push_back(Red_In_Row(form->Map->surface(), row));
      else
        ++after;
      return false;
    }
  };
  for (const int quietMs : {0, 3600 * 1000}) {
    SCOPED_TRACE(quietMs);
    Set_Redraw_Quiet_Time(quietMs);
    Watch watch;
    watch.form = form;
    watch.row = row;
    form->Map->installEventFilter(&watch);
    bool eventsRan = false;
    QTimer::singleShot(0, form, [&eventsRan] { eventsRan = true; });
    render::Map_View().Redraw(render::RedrawKind::Full);
    const bool ranDuring = eventsRan;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    form->Map->removeEventFilter(&watch);
    if (quietMs == 0) {
      EXPECT_TRUE(ranDuring) << "a long redraw lets the events run";
      ASSERT_FALSE(watch.during.empty()) << "the picture so far reaches the window";
      EXPECT_GT(watch.during.front(), 0) << "part of the track";
      EXPECT_LT(watch.during.front(), whole) << "not yet all of it";
    } else {
      EXPECT_FALSE(ranDuring) << "a short redraw lets no event run";
      EXPECT_TRUE(watch.during.empty()) << "nor shows anything unfinished";
    }
    EXPECT_GT(watch.after, 0) << "the finished picture reaches the window";
    EXPECT_EQ(Red_In_Row(Shown(form), row), whole);
    EXPECT_TRUE(form->Toolbar1->isEnabled());
  }
  Set_Redraw_Quiet_Time(kRedrawQuietMs);
}

// The window manager gives a new window its size (maximises it) while the file named at the
// start is read: the file is drawn once, at that size, and not first at the old one and again.
TEST_F(Window, TheFileNamedAtTheStartIsDrawnOnceAtTheSizeTheWindowGets) {
  InstalledFormats formats;
  // The window manager's answer waits among the events when the file has been read.
  struct Dispatch : FakeDispatchLink {
    std::function<void()> read;
    void Show_Recent_Files() override { if (read) read(); }
  } dispatch;
  ScriptedDialogs dialogs;
  ScopedDialogs scripted(dialogs);
  RenderDoc::Add_Track({{0.2, 0.2}, {0.6, 0.8}, {0.3, 0.9}}, 1, Rgb(255, 0, 0), "Road");
  const QString path = QDir(home_.path()).filePath("start.qlr");
  ASSERT_TRUE(Write_Native_File(path));
  WaypointCount = PointCount = TrackCount = 0;
  Reset_Data_Arrays();
  DataModified = 0;
  CurrentFileName.clear();

  Set_Command_Line({path});
  MainForm* form = Create_Program_Window();
  form->resize(900, 700);
  // The window's own map view, noting the size of the map at each full redraw.
  struct NotedView : MainFormMapView {
    std::vector<QSize> drawnAt;
    void Paint(std::uint8_t flag) override {
      if (flag == 0) drawnAt.push_back(MainFormRef->Map->size());
      MainFormMapView::Paint(flag);
    }
  } view;
  InstalledWhileAlive<render::MapView, render::Install_Map_View> installed(&view);
  std::vector<QSize>& drawnAt = view.drawnAt;
  dispatch.read = [form] { QTimer::singleShot(0, form, [form] { form->resize(1200, 850); }); };
  Show_Main_Form();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  Set_Command_Line({});
  EXPECT_EQ(dialogs.messageTexts(), QStringList());
  EXPECT_EQ(PointCount, 3) << "the file was read";
  EXPECT_EQ(form->size(), QSize(1200, 850));
  ASSERT_EQ(drawnAt.size(), 1u) << "one full redraw";
  EXPECT_EQ(drawnAt[0], form->Map->size()) << "at the size the window got";
  EXPECT_EQ(form->Map->surface().size(), form->Map->size());
}

// A map grown before its redraw (the resize is painted at once) shows its ground in the new
// room until the picture comes, never what was on the screen there before.
TEST_F(Window, AGrownMapShowsItsGroundUntilItsRedraw) {
  MapBackColor = Rgb(0, 128, 0);
  MainForm* form = Shown_Form();
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QSize drawn = form->Map->surface().size();
  form->resize(1100, 800);
  ASSERT_GT(form->Map->width(), drawn.width());
  ASSERT_GT(form->Map->height(), drawn.height());
  ASSERT_EQ(form->Map->surface().size(), drawn) << "not drawn again yet";
  QImage shown(form->Map->size(), QImage::Format_RGB32);
  shown.fill(Qt::magenta);
  form->Map->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
  EXPECT_EQ(shown.pixel(form->Map->width() - 2, form->Map->height() - 2), qRgb(0, 128, 0));
  EXPECT_EQ(shown.pixel(form->Map->width() - 2, 2), qRgb(0, 128, 0));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(form->Map->surface().size(), form->Map->size()) << "then drawn at its new size";
}

// Figures of the tools, drawn with the XOR pen, show over the map until they are cleared;
// the map beneath is never touched.
TEST_F(Window, FiguresShowOverTheMapUntilCleared) {
  MainForm* form = Shown_Form();
  MapBackColor = Rgb(255, 255, 255);
  RenderDoc::Add_Track({{0.5, 0.0}, {0.5, 1.0}}, 2, Rgb(255, 0, 0));
  ViewLatMin = 0; ViewLatMax = 1; ViewLonMin = 0; ViewLonMax = 1;
  render::Map_View().Redraw(render::RedrawKind::Full);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage map = form->Map->surface().copy();
  EXPECT_EQ(Shown(form), map) << "no figure yet";

  render::PainterSurface* s = render::Window_Surface();
  ASSERT_NE(s, nullptr);
  auto figure = [s] {
    s->setRop(render::R2_XORPEN);
    s->setPen(render::Pen{render::PS_SOLID, 1, render::RGBc(255, 255, 255)});
    s->line(10, 10, 300, 10);
    s->setRop(render::R2_COPYPEN);
  };
  figure();
  QImage shown = Shown(form);
  EXPECT_EQ(shown.pixel(100, 10), qRgb(0, 0, 0)) << "white XOR white";
  EXPECT_EQ(form->Map->surface(), map) << "the map beneath is untouched";
  // Drawn again, the figure is gone.
  figure();
  EXPECT_EQ(Shown(form), map);
  // Cleared with the figures (a quick redraw) or with the map (a full one), none is left.
  figure();
  form->Map->clearFigures();
  EXPECT_EQ(Shown(form), map);
  figure();
  render::Map_View().Redraw(render::RedrawKind::Full);
  EXPECT_EQ(Shown(form), map);
  // A figure drawn after a clear shows again.
  figure();
  shown = Shown(form);
  EXPECT_EQ(shown.pixel(100, 10), qRgb(0, 0, 0));
}

// The status bar's pictures: the green ball of true-grid drawing in panel 1, the disk of the
// file dispatch and the sheet of a long redraw in panel 2, and the display class of the
// scale in panel 10. QLR_SCREENSHOT_STATUS names a file for a picture of the bar.
TEST_F(Window, StatusPicturesAndTheDisplayClassPanel) {
  ViewLatMin = 0; ViewLatMax = 0.1; ViewLonMin = 0; ViewLonMax = 0.1;
  MainForm* form = Create_Program_Window();
  form->resize(1200, 700);
  Show_Main_Form();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_GE(form->Panels.size(), 11u);
  EXPECT_FALSE(form->Panels[10]->text().isEmpty()) << "the display class of the scale drawn";

  auto picture = [&](int panel) -> const QLabel* {
    const auto* p = form->Panels[size_t(panel)]->findChild<QLabel*>("PanelPicture");
    return p && p->isVisible() ? p : nullptr;
  };
  for (int resource : {2000, 2001, 2006}) {
    form->Set_Panel_Picture(2, resource);
    ASSERT_NE(picture(2), nullptr) << resource;
    EXPECT_FALSE(picture(2)->pixmap().isNull()) << resource;
    EXPECT_EQ(picture(2)->property("resource").toInt(), resource);
  }
  form->Set_Panel_Picture(2, 0);
  EXPECT_EQ(picture(2), nullptr);

  // True-grid drawing puts the ball before the grid's name; a degree format takes it away.
  CoordinateFormat = QStringLiteral("UTM");
  CurrentGrid = 0;
  GridMode = -1;
  Show_Coordinate_Panels();
  ASSERT_NE(picture(1), nullptr);
  EXPECT_EQ(picture(1)->property("resource").toInt(), 2006);
  EXPECT_TRUE(form->Panels[1]->text().startsWith("True ")) << form->Panels[1]->text().toStdString();

  const QString shot = qEnvironmentVariable("QLR_SCREENSHOT_STATUS");
  if (!shot.isEmpty()) {
    form->Panels[2]->setText(UIText[288] + "...");
    form->Set_Panel_Picture(2, 2001);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(form->StatusBar1->grab().save(shot));
  }
  GridMode = 0;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  Show_Coordinate_Panels();
  EXPECT_EQ(picture(1), nullptr);
}

}  // namespace
