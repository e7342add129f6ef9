// The track and route dialog: loading a segment, its measures and their edits (checked
// against GeographicLib's GeodSolve), and the write-back with its undo snapshot.

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "core/colours.h"
#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/novatrack.h"
#include "editing/trackview.h"
#include "fixture.h"

namespace {

// Three tracks and a route of known point ranges, with the dialog's model driven directly. The
// model takes its input from the dialog slots, so a test sets them through Open before it looks at
// any field.
class TrackDialogTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    SemiMajorAxis = 6378137;
    InverseFlattening = 298.257223563;
    Add_Track({{0, 0}, {0, 0.001}, {0, 0.002}, {0, 0.003}}, 1, 255);                      // 1..4
    Add_Track({{1, 0}, {1, 0.001}, {1, 0.002}, {1, 0.003}, {1, 0.004}}, 21, Rgb(0, 255, 0));  // 5..9
    Add_Track({{2, 0}, {2, 0.001}}, 3, 0);                                                // 10..11
    Add_Route({{3, 0}, {3, 0.001}, {3, 0.002}});                                          // 12..14
    // The route records are not made by Add_Route, so room is made here before they are written.
    // Record 1 belongs to point 12, the first route point.
    RouteStops.resize(size_t(PointCount) + 10);
    for (int r = 1; r <= 3; ++r) {
      RouteStops[size_t(r)].RouteName = QStringLiteral("Route A");
      RouteStops[size_t(r)].Name = QStringLiteral("P%1").arg(r);
    }
  }
  bool Open(std::int32_t t, std::int32_t index = 0) {
    // The slot holds the point that ends the segment, so 7 opens the segment from point 6 to point
    // 7.
    DialogValue2 = t;
    DialogIndex = index;
    return m.Load();
  }
  TrackDialogModel m;
};

TEST_F(TrackDialogTest, LoadingShowsTheSegmentOfItsTracklog) {
  ASSERT_TRUE(Open(7));
  // Tracklog 2 holds points 5 to 9. The segment 6-7 is its second, and 5-6 its first.
  EXPECT_EQ(m.segmentText, "2");
  EXPECT_EQ(m.pointsText, "5");
  EXPECT_EQ(m.numberText, "2");
  EXPECT_EQ(m.style, 21);
  ASSERT_TRUE(Open(6));
  EXPECT_EQ(m.segmentText, "1");
  EXPECT_EQ(SelectedPointCount, 0);
  EXPECT_EQ(DataModified, 0) << "opening is no change";
  ASSERT_TRUE(Open(13));
  EXPECT_TRUE(m.route);
  EXPECT_EQ(m.numberText, "1");
  EXPECT_EQ(m.name, "Route A");
  // Start and end are those of the whole route, P1 to P3, although the opened segment ends at P2.
  EXPECT_EQ(m.startText, "P1");
  EXPECT_EQ(m.endText, "P3");
  EXPECT_EQ(m.latText[0], "P1") << "a route point shows its name";
  EXPECT_TRUE(m.speedText.isEmpty());
  // Points that end no segment open nothing.
  for (std::int32_t t : {0, 1, 5, 10, 12, 15, -3}) EXPECT_FALSE(Open(t)) << t;
}

TEST_F(TrackDialogTest, SnapshotKindFollowsStyleReorderAndTheCaller) {
  const struct {
    std::int32_t t;
    std::int32_t chosen;  // 0 keeps the stored style
    bool reorder;
    // Any value but 0 tells the dialog that the caller looks after undo, so OK takes no snapshot
    // and the kind stays 0.
    std::int32_t index;
    // Kind 4 is expected where the stored style is 21, where 25 is chosen or where the order
    // changes; the other edits give 3. Style 18 is still a 3.
    std::uint8_t kind;
  } cases[] = {{7, 0, false, 0, 4}, {3, 25, false, 0, 4}, {3, 0, false, 0, 3}, {3, 18, false, 0, 3},
               {3, 0, true, 0, 4},  {3, 25, false, 1, 0}, {13, 0, false, 0, 3}};
  for (const auto& c : cases) {
    Clear_Undo();
    TrackStyle[1] = 1;  // OK wrote the last case's style
    ASSERT_TRUE(Open(c.t, c.index));
    if (c.chosen) m.style = c.chosen;
    if (c.reorder) m.Send_To_Back();
    m.OK();
    EXPECT_EQ(UndoTrackKind, c.kind) << c.t << " " << c.chosen;
    EXPECT_EQ(DialogIndex, 0);
  }
}

TEST_F(TrackDialogTest, BringToFrontMovesTheTracklogBehindTheLastAndRenumbers) {
  ASSERT_TRUE(Open(7));
  m.Send_To_Back();
  m.Bring_To_Front();
  EXPECT_TRUE(m.bringToFront);
  EXPECT_FALSE(m.sendToBack) << "only the last one stays on";
  m.OK();
  EXPECT_EQ(TrackName[3], "T2");
  EXPECT_EQ(TrackStyle[3], 21);
  EXPECT_EQ(TrackColour[3], Rgb(0, 255, 0));
  EXPECT_EQ(TrackName[2], "T3");
  // The five points of the moved tracklog now stand at 7 to 11, behind the two of the tracklog
  // that was last, which have become 5 and 6.
  for (int p = 7; p <= 11; ++p) EXPECT_EQ(PointOwner[size_t(p)], 3) << p;
  EXPECT_EQ(PointOwner[5], 2);
  EXPECT_GT(PointOwner[12], RouteOwnerBase) << "the routes stay last";
}

TEST_F(TrackDialogTest, RouteNameLosesCommasAndKeepsTwentyCharacters) {
  ASSERT_TRUE(Open(13));
  // The text has 31 characters, 30 without the comma. A result of 20 shows that commas go before
  // the cut; the other way round would leave 19.
  m.Leave_Name(QStringLiteral("A,B") + QString(28, u'x'));
  EXPECT_EQ(m.name.size(), 20);
  EXPECT_EQ(m.name.left(2), "AB");
  m.OK();
  // A route has no header of its own here: its name is repeated in the record of each of its
  // points.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(RouteStops[size_t(r)].RouteName, m.name);
}

// GeodSolve -i: azimuth at the first point and the distance.
std::vector<double> inverse(double lat1, double lon1, double lat2, double lon2) {
  QProcess p;
  p.start(QStringLiteral("GeodSolve"), {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9")});
  // If the program cannot be started the list is empty, and the size checks in the tests report it
  // before an element is read.
  if (!p.waitForStarted(-1)) return {};
  p.write(QStringLiteral("%1 %2 %3 %4\n").arg(lat1, 0, 'f', 12).arg(lon1, 0, 'f', 12).arg(lat2, 0, 'f', 12).arg(lon2, 0, 'f', 12).toLatin1());
  // Ends the input, so that GeodSolve finishes and the unlimited wait below returns.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  std::vector<double> v;
  // Element 0 is the azimuth at the first point and element 2 the distance in metres.
  for (const QString& f : QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts)) v.push_back(f.toDouble());
  return v;
}

TEST_F(TrackDialogTest, LengthAndAzimuthEditsMovePointTwo) {
  // Point 2 400 m from point 1 on azimuth 30, 300 m higher.
  double lon = 20, lat = 10;
  // Moves lon and lat in place, from point 1 to the point 400 m away.
  ASSERT_TRUE(Point_At_Distance(lon, lat, 400, 30));
  PointLat[2] = 10, PointLon[2] = 20, PointAltitude[2] = 0;
  PointLat[3] = lat, PointLon[3] = lon, PointAltitude[3] = 300;
  ASSERT_TRUE(Open(3));
  // The length is the slanted one: sqrt(400 * 400 + 300 * 300) = 500 m. Data points 2 and 3 are
  // entries 0 and 1 of the model.
  EXPECT_EQ(m.lengthText, "0.500");
  // Empties the list of messages, so the next count covers the refused length alone.
  Messages();
  m.Leave_Length(QStringLiteral("0.2"));
  EXPECT_EQ(Messages().size(), 1) << "the altitude difference allows no 200 m";
  EXPECT_EQ(m.lat[1], lat);
  PointLat[3] = 10.001;  // the edit must not read the data arrays
  m.Leave_Length(QStringLiteral("0.5"));
  const std::vector<double> same = inverse(10, 20, m.lat[1], m.lon[1]);
  ASSERT_GE(same.size(), 3u) << "GeodSolve ran";
  EXPECT_NEAR(same[0], 30, 1e-6);
  EXPECT_NEAR(same[2], 400, 1e-3);
  // The climb of 300 m stays, so the horizontal distance has to become sqrt(1300 * 1300 - 300 *
  // 300), about 1264.9 m, on the same azimuth.
  m.Leave_Length(QStringLiteral("1.3"));
  const std::vector<double> g = inverse(10, 20, m.lat[1], m.lon[1]);
  ASSERT_GE(g.size(), 3u) << "GeodSolve ran";
  EXPECT_NEAR(g[0], 30, 1e-6);
  EXPECT_NEAR(g[2], std::sqrt(1300.0 * 1300 - 300 * 300), 1e-3);
  EXPECT_EQ(m.lengthText, "1.3") << "the box keeps what was typed";

  m.Leave_Azimuth(QStringLiteral("270"));
  const std::vector<double> w = inverse(10, 20, m.lat[1], m.lon[1]);
  ASSERT_GE(w.size(), 3u);
  // GeodSolve gives azimuths from -180 to 180, so 270 comes back as -90.
  EXPECT_NEAR(w[0], -90, 1e-6) << "due west";
  EXPECT_NEAR(w[2], g[2], 1e-3);
  const double before = m.lon[1];
  m.Leave_Azimuth(QStringLiteral("400"));
  EXPECT_EQ(m.lon[1], before) << "an azimuth over 360 is ignored";
  m.Leave_Azimuth(QStringLiteral("west"));
  EXPECT_EQ(m.lon[1], before);

  // Altitudes: 60000 m refused and the box refilled; coordinates out of range refused.
  m.Leave_Altitude(1, QStringLiteral("60000"));
  EXPECT_EQ(m.altText[1], "300.000");
  EXPECT_EQ(m.alt[1], 300);
  m.Leave_Coordinates(1, QString(), QStringLiteral("10"), QStringLiteral("180"));
  EXPECT_EQ(m.lon[1], before);
  m.Leave_Coordinates(1, QString(), QStringLiteral("north"), QStringLiteral("20"));
  EXPECT_EQ(m.lon[1], before);
  m.Cancel();
  EXPECT_EQ(PointLon[3], lon) << "Cancel writes nothing";
}

TEST_F(TrackDialogTest, SpeedUnitsIntervalsAndUntimedEnds) {
  // 36 km in one hour.
  double lon = 0, lat = 0;
  ASSERT_TRUE(Point_At_Distance(lon, lat, 36000, 90));
  PointLat[2] = 0, PointLon[2] = 0;
  PointLat[3] = lat, PointLon[3] = lon;
  PointTime[2] = 1000;
  // 36 km in 3600 seconds is 36.0 km/h, which is 22.4 miles or 19.4 nautical miles an hour.
  PointTime[3] = 1000 + 3600;
  const struct {
    std::int16_t imperial;
    const char* unit;
    const char* speed;
  } units[] = {{0, "km", "36.0 km/h"}, {-1, "mi", "22.4 mi/h"}, {-1, "nmi", "19.4 kt"}};
  for (const auto& u : units) {
    ImperialUnits = u.imperial;
    LengthUnitName = QString::fromLatin1(u.unit);
    ASSERT_TRUE(Open(3));
    EXPECT_EQ(m.speedText, u.speed);
    EXPECT_EQ(m.intervalText, "01:00:00");
  }
  const struct {
    std::int32_t a, b;
    const char* interval;
    bool speed;
  } times[] = {{100, 100 + 90061, "01  01:01:01", true},   {100, 100 + 86399, "23:59:59", true},
               {100, 100 + 86400, "01  00:00:00", true},   {100, 100 + 45 * 86400, "45  00:00:00", true},
               {0, 3000000, "00:00:00", false},            {5000, 0, "00:00:00", false}};
  ImperialUnits = 0;
  LengthUnitName = QStringLiteral("km");
  for (const auto& t : times) {
    PointTime[2] = t.a;
    PointTime[3] = t.b;
    ASSERT_TRUE(Open(3));
    EXPECT_EQ(m.intervalText, t.interval) << t.a << " " << t.b;
    EXPECT_EQ(m.speedText.isEmpty(), !t.speed);
  }
  for (int p = 1; p <= 4; ++p) PointTime[size_t(p)] = 0;
  ASSERT_TRUE(Open(3));
  EXPECT_EQ(m.spanText, "00:00:00");
}

TEST_F(TrackDialogTest, RoutePointEditedInTheWaypointDialogComesBackOnOk) {
  std::vector<int> modes;
  editing.waypointDialog = [&modes](std::uint8_t caption) {
    // Packs both values into one number: 54 is mode 5 with caption 4.
    modes.push_back(DialogMode * 10 + caption);
    DialogName = QStringLiteral("NEW");
    DialogComment = QStringLiteral("one\r\ntwo");
    DialogValue = 777;
    // The waypoint dialog returns its symbol in the same slot that holds the dialog's point
    // number, so the model has to take the 12 out and put 13 back.
    DialogValue2 = 12;
  };
  ASSERT_TRUE(Open(13, 1));
  m.Edit_Route_Point(1);
  EXPECT_EQ(modes, std::vector<int>{54});
  EXPECT_EQ(DialogValue2, 13) << "the slot gets the point back";
  EXPECT_EQ(m.latText[1], "NEW");
  Clear_Undo();
  m.OK();
  EXPECT_EQ(UndoTrackKind, 3) << "after the waypoint dialog OK takes its own snapshot";
  EXPECT_EQ(RouteStops[2].Name, "NEW");
  // Of the two comment lines a route record keeps the first.
  EXPECT_EQ(RouteStops[2].Comment, "one");
  EXPECT_EQ(RouteStops[2].Symbol, 12);
  EXPECT_EQ(PointTime[13], 777);
}

TEST_F(TrackDialogTest, WindowWritesStyleAndDefaults) {
  DefaultTrackColor = 0;
  // Colour and style both differ from those of track 1, 255 and 1, so the copy made by Command4
  // can be seen.
  DefaultTrackStyle = 7;
  DialogValue2 = 3;
  DialogIndex = 0;
  {
    novatrack w;
    ASSERT_TRUE(w.loaded);
    EXPECT_EQ(w.TrackView1->Ttipo(), 1);
    w.Command4->click();
    EXPECT_EQ(DefaultTrackColor, 255);
    EXPECT_EQ(DefaultTrackStyle, 1);
    DefaultTrackStyle = 7;
    DefaultTrackColor = Rgb(0, 0, 255);
    // The opposite direction: ticking the box gives the track the default style and colour, which
    // were changed just above to 7 and blue.
    w.Check1->click();
    EXPECT_EQ(DefaultTrackLock, 1);
    w.Text11->setFocus();
    w.Text11->setText(QStringLiteral("My, track"));
    // OK is called while the name box still has the focus, and the typed text has to be written
    // all the same, without its comma.
    w.Command1_Click();
  }
  EXPECT_EQ(TrackStyle[1], 7);
  EXPECT_EQ(TrackColour[1], Rgb(0, 0, 255));
  EXPECT_EQ(TrackName[1], "My track");
}

TEST_F(TrackDialogTest, ServiceOpensTheWindowModallyOnTheSlotPoint) {
  DialogValue2 = 7;
  QString title;
  // Queued before the window exists. Show_Track_Dialog does not return until the window closes, so
  // the timer fires in its modal loop and presses OK there.
  QTimer::singleShot(0, [&title] {
    auto* w = qobject_cast<novatrack*>(QApplication::activeModalWidget());
    if (!w) return;
    title = w->windowTitle();
    w->Text11->setFocus();
    w->Text11->setText(QStringLiteral("Renamed"));
    w->Command1_Click();
  });
  Show_Track_Dialog(QStringLiteral("7"), QStringLiteral("Edit Track"));
  EXPECT_EQ(title, "Edit Track");
  EXPECT_EQ(TrackName[2], "Renamed");
  // No timer is waiting this time, so a window that did open would hold the test here.
  DialogValue2 = 5;  // the first point of a tracklog ends no segment: no window
  Show_Track_Dialog(QStringLiteral("5"), QStringLiteral("Edit Track"));
}

TEST_F(TrackDialogTest, PicturesOfBothModes) {
  if (qEnvironmentVariableIsEmpty("QLR_SHOTS")) GTEST_SKIP() << "QLR_SHOTS not set";
  PointTime[2] = 1000, PointTime[3] = 1300;
  PointAltitude[3] = 12.5f;
  // Point 3 ends a track segment and point 13 a route segment, which gives one picture of each
  // mode.
  for (std::int32_t t : {3, 13}) {
    DialogValue2 = t;
    novatrack w;
    Shot(w, QStringLiteral("novatrack-%1").arg(t == 3 ? "track" : "route"));
  }
}

}  // namespace
