// A document with several track styles, routes and waypoints drawn into a real window;
// under an X server (xvfb-run) the window is grabbed into render_snapshot.png to look at.

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "doc_fixture.h"
#include "mainwindow/mainform.h"
#include "core/data.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "platform/app/registry.h"
#include "settings/store.h"
#include "support/real_window_parts.h"
#include "support/absent_store.h"
#include "render/map_view.h"
#include <QTemporaryDir>

namespace {

// Shows an image it does not own, so the image must outlive the widget. The fixed size equals the
// image's, which keeps the picture unscaled in the grab.
class ImageWindow : public QWidget {
 public:
  explicit ImageWindow(QImage* image) : image_(image) { setFixedSize(image->size()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, *image_);
  }

 private:
  QImage* image_;
};

class Snapshot : public RenderDoc {
 protected:
  RealWindowParts window_;
};

// Appends to the global document, so it must start from an empty one: the selected point at the
// end is given by its number. Both tests use it and count its eight waypoints.
void Build_Sample_Document() {
  // A lake, a forest, a railway, roads and paths around a small town.
  std::vector<LatLon> lake;
  for (int i = 0; i < 40; ++i) {
    double a = i * 2 * render::kPi / 40;
    // The sine of three times the angle varies the height by up to 15 percent, which makes the
    // shore uneven. The last of the 40 points lies 9 degrees before the first, so the ring has no
    // repeated closing point.
    lake.push_back({38.715 + 0.006 * std::sin(a) * (1 + 0.15 * std::sin(3 * a)), -9.155 + 0.009 * std::cos(a)});
  }
  RenderDoc::Add_Track(lake, 18, Rgb(120, 180, 240), "Lake");
  std::vector<LatLon> forest = {{38.728, -9.185}, {38.733, -9.17}, {38.729, -9.158}, {38.722, -9.162}, {38.72, -9.18}};
  RenderDoc::Add_Track(forest, 30, Rgb(30, 140, 60), "Pine wood");
  std::vector<LatLon> rail, road, path, river, coast, trail;
  // Runs to 60 inclusive, so t reaches exactly 1 and each of the six lines has 61 points.
  for (int i = 0; i <= 60; ++i) {
    double t = i / 60.0;
    rail.push_back({38.700 + 0.03 * t, -9.19 + 0.07 * t});
    road.push_back({38.735 - 0.035 * t + 0.004 * std::sin(t * 9), -9.195 + 0.075 * t});
    path.push_back({38.705 + 0.012 * std::sin(t * 6), -9.19 + 0.07 * t});
    river.push_back({38.70 + 0.04 * t, -9.125 - 0.012 * std::sin(t * 5)});
    coast.push_back({38.738 - 0.002 * std::sin(t * 7), -9.195 + 0.075 * t});
    trail.push_back({38.712 + 0.02 * t, -9.175 + 0.01 * std::sin(t * 8)});
  }
  RenderDoc::Add_Track(rail, 6, Rgb(60, 60, 60), "Northern line");
  RenderDoc::Add_Track(road, 5, Rgb(230, 120, 20), "Avenida da Liberdade");
  RenderDoc::Add_Track(path, 8, Rgb(150, 60, 20), "Garden path");
  RenderDoc::Add_Track(river, 3, Rgb(40, 110, 220), "Ribeira");
  RenderDoc::Add_Track(coast, 2, Rgb(200, 30, 30), "Morning run");
  RenderDoc::Add_Track(trail, 4, Rgb(120, 20, 160), "Hill trail");
  RenderDoc::Add_Route({{38.703, -9.182}, {38.711, -9.168}, {38.716, -9.146}, {38.731, -9.133}}, 1, "To the harbour");
  RenderDoc::Add_Route({{38.736, -9.188}, {38.725, -9.176}, {38.709, -9.131}}, 2, "Scenic loop");
  struct W { const char* name; double lat, lon; int icon; };
  // All eight positions lie inside the view that both tests set, which is why they expect eight
  // visible waypoints.
  const W wpts[] = {{"Station", 38.7095, -9.1700, 12}, {"Castle", 38.7240, -9.1450, 60}, {"Harbour", 38.7310, -9.1330, 100},
                    {"Market", 38.7165, -9.1460, 48},  {"Viewpoint", 38.7350, -9.1880, 7}, {"Camp", 38.7045, -9.1815, 201},
                    {"Fuel", 38.7280, -9.1620, 33},    {"Church", 38.7120, -9.1290, 150}};
  for (const W& w : wpts) RenderDoc::Add_Wpt(w.name, w.lat, w.lon, w.icon, 1);
  SelectedPointCount = 1;
  // The lake takes points 1 to 40 and the forest 41 to 45, so 65 is the twentieth point of the
  // railway, the track added next. Adding or removing points before it selects another one.
  SelectedPoints[1] = 45 + 20;  // a point of the forest edge's neighbour track
}

TEST_F(Snapshot, DocumentInARealWindow) {
  // The picture is grabbed from the screen through the window's id, which this test relies on only
  // under X.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
  Build_Sample_Document();
  ViewLatMin = 38.695f; ViewLatMax = 38.742f; ViewLonMin = -9.2f; ViewLonMax = -9.115f;
  QImage image(1000, 650, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The image must be set before the window surface is fetched, so that the redraw paints into it.
  render::Set_Window_Image(&image);
  render::MapSurface = render::Window_Surface();
  render::Map_View().Redraw(render::RedrawKind::Full);
  // Finishes the pending painting before the widget reads the image.
  render::Window_Surface()->flush();
  EXPECT_GT(VisiblePointCount, 100);
  EXPECT_EQ(VisibleWaypointCount, 8);
  ImageWindow window(&image);
  window.show();
  // Several rounds of events let the window appear and paint itself before it is grabbed.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QImage shot = window.screen()->grabWindow(window.winId()).toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QStringLiteral(QLR_BIN_DIR "/render_snapshot.png")));
  // The image is local, so the renderer must let go of it before the test returns.
  render::Set_Window_Image(nullptr);
}

TEST_F(Snapshot, DocumentInTheMainWindow) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
  QTemporaryDir config, home;
  // Both folders are redirected before the settings are loaded, so that the test neither depends
  // on the user's own settings nor changes them.
  qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
  qputenv("QLR_HOME", home.path().toUtf8());
  registry::closeAll();
  Load_Language();
  const AbsentStore store;  // the settings load makes no window; the test does
  Load_Settings();
  // Loading may leave data behind; the sample needs empty counts for its point numbers to hold.
  WaypointCount = PointCount = TrackCount = 0;
  Reset_Data_Arrays();
  Create_Default_Styles();
  DefaultFontName = QStringLiteral("DejaVu Sans");
  // Gives every style, numbered from 1, the same typeface, so that the picture does not depend on
  // fonts named in the settings.
  for (int i = 1; i <= WaypointStyleCount; ++i) Set_Face_Name(WaypointStyles[size_t(i)], DefaultFontName);
  LabelFontName = DefaultFontName;
  Build_Sample_Document();
  auto* form = new MainForm();
  form->resize(1100, 800);
  form->show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  form->Hide_Splash();
  // The edges are set only after the window has been shown and its first events handled, so that
  // start-up cannot replace them before the redraw.
  ViewLatMin = 38.695f; ViewLatMax = 38.742f; ViewLonMin = -9.2f; ViewLonMax = -9.115f;
  render::Map_View().Redraw(render::RedrawKind::Full);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(VisibleWaypointCount, 8);
  QImage shot = form->screen()->grabWindow(form->winId()).toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QStringLiteral(QLR_BIN_DIR "/render_mainwindow.png")));
  // Both globals are cleared while the form still exists, so that neither refers to anything of
  // the form after it is deleted.
  render::Set_Window_Image(nullptr);
  render::MapSurface = nullptr;
  delete form;
}

}  // namespace
