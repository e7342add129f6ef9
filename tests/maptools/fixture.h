#pragma once
// The real main window offscreen over a small document made in code: a map of 700 x 500
// pixels on the view lon -47..-46, lat -24..-23. Redraws can be real or only recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QAction>
#include <QMenu>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/assembly.h"
#include "commands/commands.h"
#include "support/real_window_parts.h"
#include "support/recording_calls.h"
#include "support/scripted_popup.h"
#include "support/xserver.h"
#include "support/fit_watch.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "core/live_state.h"
#include "core/store_check.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "lang/texts.h"
#include "core/main_window.h"
#include "support/real_window_links.h"
#include "mainwindow/mainform.h"
#include "core/map_tools_state.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "render/render_state.h"
#include "settings/store.h"
#include "core/variables.h"
#include "support/absent_store.h"
#include "support/listed_map_view.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

inline QApplication* toolsApp() {
  static int argc = 1;
  static char name[] = "test_maptools";
  static char* argv[] = {name, nullptr};
  // Programs that include this fixture may have made their application already: a second
  // one would take over the first one's state and leave it lost.
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
  return qobject_cast<QApplication*>(QCoreApplication::instance());
}

struct Pt {
  double lat, lon;
  float alt = 0;
  std::int32_t time = 0;
};

// The document: tracks, then routes (with their records), then waypoints.
struct Doc {
  static void clear() {
    WaypointCount = PointCount = TrackCount = 0;
    SelectedPointCount = SelectedWaypointCount = 0;
    VisiblePointCount = VisibleWaypointCount = 0;
    Reset_Data_Arrays();
    Clear_Undo();
  }
  static std::int32_t track(std::initializer_list<Pt> pts, const char* name = "", std::int16_t style = 1) {
    std::int32_t at = 0;
    Add_Track_Header(at);
    at = TrackCount;
    TrackName[size_t(at)] = QString::fromUtf8(name);
    TrackStyle[size_t(at)] = style;
    add(pts, at);
    return at;
  }
  static std::int32_t route(std::initializer_list<Pt> pts, const char* name = "") {
    std::int32_t n = 1;
    for (std::int32_t i = 1; i <= PointCount; ++i)
      if (PointOwner[size_t(i)] > RouteOwnerBase) n = PointOwner[size_t(i)] - RouteOwnerBase + 1;
    const std::int32_t tracks = Track_Point_Count();
    const std::int32_t first = PointCount + 1;
    add(pts, RouteOwnerBase + n);
    if (RouteStops.size() < size_t(PointCount - tracks) + 2) RouteStops.resize(size_t(PointCount - tracks) + 2);
    for (std::int32_t i = first; i <= PointCount; ++i) {
      RouteStops[size_t(i - tracks)].RouteName = QString::fromUtf8(name);
      RouteStops[size_t(i - tracks)].Name = QStringLiteral("S%1").arg(i);
    }
    return RouteOwnerBase + n;
  }
  static std::int32_t waypoint(const char* name, double lat, double lon) {
    ++WaypointCount;
    Grow_Data_Arrays();
    const size_t w = size_t(WaypointCount);
    WaypointName[w] = QString::fromUtf8(name);
    WaypointComment[w] = QString::fromUtf8(name);
    WaypointLat[w] = lat;
    WaypointLon[w] = lon;
    WaypointStyleIndex[w] = 1;
    WaypointIcon[w] = 18;
    return WaypointCount;
  }
  static void selectPoints(std::initializer_list<std::int32_t> ps) {
    SelectedPointCount = 0;
    for (std::int32_t p : ps) SelectedPoints[size_t(++SelectedPointCount)] = p;
  }
  static void selectWaypoints(std::initializer_list<std::int32_t> ws) {
    SelectedWaypointCount = 0;
    for (std::int32_t w : ws) SelectedWaypoints[size_t(++SelectedWaypointCount)] = w;
  }
  // Tracks and routes as text: "T1[1,2] R1[3,4]" by the points' latitudes' hundredths.
  static QString shape() {
    QStringList out;
    for (std::int32_t i = 1; i <= PointCount;) {
      const std::int32_t o = PointOwner[size_t(i)];
      QStringList ids;
      std::int32_t j = i;
      for (; j <= PointCount && PointOwner[size_t(j)] == o; ++j)
        ids << QString::number(std::lround(std::fabs(PointLon[size_t(j)]) * 1000) % 1000);
      out << (o > RouteOwnerBase ? QStringLiteral("R%1").arg(o - RouteOwnerBase) : QStringLiteral("T%1").arg(o)) + "[" +
                 ids.join(',') + "]";
      i = j;
    }
    return out.join(' ');
  }

 private:
  static void add(std::initializer_list<Pt> pts, std::int32_t owner) {
    for (const Pt& p : pts) {
      ++PointCount;
      Grow_Data_Arrays();
      const size_t i = size_t(PointCount);
      PointLat[i] = p.lat;
      PointLon[i] = p.lon;
      PointAltitude[i] = p.alt;
      PointTime[i] = p.time;
      PointOwner[i] = owner;
    }
    PointOwner[size_t(PointCount) + 1] = 0;
  }
};

// The invariants every command keeps: the store's own, plus one route record per route point
// and no selected first point.
inline QString Invariants() {
  std::vector<std::int32_t> saved(SelectedPoints.begin(), SelectedPoints.begin() + SelectedPointCount + 1);
  std::vector<std::int32_t> sorted(saved.begin() + 1, saved.end());
  std::sort(sorted.begin(), sorted.end());
  for (size_t k = 0; k < sorted.size(); ++k) {
    const std::int32_t p = sorted[k];
    if (p >= 1 && p <= PointCount && PointOwner[size_t(p) - 1] != PointOwner[size_t(p)])
      return QStringLiteral("selected point %1 starts its track").arg(p);
    SelectedPoints[k + 1] = p;
  }
  QString problem = Store_Check();
  std::copy(saved.begin(), saved.end(), SelectedPoints.begin());
  if (!problem.isEmpty()) return problem;
  for (std::int32_t i = 1; i <= PointCount; ++i)
    if (PointOwner[size_t(i)] < 0) return QStringLiteral("negative owner");
  const std::int32_t routePoints = PointCount - Track_Point_Count();
  if (std::int32_t(RouteStops.size()) <= routePoints) return QStringLiteral("route records missing");
  std::int32_t used = 0;
  for (std::int32_t i = 1; i <= PointCount; ++i)
    if (PointOwner[size_t(i)] < RouteOwnerBase) used = std::max(used, PointOwner[size_t(i)]);
  if (used != TrackCount) return QStringLiteral("%1 headers for %2 tracks").arg(TrackCount).arg(used);
  return QString();
}

class MapToolsTest : public ::testing::Test {
 protected:
  QTemporaryDir config_, home_;
  RealWindowParts window_;
  AbsentStore store_;  // the settings load makes no window; the fixture does
  ListedMapView mapView_;  // installed over the window's own, to list the pictures painted
  QStringList calls_;
  FitWatch fit_;  // a fit of the view to the data is heard at the next picture painted
  ScriptedDialogs dialogs_;
  std::unique_ptr<ScopedDialogs> scoped_;
  std::unique_ptr<RecordingCalls> recording_;
  bool realDraw_ = true;
  std::unique_ptr<ScriptedPopup> popup_;
  std::unique_ptr<RealWindowLinks> links_;

  void SetUp() override {
    toolsApp();
    links_ = std::make_unique<RealWindowLinks>();
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    registry::closeAll();
    Load_Language();
    Load_Settings();
    scoped_ = std::make_unique<ScopedDialogs>(dialogs_);
    recording_ = std::make_unique<RecordingCalls>([this](const QString& name, const QVariantList& args) {
      QStringList a;
      for (const QVariant& v : args) a << (v.typeId() == QMetaType::Bool ? (v.toBool() ? "true" : "false") : v.toString());
      calls_ << name + "(" + a.join(',') + ")";
      return 0;
    });
    popup_ = std::make_unique<ScriptedPopup>([this](QMenu* m, QPoint) { calls_ << QStringLiteral("popup ") + m->objectName(); });
    Doc::clear();
    Create_Default_Styles();
    CoordinateFormat = QStringLiteral("dd.ddddd");
    DefaultFontName = QStringLiteral("DejaVu Sans");
    LengthUnitName = QStringLiteral("km");
    LengthUnitFactor = 1000;
    ImperialUnits = 0;
    AltitudeUnitName = QStringLiteral("m");
    UtcOffsetMinutes = 0;
    ShowWaypoints = ShowTracks = ShowRoutes = -1;
    ColourTracksByNumber = 0;
    HoverTipFlags = 0;
    WheelZoom = 0;
    AskBeforeDelete = -1;
    MapSnap = 0;
    GridMode = 0;
    LiveSource = 0;
    ImageModifyMode = 0;
    ShowMapImages = 0;
    ReportText.clear();
    setView();
  }

  void TearDown() override {
    delete MainFormRef;
    render::Set_Window_Image(nullptr);
    render::MapSurface = nullptr;
    recording_.reset();
    popup_.reset();
    scoped_.reset();
    links_.reset();
  }

  static void setView() {
    ViewLonMin = -47;
    ViewLonMax = -46;
    ViewLatMin = -24;
    ViewLatMax = -23;
  }

  // The window; with recordDraw the redraws are only listed and the view stays exact.
  MainForm* start(bool recordDraw = false) {
    MainForm* form = Create_Program_Window();
    form->Map->setFixedSize(700, 500);
    Show_Main_Form();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    // The waypoint and track dialogs open for real, are listed by their captions and close.
    dialogs_.Drive_Modal_Windows([this](QDialog& window) {
      if (window.objectName() == QLatin1String("novatrack"))
        calls_ << QStringLiteral("trackDialog ") + window.property("Tag").toString() + QLatin1Char(' ') + window.windowTitle();
      else
        calls_ << QStringLiteral("waypointDialog ") + window.windowTitle();
      window.reject();
    });
    if (recordDraw) {
      realDraw_ = false;
      mapView_.paint = [this](uint8_t flag) {
        if (fit_.Fitted()) calls_ << QStringLiteral("fitView");
        calls_ << QStringLiteral("draw %1").arg(flag);
      };
    }
    setView();
    fit_.Mark();
    calls_.clear();
    return form;
  }
};

// The tests that drive the map as a user would: a real X server and xdotool.
inline bool Have_Display_Tools() {
  return !QStandardPaths::findExecutable("Xvfb").isEmpty() && !QStandardPaths::findExecutable("xdotool").isEmpty();
}

// A pointer or key gesture played on the X server by xdotool, waited for to its end.
inline void xdo(const QStringList& args) { Display_Tool("xdotool", args); }

// Runs this test program again on a fresh Xvfb display with `childFlag` set, filtered to
// the child tests, and expects exactly that one child test to pass; with windowManager, a
// window manager runs on the display.
inline void Run_Child_On_Xvfb(const char* childFlag, const char* filter, bool windowManager = false) {
  XServer x("1024x768x24");
  ASSERT_FALSE(x.display().isEmpty()) << "no display from Xvfb";
  std::unique_ptr<WindowManager> manager;
  if (windowManager) {
    manager = std::make_unique<WindowManager>(x.display());
    ASSERT_TRUE(manager->running()) << "openbox did not start";
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x.display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert(QString::fromLatin1(childFlag), "1");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(filter)});
  // The child's output is passed on as it comes: when the runner ends a hung child, the log
  // shows how far it got.
  QByteArray out;
  auto passOn = [&] {
    const QByteArray got = child.readAll();
    std::fwrite(got.constData(), 1, static_cast<std::size_t>(got.size()), stdout);
    std::fflush(stdout);
    out += got;
  };
  ASSERT_TRUE(child.waitForStarted(-1)) << "the child did not start";
  while (child.state() != QProcess::NotRunning) {
    child.waitForReadyRead(100);
    passOn();
  }
  passOn();
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed; its output is above";
  EXPECT_EQ(child.exitCode(), 0) << "its output is above";
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << "its output is above";
}
