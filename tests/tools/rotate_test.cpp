// The rotation tool on the data arrays, shown offscreen; the planes checked against PROJ.

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <cmath>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/library.h"
#include "core/live_state.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "fixture.h"
#include "tools/rotate.h"

namespace {

struct Snapshot {
  std::vector<double> lat, lon;
  std::vector<std::int32_t> owner;
  std::vector<std::int16_t> labels;
  bool operator==(const Snapshot&) const = default;
};

Snapshot take() {
  Snapshot s;
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    s.lat.push_back(WaypointLat[size_t(i)]);
    s.lon.push_back(WaypointLon[size_t(i)]);
    s.labels.push_back(WaypointTextAngle[size_t(i)]);
  }
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    s.lat.push_back(PointLat[size_t(i)]);
    s.lon.push_back(PointLon[size_t(i)]);
    s.owner.push_back(PointOwner[size_t(i)]);
  }
  return s;
}

// Lines of "a b" pairs through an outside program; each answer line's first two numbers.
std::vector<std::pair<double, double>> run(const QString& program, const QStringList& args,
                                           const std::vector<std::pair<double, double>>& in) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(-1)) return {};
  QByteArray input;
  for (const auto& [a, b] : in) input += QByteArray::number(a, 'f', 10) + ' ' + QByteArray::number(b, 'f', 10) + '\n';
  p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(-1);
  std::vector<std::pair<double, double>> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 2) out.emplace_back(f[0].toDouble(), f[1].toDouble());
  }
  return out;
}

class RotateTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    // WGS 84 and the UTM grid in the library.
    qlrlib::LoadSystemVars(0, 217);
    qlrlib::LoadSystemVars(10, 0);
    CoordinateFormat = QStringLiteral("dd.ddddd");
    LiveSource = 0;
    DialogReal = {1, 0};
    DialogSingle = 0;
  }
  void TearDown() override {
    LiveSource = 0;
    CoordinateFormat = QStringLiteral("dd.ddddd");
  }
  void Select_Waypoints(std::vector<int> list) {
    SelectedWaypointCount = 0;
    for (int w : list) SelectedWaypoints[size_t(++SelectedWaypointCount)] = w;
  }
  // Opens the tool, types the angle and presses Rotate.
  void Rotate_By(float angle) {
    RotateWindow w(nullptr);
    w.Text8->setText(QString::number(double(angle)));
    w.Command3_Click();
  }
};

TEST_F(RotateTest, QuarterTurnsAboutTheMidpointOfTwoWaypoints) {
  for (float angle : {90.f, -90.f}) {
    SCOPED_TRACE(angle);
    ToolsTest::SetUp();
    Add_Waypoint(0.001, 10);
    Add_Waypoint(-0.001, 10);
    Select_Waypoints({1, 2});
    Rotate_By(angle);
    // Clockwise on the north-up map: north goes east, and west for a negative angle.
    EXPECT_NEAR(WaypointLat[1], 0, 1e-9);
    EXPECT_NEAR(WaypointLon[1], 10 + (angle > 0 ? 0.001 : -0.001), 1e-8);
    EXPECT_NEAR(WaypointLat[2], 0, 1e-9);
    EXPECT_NEAR(WaypointLon[2], 10 + (angle > 0 ? -0.001 : 0.001), 1e-8);
    EXPECT_EQ(DataModified, -1);
  }
}

TEST_F(RotateTest, AngleInputAndArrowSteps) {
  Add_Waypoint(1, 1);
  Add_Waypoint(2, 2);
  Select_Waypoints({1, 2});
  struct Step {
    float from;
    int arrow;
    float to;
  };
  const Step steps[] = {{7, 1, 10}, {7, 0, 5}, {10, 0, 5}, {12.5f, 0, 10}, {-7, 0, -10}, {-7, 1, -5},
                        {178, 1, 180}, {180, 1, 180}, {-180, 0, -180}, {0, 0, -5}, {0, 1, 5}};
  RotateWindow w(nullptr);
  for (const Step& s : steps) {
    w.RotationAngle = s.from;
    w.Command4_Click(s.arrow);
    EXPECT_EQ(w.RotationAngle, s.to) << s.from << " arrow " << s.arrow;
    EXPECT_EQ(w.Slider1->value(), int(std::lrint(s.to)));
  }
  struct Typed {
    const char* text;
    float angle;
    int slider;
  };
  const Typed typed[] = {{"200", 180, 180}, {"-500", -180, -180}, {"12.5", 12.5f, 12}, {"13.5", 13.5f, 14}, {"x", 13.5f, 14}};
  for (const Typed& t : typed) {
    w.Text8->setText(QString::fromLatin1(t.text));
    EXPECT_EQ(w.RotationAngle, t.angle) << t.text;
    EXPECT_EQ(w.Slider1->value(), t.slider) << t.text;
  }
  // The slider sets the angle and shows it as text.
  w.Slider1->setValue(-33);
  EXPECT_EQ(w.RotationAngle, -33);
  EXPECT_EQ(w.Text8->text(), "-33.00");
}

TEST_F(RotateTest, LabelsTurnAndWrap) {
  struct Case {
    std::int16_t label;
    float angle;
    bool ticked;
    std::int16_t result;
  };
  const Case cases[] = {{1700, -30, true, -1600}, {-1700, 30, true, 1600}, {0, 45, true, -450},
                        {1700, -30, false, 1700}, {5, 0.05f, true, 4}, {5, 0.25f, true, 2}};
  for (const Case& c : cases) {
    ToolsTest::SetUp();
    Add_Waypoint(1, 1);
    Add_Waypoint(2, 2);
    WaypointTextAngle[1] = c.label;
    Select_Waypoints({1, 2});
    RotateWindow w(nullptr);
    w.Check1->setChecked(c.ticked);
    w.RotationAngle = c.angle;
    w.Command3_Click();
    EXPECT_EQ(WaypointTextAngle[1], c.result) << c.label << " by " << c.angle;
  }
}

TEST_F(RotateTest, PreviewsStartFromTheOpeningAndCancelRestoresBitForBit) {
  Add_Track({{-23.5, -46.6}, {-23.51, -46.61}, {-23.52, -46.58}, {-23.49, -46.57}});
  Add_Waypoint(-23.505, -46.59);
  Add_Waypoint(-9999, -9999);
  Add_Waypoint(-23.515, -46.6);
  WaypointTextAngle[1] = 300;
  Select_Points({3, 4});
  Select_Waypoints({1, 2, 3});
  const Snapshot opening = take();

  // The turn made at once on the opening data, to compare with.
  double clon = 0, clat = 0;
  {
    RotateWindow w(nullptr);
    clon = w.RotationCentreLon;
    clat = w.RotationCentreLat;
    w.RotationAngle = 45;
    w.Command3_Click();
  }
  // Points 2 to 4 are the mean with the point before the first selected one.
  EXPECT_NEAR(clat, (-23.51 - 23.52 - 23.49 - 23.505 - 23.515) / 5, 1e-12);
  EXPECT_NEAR(clon, (-46.61 - 46.58 - 46.57 - 46.59 - 46.6) / 5, 1e-12);
  const Snapshot once = take();
  EXPECT_NE(once, opening);
  EXPECT_EQ(once.lat[1], -9999);  // no position, no part in the turn
  EXPECT_EQ(PointLat[1], -23.5);   // before the point before the first selected one
  EXPECT_EQ(UndoState, 3);
  Undo_Last_Edit();
  EXPECT_EQ(take(), opening);

  // Several previews, then Rotate: one turn from the opening.
  Select_Points({3, 4});
  Select_Waypoints({1, 2, 3});
  {
    RotateWindow w(nullptr);
    for (float a : {30.f, -70.f, 10.f}) {
      w.RotationAngle = a;
      w.Preview_Rotation();
    }
    w.Check1_Click();  // applies the angle again next time
    w.RotationAngle = 45;
    w.Command3_Click();
  }
  EXPECT_EQ(take(), once);

  // Cancel after previews: every bit back, and nothing left to undo.
  Undo_Last_Edit();
  Select_Points({3, 4});
  Select_Waypoints({1, 2, 3});
  DataModified = 0;
  {
    RotateWindow w(nullptr);
    w.RotationAngle = 30;
    w.Preview_Rotation();
    EXPECT_NE(take(), opening);
    w.Command2_Click();
  }
  EXPECT_EQ(take(), opening);
  EXPECT_EQ(UndoState, 0);
  EXPECT_EQ(DataModified, 0);
  EXPECT_EQ(SelectedPointCount, 2);
  EXPECT_EQ(SelectedWaypointCount, 3);

  // Rotate at 0 after a preview keeps nothing of the preview.
  {
    RotateWindow w(nullptr);
    w.RotationAngle = 30;
    w.Preview_Rotation();
    w.RotationAngle = 0;
    w.Command3_Click();
  }
  EXPECT_EQ(take(), opening);
  EXPECT_EQ(DataModified, 0);
}

TEST_F(RotateTest, MercatorPlaneAgreesWithProj) {
  // Across the 23/24 border at 42 W: the grid display cannot hold them, so the sphere does.
  CoordinateFormat = QStringLiteral("UTM");
  const std::vector<std::pair<double, double>> positions = {{-23.5, -42.3}, {-23.8, -41.6}, {-24.1, -41.9}};
  Add_Track(positions);
  Add_Waypoint(-23.2, -42.1);
  Add_Waypoint(-23.9, -41.8);
  Select_Points({2, 3});
  Select_Waypoints({1, 2});
  std::vector<std::pair<double, double>> lonLat;
  for (const auto& [la, lo] : positions) lonLat.emplace_back(lo, la);
  lonLat.emplace_back(-42.1, -23.2);
  lonLat.emplace_back(-41.8, -23.9);
  const QStringList merc = {"+proj=merc", "+R=6356752.3142", "-f", "%.6f"};
  const auto plane = run("proj", merc, lonLat);
  ASSERT_EQ(plane.size(), lonLat.size()) << "proj (proj-bin) is needed";
  RotateWindow w(nullptr);
  const auto centre = run("proj", merc, {{w.RotationCentreLon, w.RotationCentreLat}});
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_FALSE(Rotate_Selected_Data(37, w.RotationCentreLon, w.RotationCentreLat, false));
  w.close();
  std::vector<std::pair<double, double>> turned;
  for (auto [x, y] : plane) {
    Rotate_Point(37, centre[0].first, centre[0].second, x, y);
    turned.emplace_back(x, y);
  }
  const auto back = run("invproj", {"+proj=merc", "+R=6356752.3142", "-f", "%.10f"}, turned);
  ASSERT_EQ(back.size(), turned.size());
  const double mm = 0.001 / 111000;  // degrees
  const std::pair<double, double> ours[] = {{PointLon[1], PointLat[1]}, {PointLon[2], PointLat[2]}, {PointLon[3], PointLat[3]},
                                            {WaypointLon[1], WaypointLat[1]}, {WaypointLon[2], WaypointLat[2]}};
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_NEAR(ours[i].first, back[i].first, mm) << i;
    EXPECT_NEAR(ours[i].second, back[i].second, mm) << i;
  }
}

TEST_F(RotateTest, GridPlaneInsideOneZoneAgreesWithCs2cs) {
  CoordinateFormat = QStringLiteral("UTM");
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> positions;  // lat, lon; the last one the waypoint
    float angle;
    bool grid;
  };
  const Case cases[] = {
      {"inside zone 23", {{-23.5, -45.0}, {-23.6, -44.8}, {-23.4, -44.9}, {-23.55, -45.1}}, 40, true},
      {"turned out of zone 23", {{-23.0, -42.05}, {-23.0, -42.01}, {-23.3, -42.03}, {-23.2, -42.04}}, 120, false},
      {"two zones", {{-23.5, -42.1}, {-23.5, -41.9}, {-23.6, -42.0}, {-23.55, -42.05}}, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolsTest::SetUp();
    Add_Track({c.positions.begin(), c.positions.end() - 1});
    Add_Waypoint(c.positions.back().first, c.positions.back().second);
    Select_Points({2, 3});
    Select_Waypoints({1});
    RotateWindow w(nullptr);
    const double clon = w.RotationCentreLon, clat = w.RotationCentreLat;
    EXPECT_EQ(Rotate_Selected_Data(c.angle, clon, clat, false), c.grid);
    w.close();
    if (!c.grid) continue;
    const QStringList utm = {"-f", "%.6f", "EPSG:4326", "EPSG:32723"};
    const QStringList geo = {"-f", "%.10f", "EPSG:32723", "EPSG:4326"};
    std::vector<std::pair<double, double>> latLon(c.positions.begin(), c.positions.end());
    const auto grid = run("cs2cs", utm, latLon);
    const auto centre = run("cs2cs", utm, {{clat, clon}});
    ASSERT_EQ(grid.size(), latLon.size()) << "cs2cs (proj-bin) is needed";
    std::vector<std::pair<double, double>> turned;
    for (auto [e, n] : grid) {
      Rotate_Point(c.angle, centre[0].first, centre[0].second, e, n);
      turned.emplace_back(e, n);
    }
    const auto back = run("cs2cs", geo, turned);
    ASSERT_EQ(back.size(), turned.size());
    const double cm = 0.01 / 111000;
    const std::pair<double, double> ours[] = {{PointLat[1], PointLon[1]}, {PointLat[2], PointLon[2]},
                                              {PointLat[3], PointLon[3]}, {WaypointLat[1], WaypointLon[1]}};
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_NEAR(ours[i].first, back[i].first, cm) << i;
      EXPECT_NEAR(ours[i].second, back[i].second, cm) << i;
    }
  }
}

TEST_F(RotateTest, FirstPointOfTheArraysAndThePoles) {
  Add_Track({{0, 0}, {0, 0.01}, {-90, 0.02}});
  Select_Points({1, 2});
  const Snapshot before = take();
  {
    RotateWindow w(nullptr);
    EXPECT_FALSE(w.Check1->isEnabled());  // no waypoint selected
    w.RotationAngle = 90;
    w.Command3_Click();
  }
  // The pair turns about its middle; the pole has no Mercator value and stays.
  EXPECT_NEAR(PointLat[1], 0.005, 1e-6);
  EXPECT_NEAR(PointLon[1], 0.005, 1e-6);
  EXPECT_NEAR(PointLat[2], -0.005, 1e-6);
  EXPECT_EQ(PointLat[3], before.lat[2]);
  EXPECT_EQ(PointOwner[1], 1);
  EXPECT_EQ(PointOwner[2], 1);

  // A pole has no Mercator value: it stays where it is, and the other item still turns.
  SelectedPointCount = 0;
  Add_Waypoint(-90, 5);
  Add_Waypoint(-80, 5);
  Select_Waypoints({1, 2});
  {
    RotateWindow w(nullptr);
    w.RotationAngle = 30;
    w.Command3_Click();
  }
  EXPECT_EQ(WaypointLat[1], -90);
  EXPECT_EQ(WaypointLon[1], 5);
  EXPECT_NE(WaypointLon[2], 5);
}

TEST_F(RotateTest, LiveSourceIsPutBackAsFound) {
  Add_Waypoint(1, 1);
  Add_Waypoint(2, 2);
  Select_Waypoints({1, 2});
  for (std::uint8_t source : {std::uint8_t(0), std::uint8_t(2)}) {
    LiveSource = source;
    {
      RotateWindow w(nullptr);
      EXPECT_EQ(LiveSource, source == 0 ? 6 : source);
      w.Command2_Click();
    }
    EXPECT_EQ(LiveSource, source);
  }
}

}  // namespace
