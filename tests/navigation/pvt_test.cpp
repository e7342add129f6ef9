// Garmin PVT records: decoded from bytes, and streamed by the Garmin simulator on a
// pseudo-terminal through the serial framer; the datum shift checked against cs2cs.

#include <QProcess>
#include <cmath>
#include <cstring>

#include "nav_fixture.h"
#include "navigation/pvt.h"
#include "platform/serial.h"
#include "receivers/app.h"
#include "receivers/garmin_link.h"
#include "receivers/simulator.h"
#include "support/wait_until.h"

namespace {

// Feeds 64-byte position records to the decoder, directly, through the global serial reply and
// from a simulated receiver, and checks the live-fix globals they end up in. Record builds the
// bytes for the direct tests; the simulator test instead goes through the port and the framer
// before the same Decode_PVT_Position(). Independent figures come from cs2cs for the datum shift
// and from hand calculation for the rest. The last test leaves records aside and steps the
// built-in simulation, which writes to the same globals.
struct Record {
  float alt = 0, epe = 0;
  std::int16_t fix = 3;
  double tow = 0, lat = 0, lon = 0;
  float east = 0, north = 0, msl = 0;
  std::int16_t leap = 0;
  std::int32_t wnDays = 0;
  QByteArray Bytes() const {
    QByteArray d(64, 0);
    // Copies as many bytes as the value's type has, so the field types above fix the layout:
    // changing one would overwrite or leave bytes of its neighbour. memcpy also copes with doubles
    // at unaligned offsets such as 18.
    auto put = [&](int at, const auto& v) { std::memcpy(d.data() + at, &v, sizeof v); };
    // Angles travel in radians. Bytes 8 to 15 and 50 to 53 are not set and stay zero.
    put(0, alt), put(4, epe), put(16, fix), put(18, tow), put(26, lat * M_PI / 180), put(34, lon * M_PI / 180);
    put(42, east), put(46, north), put(54, msl), put(58, leap), put(60, wnDays);
    return d;
  }
};

class PvtTest : public NavTest {};

TEST_F(PvtTest, FieldsOfTheRecord) {
  UtcOffsetMinutes = -600;
  // Chosen for easy sums: height 120.5 - 5.25 = 115.25, speed from east 3 and north 4 = 5,
  // accuracy half of 9 = 4.5, and 3600.7 s less 18 leap seconds = 3582 with the fraction dropped.
  Record r{120.5f, 9, 3, 3600.7, -23.55, -46.63, 3, 4, -5.25f, 18, 12775};
  ASSERT_TRUE(Decode_PVT_Record(r.Bytes(), 0));
  EXPECT_NEAR(LiveFixLat, -23.55, 1e-12);
  EXPECT_NEAR(LiveFixLon, -46.63, 1e-12);
  EXPECT_FLOAT_EQ(LiveAltitude, 115.25f);
  EXPECT_FLOAT_EQ(LiveSpeed, 5);
  EXPECT_FLOAT_EQ(LiveAccuracy, 4.5f);
  // 59 min 42 s into the week's first day, ten hours later locally.
  EXPECT_EQ(LiveFixTime, 12775 * 86400 + 3582 + 600 * 60);
  EXPECT_TRUE(LiveFixNew);

  struct Case {
    std::int16_t fix;
    char marker;
    const char* status;
  } cases[] = {{3, '2', "2D"}, {0, '2', "Fail"}, {0, 0, "Fail"}, {5, 0, "3D Diff"}, {6, 0, "3D Diff"}, {1, 0, "Unavailable Data"}};
  // The marker '2' turns fix code 3 into "2D" but leaves code 0 at "Fail".
  for (const Case& c : cases) {
    r.fix = c.fix;
    Decode_PVT_Record(r.Bytes(), c.marker);
    EXPECT_EQ(LiveFixStatusText, QString::fromLatin1(c.status)) << c.fix;
  }
}

TEST_F(PvtTest, AShortOrForeignPacketChangesNothing) {
  LiveFixLat = 7;
  // Only 40 of the 64 bytes, under the id that is otherwise accepted, so the length alone is the
  // reason to refuse it. A decoded record would replace the 7 with 50.
  SerialReply = Record{1, 1, 3, 1, 50, 50}.Bytes().left(40);
  SerialPacketInfo[3] = 51;
  Main_Link().SerialReplyReady = true;
  Decode_PVT_Position();
  // The flag is cleared even for a refused packet, so that the link can go on to the next one.
  EXPECT_FALSE(Main_Link().SerialReplyReady);
  EXPECT_EQ(LiveFixLat, 7);
  EXPECT_FALSE(LiveFixNew);
  SerialReply = Record{1, 1, 3, 1, 50, 50}.Bytes();
  // Now the length is right and only the id differs.
  SerialPacketInfo[3] = 34;
  Main_Link().SerialReplyReady = true;
  Decode_PVT_Position();
  EXPECT_EQ(LiveFixLat, 7);
}

TEST_F(PvtTest, TheShiftIntoSad69AgreesWithCs2cs) {
  CurrentDatum = 193;  // SAD69, Brazil
  Record r{100, 2, 3, 0, -23.5505199, -46.6333094};
  ASSERT_TRUE(Decode_PVT_Record(r.Bytes(), 0));
  QProcess cs2cs;
  cs2cs.start(QStringLiteral("cs2cs"), {"-f", "%.10f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=longlat",
                                        "+ellps=aust_SA", "+towgs84=-60,-2,-41"});
  if (!cs2cs.waitForStarted(-1)) GTEST_SKIP() << "cs2cs is not installed";
  cs2cs.write("-46.6333094 -23.5505199 0\n");
  cs2cs.closeWriteChannel();
  ASSERT_TRUE(cs2cs.waitForFinished(-1));
  // cs2cs separates its columns with tabs as well as spaces; simplified() turns each run into one
  // space before the split. Longitude comes first, as in the input.
  const QList<QByteArray> out = cs2cs.readAllStandardOutput().simplified().split(' ');
  ASSERT_GE(out.size(), 2);
  const double lon = out[0].toDouble(), lat = out[1].toDouble();
  // 111320 is roughly the metres in a degree, so the limit is 5 cm. A degree of longitude shrinks
  // with the cosine of the latitude, hence the extra factor below.
  EXPECT_LT(std::fabs(LiveFixLat - lat) * 111320, 0.05);
  EXPECT_LT(std::fabs(LiveFixLon - lon) * 111320 * std::cos(lat * M_PI / 180), 0.05);
  EXPECT_GT(std::fabs(LiveFixLat - r.lat) * 111320, 1.0);  // it did move
}

TEST_F(PvtTest, TheSimulatorsStreamThroughTheFramer) {
  App();
  Set_Link_Clock(nullptr);
  Simulator sim(QStringLiteral("etrex_pvt"));
  ASSERT_TRUE(sim.ok());
  sim.Map_As_Port(7);
  MSComm port;
  // Has to match the number the simulator was mapped to, and be set before opening.
  port.CommPort = 7;
  ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
  Set_Main_Serial(&port);
  std::uint8_t id = 10;
  // The length is given because the second byte is zero; without it the string would end after the
  // first.
  QByteArray start("\x31\x00", 2);  // Start PVT Data
  Send_Garmin_Packet(id, start);
  SerialReceiveMode = ReceiveMode::GarminPackets;
  Main_Link().SerialReplyReady = false;
  Main_Link().SerialFrameDone = true;
  struct Fix {
    double lat, lon;
    float alt, speed;
    std::int32_t time;
    QString status;
  };
  std::vector<Fix> fixes;
  // Each pass waits briefly for bytes, lets the framer work and decodes a finished packet. It adds
  // at most one fix, so the list cannot grow past two.
  Wait_Until([&] {
    port.waitForReadyRead(50);
    Assemble_Garmin_Packet(Main_Link());
    if (Main_Link().SerialReplyReady) Decode_PVT_Position();
    if (LiveFixNew) {
      fixes.push_back({LiveFixLat, LiveFixLon, LiveAltitude, LiveSpeed, LiveFixTime, LiveFixStatusText});
      // Cleared after copying, so that the same fix is not counted again on the next pass.
      LiveFixNew = 0;
    }
    return fixes.size() >= 2;
  });
  // The global link must let go of the port before this local object is destroyed.
  Set_Main_Serial(nullptr);
  port.Set_Port_Open(false);
  ASSERT_EQ(fixes.size(), 2u);
  EXPECT_NEAR(fixes[0].lat, -23.5505199, 1e-9);
  EXPECT_NEAR(fixes[0].lon, -46.6333094, 1e-9);
  EXPECT_FLOAT_EQ(fixes[0].alt, 115.25f);
  EXPECT_FLOAT_EQ(fixes[0].speed, 5);
  EXPECT_EQ(fixes[0].time, 12775 * 86400 + 3600 - 18);
  EXPECT_EQ(fixes[0].status, QStringLiteral("3D"));
  EXPECT_FLOAT_EQ(fixes[1].speed, 2);
  EXPECT_EQ(fixes[1].status, QStringLiteral("Fail"));
}

}  // namespace

namespace {

// The simulation: a walk through three or more selected points, a circle otherwise.
TEST_F(PvtTest, TheSimulationWalksTheSelectionOrCirclesTheViewCentre) {
  SimulationMode = -1;
  NavSimulationSpeed = 600;
  Grow_Data_Arrays_To(0, 5);
  PointCount = 5;
  const std::int32_t t0 = 900000000;
  const double lat[] = {0, -23.50, -23.51, -23.52, -23.53, -23.54};
  // Index 0 is unused, as points count from 1. Points 2 and 3 share a time and point 4 has none,
  // which gives the two special cases below.
  const std::int32_t time[] = {0, t0, t0 + 10, t0 + 10, 0, t0 + 40};
  for (int i = 1; i <= 5; ++i) {
    PointLat[size_t(i)] = lat[i], PointLon[size_t(i)] = -46.6, PointOwner[size_t(i)] = 1;
    PointTime[size_t(i)] = time[i], PointAltitude[size_t(i)] = float(700 + i);
  }
  SelectedPoints = {0, 2, 3, 4};
  SelectedPointCount = 3;
  SimulationCursor = 0;
  UtcOffsetMinutes = 180;
  std::vector<double> walked;
  for (int step = 0; step < 4; ++step) {
    // The test hands over the last position itself and clears LiveFixNew, so that every step has
    // to set it anew.
    PreviousLiveLat = LiveFixLat, PreviousLiveLon = LiveFixLon;
    LiveFixNew = 0;
    Simulation_Step();
    EXPECT_TRUE(LiveFixNew);
    walked.push_back(LiveFixLat);
    if (step == 1) {
      // Point 3 has the time of point 2 before it: the speed per tick interval.
      EXPECT_EQ(LiveFixTime, t0 + 10 - 180 * 60);
      // A time difference of zero cannot be divided by, so the tick of 600 ms is used: about 1106
      // m in 0.6 s is 1843 m/s.
      EXPECT_NEAR(LiveSpeed, 1105.7 / 0.6, 5);
      EXPECT_EQ(LiveAltitude, 703);
    }
    if (step == 2) { EXPECT_EQ(LiveFixTime, Nav_Local_Clock_Seconds()); }  // a point without time
  }
  EXPECT_EQ(walked, (std::vector<double>{-23.51, -23.52, -23.53, -23.51}));  // wraps to the first
  EXPECT_EQ(LiveFixStatusText, QStringLiteral("Simulation!"));

  // Two selected points: the circle, wrapping across the antimeridian.
  SelectedPointCount = 2;
  ViewLatMin = -1, ViewLatMax = 1, ViewLonMin = 170, ViewLonMax = 190;
  LiveFixLat = 0, LiveFixLon = 179.9;
  SimulationCursor = 0, SimulationAngleStep = 0.1;
  Simulation_Step();
  // The step is a fiftieth of the view's width, 20 / 50 = 0.4 degrees, added to the live position:
  // 180.3 wraps to -179.7. The latitude stays at 0 because the move uses the angle before it
  // advances.
  EXPECT_NEAR(LiveFixLon, 179.9 + 20.0 / 50 - 360, 1e-9);
  EXPECT_NEAR(LiveFixLat, 0, 1e-12);
  EXPECT_NEAR(SimulationCursor, 0.1, 1e-12);
  // The altitude, by contrast, uses the angle after the advance, 0.1.
  EXPECT_NEAR(LiveAltitude, 100 * std::sin(0.1) + 1000, 1e-3);
  EXPECT_EQ(LiveAccuracy, 6);
  // The angle swings back at 6 radians; the GSM level never goes negative.
  SimulationCursor = 6.05, SimulationAngleStep = 0.1;
  GsmSignalLevel = 0;
  // 400 steps of 0.1 cover 40 radians, enough to reach both ends of the swing more than once.
  for (int i = 0; i < 400; ++i) {
    utc = utc.addSecs(1);
    Simulation_Step();
    ASSERT_LE(GsmSignalLevel, 31);
  }
  EXPECT_LT(SimulationCursor, 6.1);
  EXPECT_GE(SimulationCursor, -6.1);
  SimulationMode = 0;
  SelectedPoints.clear();
  SelectedPointCount = 0;
}

}  // namespace
