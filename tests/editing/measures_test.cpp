// Case, accents, contour altitudes and clipping; lengths, areas, averages, altitude
// differences, meridian convergence and scale factor, and the topographic conversion, on real
// data arrays, with outside programs as the yardstick where they measure the same thing.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

#include "core/map_values.h"
#include "support/installed_while_alive.h"
#include "support/recording_calls.h"
#include "core/coordinates.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "vectormaps/clipform.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "editing/data_clipping.h"
#include "editing/measures.h"
#include "editing/text_commands.h"
#include "fixture.h"
#include "core/variables.h"
#include "render/render_state.h"
#include "render/surface.h"

namespace {

// The cuts of the vector maps, each recorded as its name and its rectangle.
class RecordedClipping final : public DataClipping {
 public:
  // Holds references, so both lists have to outlive this object.
  RecordedClipping(QStringList& calls, QList<QRectF>& cells) : calls_(calls), cells_(cells) {}
  bool Clip_Selected_Data(std::int32_t, std::int32_t) override {
    calls_ << "Clip_Selected_Data";
    return false;
  }
  std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north, std::int16_t) override {
    calls_ << "Clip_Data_To_Rectangle";
    // The corners are given as north-west and south-east, so top() is the north latitude and
    // bottom() the south one. As latitudes grow upwards the height is negative, and the tests read
    // the edges, not the height.
    cells_ << QRectF(QPointF(west, north), QPointF(east, south));
    return 1;
  }

 private:
  QStringList& calls_;
  QList<QRectF>& cells_;
};

class MeasuresTest : public EditingTest {
 protected:
  void SetUp() override {
    // The base class resets the shared state first; the ellipsoid, units and recorder below are
    // set on top of it.
    EditingTest::SetUp();
    CurrentDatum = 217;
    SemiMajorAxis = 6378137;
    InverseFlattening = 298.257223563;
    qlrlib::LoadSystemVars(0, 217);
    qlrlib::LoadSystemVars(10, 0);
    ReportText.clear();
    AreaUnitFactor = 10000;
    AreaUnitName = "hectares";
    // Stands in for the windows the commands open. It notes the name and answers as a user would,
    // by writing the dialog slots the command reads afterwards.
    recording_ = std::make_unique<RecordingCalls>([this](const QString& name, const QVariantList&) -> std::int32_t {
      calls << name;
      if (name == "Show:Clipform") {
        DialogValue2 = clipAnswer;
        DialogReal = {3, 2};  // three rows, two columns
        DialogStyle = 3;
      }
      // Most tests leave the function empty, and calling an empty std::function throws.
      if (name == "Show:topographic" && topographic) topographic();
      return 0;
    });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the recorder made here goes before the base class
    // releases its dialogs.
    recording_.reset();
    EditingTest::TearDown();
  }
  // Replaces the selection. A number names the segment that ends at that point, counted through
  // all tracks and routes, and the list is filled from slot 1.
  void SelectSegments(std::initializer_list<std::int32_t> points) {
    SelectedPointCount = 0;
    for (std::int32_t p : points) SelectedPoints[size_t(++SelectedPointCount)] = p;
  }
  // A position from UTM metres of the zone.
  static std::pair<double, double> Utm(double easting, double northing, const char* zone) {
    double e = easting, n = northing;
    // The conversion works in place: e goes in as the easting and comes out as the longitude, n
    // likewise becomes the latitude. The pair is therefore returned as {n, e}, the latitude first,
    // as Add_Track expects.
    EXPECT_TRUE(Convert_Grid_To_Geo(e, n, zone));
    return {n, e};
  }
  QStringList calls;
  QList<QRectF> cells;
  std::map<int, QString>& panels = window.panels;
  std::unique_ptr<RecordingCalls> recording_;
  RecordedClipping clipping_{calls, cells};
  // Declared after clipping_, and clipping_ after the lists it refers to. Members are destroyed in
  // reverse order, so the object is uninstalled before it disappears, and it disappears before its
  // lists.
  InstalledWhileAlive<DataClipping, Install_Data_Clipping> clippingInstalled_{&clipping_};
  // What the clipping window answers: 0 leaves it by Exit, 1 goes on with the cut.
  std::int32_t clipAnswer = 1;
  std::function<void()> topographic;
};

TEST_F(MeasuresTest, CaseCommandsConvertNamesAndCommentsAndMarkTheDataChanged) {
  struct Case {
    QString before;
    // 0 gives lower case, 1 upper case and 2 capitals at the start of words. In the last mode "da"
    // stays small while "The" gets its capital.
    std::int16_t to;
    QString after;
  } cases[] = {{"PICO DA NEBLINA", 2, "Pico da Neblina"},
               {"LAKE OF THE WOODS", 2, "Lake of The Woods"},
               {"Serra do Mar", 1, "SERRA DO MAR"},
               {"Serra do Mar", 0, "serra do mar"}};
  for (const Case& c : cases) {
    // Starting again from zero puts the waypoint of each row into slot 1, which the checks read.
    WaypointCount = 0;
    Add_Waypoint(1, 1, 48, 3, c.before);
    WaypointComment[1] = "first line\r\nsecond";
    SelectedWaypointCount = 1, SelectedWaypoints[1] = 1;
    DataModified = 0;
    ChangeTextCases(1, c.to);
    EXPECT_EQ(WaypointName[1], c.after);
    if (c.to == 1) { EXPECT_EQ(WaypointComment[1], "FIRST LINE\r\nSECOND"); }
    EXPECT_EQ(DataModified, -1);
    EXPECT_EQ(SelectedWaypointCount, 0);
  }
  // The undo reaches back over the last row alone, from "serra do mar" to "Serra do Mar".
  Undo_Last_Edit();
  EXPECT_EQ(WaypointName[1], "Serra do Mar");

  Add_Track({{0, 0}, {0, 1}});
  TrackName[1] = "RIO DAS VELHAS";
  Add_Route({{1, 0}, {1, 1}});
  // Points 1 and 2 are the track, 3 and 4 the route, so 4 selects a route segment and no track.
  SelectSegments({4});
  const int before = redraws;
  ChangeTextCases(2, 0);
  EXPECT_EQ(TrackName[1], "RIO DAS VELHAS") << "route names are never converted";
  EXPECT_EQ(SelectedPointCount, 0);
  EXPECT_GT(redraws, before);
  // The same route segment is selected again, now together with the track's, and the track name
  // has to change in spite of it.
  SelectSegments({2, 4});
  ChangeTextCases(2, 2);
  EXPECT_EQ(TrackName[1], "Rio das Velhas");
}

TEST_F(MeasuresTest, ContourAltitudeGoesToWholeTracksInTheUnit) {
  Add_Track({{0, 0}, {0, 1}, {0, 2}});
  Add_Track({{1, 0}, {1, 1}});
  // One segment stands for its whole track: points 1 to 3 all get the altitude, while point 4 of
  // the second track keeps 0.
  SelectSegments({2});
  AltitudeUnitName = "ft";
  dialogs.Answer_Input(QString("100"));
  Apply_Contour_Altitude();
  // The answer is in feet and the array in metres: 100 * 0.3048 = 30.48.
  for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(PointAltitude[size_t(p)], 30.48f);
  EXPECT_EQ(PointAltitude[4], 0.f);
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(SelectedPointCount, 1) << "the selection stays";
  AltitudeUnitName = "m";
  // Too high, not a number and empty: each answer leaves the altitude as it was.
  for (const char* ignored : {"60000", "high", ""}) {
    dialogs.Answer_Input(QString(ignored));
    Apply_Contour_Altitude();
    EXPECT_FLOAT_EQ(PointAltitude[1], 30.48f) << ignored;
  }
  // Goes straight back to 0, so the refused answers have not replaced the snapshot taken before
  // the 100 feet.
  Undo_Last_Edit();
  EXPECT_EQ(PointAltitude[1], 0.f);
}

TEST_F(MeasuresTest, ClippingRectangleOfOneWaypointAndTheGridOfCells) {
  Add_Waypoint(-20, -45);
  SelectedWaypointCount = 1, SelectedWaypoints[1] = 1;
  clipAnswer = 0;
  Start_Rectangular_Clipping();
  // A single waypoint has no extent, so the rectangle becomes a square of 0.0002 degrees centred
  // on it. Elements 0 and 2 are its east and west edges, 1 and 3 the north and south ones.
  EXPECT_NEAR(ClipRectangle[0] - ClipRectangle[2], 0.0002, 1e-12);
  EXPECT_NEAR(ClipRectangle[1] - ClipRectangle[3], 0.0002, 1e-12);
  EXPECT_NEAR((ClipRectangle[0] + ClipRectangle[2]) / 2, -45, 1e-12);
  EXPECT_EQ(SelectedWaypointCount, 0) << "Exit empties the selections";

  Add_Track({{5, 5}, {0, 0}, {3, 2}});
  // The rectangle spans the end points of the selected segments, (0, 0) and (3, 2). Point 1 at (5,
  // 5) starts a selected segment but does not widen it.
  SelectSegments({2, 3});
  clipAnswer = 1;
  Start_Rectangular_Clipping();
  // Three rows by two columns make six cells of one degree, with two tracks for each cell. The
  // track that gave the rectangle is no longer among them.
  ASSERT_EQ(TrackCount, 12);
  for (int t = 1; t <= 12; ++t) {
    EXPECT_EQ(TrackName[size_t(t)], "Map 1");
    EXPECT_EQ(TrackStyle[size_t(t)], t % 2 ? 17 : 5);
    EXPECT_EQ(TrackColour[size_t(t)], t % 2 ? 0xE6FFFF : 0x80FF80);
  }
  ASSERT_EQ(cells.size(), 6);
  // From the north-west, row by row.
  EXPECT_NEAR(cells[0].left(), 0, 1e-9);
  // Cell 0 covers latitudes 3 to 2 from longitude 0. Cell 1 is its neighbour to the east, starting
  // at 1, and cell 2 opens the second row, down to latitude 1.
  EXPECT_NEAR(cells[0].top(), 3, 1e-9);
  EXPECT_NEAR(cells[0].bottom(), 2, 1e-9);
  EXPECT_NEAR(cells[1].left(), 1, 1e-9);
  EXPECT_NEAR(cells[2].bottom(), 1, 1e-9);
  EXPECT_NEAR(PointLat[2], 3, 1e-9) << "the first frame's second corner is the north-west one";
  // Twelve tracks of five points each, enough for four corners and the first one repeated.
  EXPECT_EQ(PointCount, 60);
  EXPECT_EQ(calls.filter("Clip_Data_To_Rectangle").size(), 6);
  // One undo takes back the whole grid and returns the user's track, whatever the number of cells.
  Undo_Last_Edit();
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(WaypointCount, 1);
}

TEST_F(MeasuresTest, LengthsAndAltitudeDifferences) {
  const double degree = 111319.49079327357;  // metres of a degree of the equator
  // Along the equator the points lie at 0, 100 and 250 metres.
  Add_Track({{0, 0}, {0, 100 / degree}, {0, 250 / degree}});
  PointAltitude[3] = 200;
  SelectSegments({3});
  // Without altitudes the segment from point 2 to point 3 measures 250 - 100 = 150 m. With them,
  // in the second call, the climb of 200 m makes it sqrt(150 * 150 + 200 * 200) = 250 m.
  Calc_Length(false, false);
  EXPECT_TRUE(ReportText.startsWith("**  T1 **\r\nHor. Cartographic Length = 0.150 km\r\n\r\n")) << ReportText.toStdString();
  EXPECT_EQ(panels[5], "0.150 km");
  Calc_Length(true, false);
  // ReportText is not cleared between the calls. The check at its start holds because a new report
  // goes in front of the older ones.
  EXPECT_TRUE(ReportText.startsWith("**  T1 **\r\nCartographic Length = 0.250 km\r\n\r\n")) << ReportText.toStdString();

  Add_Waypoint(1, 1);
  Add_Waypoint(2, 2);
  WaypointAltitude[1] = 100, WaypointAltitude[2] = 130;
  SelectedPointCount = 0;
  SelectedWaypointCount = 2, SelectedWaypoints[1] = 1, SelectedWaypoints[2] = 2;
  AltitudeUnitName = "ft";
  Calc_Altitude_Difference();
  // Altitudes are stored in metres and converted for the report: 130 / 0.3048 = 426.509, and the
  // difference of 30 m gives 98.425 ft.
  EXPECT_TRUE(ReportText.startsWith("*** Difference of Altitudes ***\r\nMaximum altitude = 426.509 ft\r\n"
                                    "Minimum altitude = 328.084 ft\r\nDifference = 98.425 ft\r\n\r\n"))
      << ReportText.toStdString();
  AltitudeUnitName = "m";
  Calc_Average();
  ASSERT_EQ(WaypointCount, 3);
  // The average is added as a new waypoint at the mean position, and it replaces the two measured
  // ones in the selection.
  EXPECT_NEAR(WaypointLat[3], 1.5, 1e-12);
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 3);
  EXPECT_TRUE(ReportText.startsWith("** Average of Coordinates **\r\n")) << ReportText.toStdString();
  EXPECT_TRUE(ReportText.contains("Average of Altitudes = 115.000 m\r\n\r\n"));
}

// Shoelace over positions projected by cs2cs.
double cs2csArea(const std::vector<std::pair<double, double>>& latLon, const QString& projection) {
  QProcess p;
  p.start("cs2cs", QStringList{"-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to"} + projection.split(' '));
  QByteArray in;
  // In this form cs2cs reads the longitude before the latitude, the reverse of the pairs passed
  // in.
  for (const auto& [lat, lon] : latLon) in += QByteArray::number(lon, 'f', 12) + ' ' + QByteArray::number(lat, 'f', 12) + '\n';
  p.write(in);
  // cs2cs reads until its input ends. Without the close it would wait for more lines, and the wait
  // below has no time limit.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  std::vector<std::pair<double, double>> xy;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 2) xy.push_back({f[0].toDouble(), f[1].toDouble()});
  }
  double sum = 0;
  for (size_t k = 0; k < xy.size(); ++k) {
    const auto& a = xy[k];
    // The remainder joins the last corner to the first. A ring that repeats its first point gives
    // the same sum, since that extra side adds zero.
    const auto& b = xy[(k + 1) % xy.size()];
    sum += a.first * b.second - b.first * a.second;
  }
  // The sum is negative for a clockwise ring, hence the absolute value.
  return std::fabs(sum) / 2;
}

TEST_F(MeasuresTest, AreasInOneZoneAndAcrossZones) {
  CoordinateFormat = "UTM";
  // A square of 100 m by 100 m on the grid is 10000 square metres, exactly one hectare with the
  // factor from SetUp.
  const auto a = Utm(500000, 7400000, "23K"), b = Utm(500100, 7400000, "23K"), c = Utm(500100, 7400100, "23K"),
             d = Utm(500000, 7400100, "23K");
  Add_Track({a, b, c, d, a});
  for (bool closed : {true, false}) {
    // Points 2 to 5 end the four sides. Without 5 the last side is missing, and the measure has to
    // close the polygon itself and give the same area.
    SelectSegments(closed ? std::initializer_list<std::int32_t>{2, 3, 4, 5} : std::initializer_list<std::int32_t>{2, 3, 4});
    Calc_Area(false);
    EXPECT_TRUE(ReportText.startsWith("**  T1 **\r\nCartographic Area = 1.0000 hectares\r\n\r\n")) << ReportText.toStdString();
    EXPECT_EQ(panels[4], "1.0000 hectares");
  }
  // Across the boundary of zones 22 and 23 (48 degrees west).
  const std::vector<std::pair<double, double>> ring = {{-20.0, -48.02}, {-20.0, -47.97}, {-20.03, -47.97}, {-20.03, -48.02}};
  Add_Track({ring[0], ring[1], ring[2], ring[3], ring[0]});
  // The first track holds points 1 to 5, so this ring is 6 to 10 and the selection covers three of
  // its four sides.
  SelectSegments({7, 8, 9});
  CurrentGrid = 0;
  Calc_Area(false);
  ASSERT_TRUE(ReportText.startsWith("**  T2 **\r\nEllipsoidal Area = ")) << ReportText.toStdString();
  EXPECT_EQ(CurrentGrid, 0);
  // Takes the figure between " = " and the next space and turns hectares into square metres.
  const double ours = ReportText.section(" = ", 1).section(' ', 0, 0).toDouble() * 10000;
  if (QStandardPaths::findExecutable("cs2cs").isEmpty()) GTEST_SKIP() << "cs2cs is needed";
  // The projection is centred on the ring's western edge at true scale. The ring is just 0.05
  // degrees wide, so the distortion stays far below the tolerance of one in ten thousand.
  const double theirs = cs2csArea(ring, "+proj=tmerc +lon_0=-48.02 +k=1 +ellps=WGS84");
  EXPECT_NEAR(ours, theirs, theirs * 1e-4);
}

// The measured polygon is hatched over the map in its track's colour until the next redraw:
// lines over the picture, not a fill.
TEST_F(MeasuresTest, AreaHatchesThePolygonOverTheMap) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  render::Set_Window_Surface(std::make_unique<render::PainterSurface>(&image));
  ViewLonMin = 0, ViewLonMax = 10, ViewLatMin = 0, ViewLatMax = 10;
  // Otherwise the hatching would not need to be in the red given to the track, which is the colour
  // the pixel search looks for.
  ColourTracksByNumber = false;
  Add_Track({{2, 1}, {8, 1}, {8, 5}, {2, 5}, {2, 1}}, 1, int(render::RGBc(255, 0, 0)));
  SelectSegments({2, 3, 4, 5});
  const int pictures = map_.pictures;
  Calc_Area(false);
  render::Window_Surface()->flush();
  // Hatch lines across the polygon's inside (the selection's marks sit on its corners).
  QRect box;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (image.pixel(x, y) == qRgb(255, 0, 0)) box |= QRect(x, y, 1, 1);
  ASSERT_GT(box.width(), 20);
  ASSERT_GT(box.height(), 40);
  // The polygon is 6 degrees high and 4 wide, so its hatched box should be about one and a half
  // times as high as wide.
  EXPECT_NEAR(double(box.height()) / box.width(), 6.0 / 4.0, 0.3);
  const QRect inner = box.adjusted(8, 8, -8, -8);
  int hatched = 0;
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x = inner.left(); x <= inner.right(); ++x) hatched += image.pixel(x, y) == qRgb(255, 0, 0);
  const int all = inner.width() * inner.height();
  // Hatch lines colour part of the inside: more than an eighth shows that they cross it, less than
  // a half that it is not a solid fill.
  EXPECT_GT(hatched, all / 8);
  EXPECT_LT(hatched, all / 2);
  EXPECT_GT(map_.pictures, pictures);
  // The surface paints into the local image, so it is removed before the image goes out of scope.
  render::Set_Window_Surface(nullptr);
}

TEST_F(MeasuresTest, ConvergenceAndScaleFactorReports) {
  // A lies on the central meridian of its zone, B and C one degree east of it on either side of
  // the equator. D has no valid position and must give a line of its own without stopping the
  // others.
  Add_Waypoint(10, -45, 48, 3, "A");
  Add_Waypoint(10, -44, 48, 3, "B");
  Add_Waypoint(-10, -44, 48, 3, "C");
  Add_Waypoint(-9999, -9999, 48, 3, "D");
  SelectedWaypointCount = 4;
  for (int k = 1; k <= 4; ++k) SelectedWaypoints[size_t(k)] = k;
  Calc_Scale_Factor();
  const QStringList lines = ReportText.split("\r\n");
  EXPECT_EQ(lines[0], "*** Scale Factor ***");
  EXPECT_EQ(lines[1], "D : Overflow");
  EXPECT_EQ(lines[4], "A :  .9996") << "the last selected stands first";
  EXPECT_EQ(lines[5], "");
  ReportText.clear();
  Calc_Meridian_Convergence();
  const QStringList c = ReportText.split("\r\n");
  EXPECT_EQ(c[0], "*** Meridian Convergence ***");
  // Convergence is close to the longitude difference times the sine of the latitude: 1 degree *
  // sin(10) = 0.1736 degrees, or 10' 25". It changes sign south of the equator, so C is negative
  // and B positive.
  EXPECT_TRUE(c[2].startsWith("C : -0 10' 25.")) << c[2].toStdString();
  EXPECT_TRUE(c[3].startsWith("B : 0 10' 25.")) << c[3].toStdString();
  EXPECT_EQ(c[4], "A : 0 0' 0.00000''");
  EXPECT_EQ(CoordinateFormat, "dd.ddddd") << "the format comes back";

  if (QStandardPaths::findExecutable("TransverseMercatorProj").isEmpty()) GTEST_SKIP() << "TransverseMercatorProj is needed";
  // Up to three degrees off the central meridian, both hemispheres.
  for (double lat : {-60.0, -25.0, 5.0, 45.0, 70.0})
    for (double off : {0.5, 1.5, 2.9}) {
      const double lon = -45 + off;
      QProcess p;
      p.start("TransverseMercatorProj", {"-k", "0.9996", "-l", "-45"});
      p.write(QByteArray::number(lat, 'f', 9) + ' ' + QByteArray::number(lon, 'f', 9) + '\n');
      p.closeWriteChannel();
      p.waitForFinished(-1);
      const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
      ASSERT_GE(f.size(), 4);
      // Overwrites waypoint 1, which is still the first entry of the selection, so shortening the
      // list to one measures this position.
      WaypointLat[1] = lat, WaypointLon[1] = lon;
      SelectedWaypointCount = 1;
      ReportText.clear();
      Calc_Scale_Factor();
      const double k = ReportText.split("\r\n")[1].section(" : ", 1).trimmed().toDouble();
      EXPECT_NEAR(k, f[3].toDouble(), 1e-6) << lat << " " << lon;
      ReportText.clear();
      Calc_Meridian_Convergence();
      const QString text = ReportText.split("\r\n")[1].section(" : ", 1);
      // The sign is taken from the text. In "-0 10' 25" the degrees parse to zero, and the minus
      // would be lost with them.
      const bool negative = text.startsWith('-');
      const QStringList dms = QString(text).remove('-').remove("''").split(QRegularExpression("[ ']+"), Qt::SkipEmptyParts);
      ASSERT_EQ(dms.size(), 3) << text.toStdString();
      double gamma = dms[0].toDouble() + dms[1].toDouble() / 60 + dms[2].toDouble() / 3600;
      if (negative) gamma = -gamma;
      // Compared in seconds of arc, so the tolerance is a tenth of a second.
      EXPECT_NEAR(gamma * 3600, f[2].toDouble() * 3600, 0.1) << lat << " " << lon;
    }
}

TEST_F(MeasuresTest, TopographicConversionUndoesInOneStepAndLeavesUnreducedPositions) {
  CoordinateFormat = "UTM";
  Add_Track({Utm(500000, 7400000, "23K"), Utm(501000, 7400000, "23K"), Utm(502000, 7400500, "23K")});
  Add_Waypoint(Utm(500500, 7400500, "23K").first, Utm(500500, 7400500, "23K").second);
  Add_Waypoint(Utm(560000, 7400000, "23K").first, Utm(560000, 7400000, "23K").second);
  // Copied before the conversion, up to slot 3 for the track points and slot 2 for the waypoints;
  // slot 0 is unused.
  const std::vector<double> lat(PointLat.begin(), PointLat.begin() + 4), wlat(WaypointLat.begin(), WaypointLat.begin() + 3),
      wlon(WaypointLon.begin(), WaypointLon.begin() + 3);
  SelectSegments({2, 3});
  SelectedWaypointCount = 2, SelectedWaypoints[1] = 1, SelectedWaypoints[2] = 2;
  WaypointAltitude[2] = 2e7;  // each at the mean of its altitude and the origin's: above the earth's radius
  topographic = [] { DialogValue = 1; };
  Convert_To_Topographic();
  EXPECT_NE(PointLat[3], lat[3]);
  EXPECT_NE(WaypointLat[1], wlat[1]);
  // No reduction exists for it: it stays where it was and the message names it.
  EXPECT_EQ(WaypointLat[2], wlat[2]);
  EXPECT_EQ(WaypointLon[2], wlon[2]);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("W2"));
  EXPECT_EQ(PointOwner[2], 1) << "owners positive again";
  Undo_Last_Edit();
  // Compared for exact equality, which holds if undo puts the saved numbers back; converting them
  // back would leave rounding differences.
  EXPECT_EQ(PointLat[3], lat[3]);
  EXPECT_EQ(PointLat[2], lat[2]);
  EXPECT_EQ(WaypointLat[1], wlat[1]);
}

}  // namespace
