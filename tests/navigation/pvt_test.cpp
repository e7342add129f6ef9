// Garmin PVT records: decoded from bytes, and streamed by the Garmin simulator on a
// pseudo-terminal through the serial framer; the datum shift checked against cs2cs.

#include <QElapsedTimer>
#include <QProcess>
#include <cmath>
#include <cstring>

#include "nav_fixture.h"
#include "navigation/pvt.h"
#include "platform/serial.h"
#include "receivers/app.h"
#include "receivers/garmin_link.h"
#include "receivers/simulator.h"

namespace {

struct Record {
  float alt = 0, epe = 0;
  std::int16_t fix = 3;
  double tow = 0, lat = 0, lon = 0;
  float east = 0, north = 0, msl = 0;
  std::int16_t leap = 0;
  std::int32_t wnDays = 0;
  QByteArray Bytes() const {
    QByteArray d(64, 0);
    auto put = [&](int at, const auto& v) { std::memcpy(d.data() + at, &v, sizeof v); };
    put(0, alt), put(4, epe), put(16, fix), put(18, tow), put(26, lat * M_PI / 180), put(34, lon * M_PI / 180);
    put(42, east), put(46, north), put(54, msl), put(58, leap), put(60, wnDays);
    return d;
  }
};

class PvtTest : public NavTest {};

TEST_F(PvtTest, FieldsOfTheRecord) {
  UtcOffsetMinutes = -600;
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
  for (const Case& c : cases) {
    r.fix = c.fix;
    Decode_PVT_Record(r.Bytes(), c.marker);
    EXPECT_EQ(LiveFixStatusText, QString::fromLatin1(c.status)) << c.fix;
  }
}

TEST_F(PvtTest, AShortOrForeignPacketChangesNothing) {
  LiveFixLat = 7;
  SerialReply = Record{1, 1, 3, 1, 50, 50}.Bytes().left(40);
  SerialPacketInfo[3] = 51;
  SerialReplyReady = true;
  Decode_PVT_Position();
  EXPECT_FALSE(SerialReplyReady);
  EXPECT_EQ(LiveFixLat, 7);
  EXPECT_FALSE(LiveFixNew);
  SerialReply = Record{1, 1, 3, 1, 50, 50}.Bytes();
  SerialPacketInfo[3] = 34;
  SerialReplyReady = true;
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
  if (!cs2cs.waitForStarted(5000)) GTEST_SKIP() << "cs2cs is not installed";
  cs2cs.write("-46.6333094 -23.5505199 0\n");
  cs2cs.closeWriteChannel();
  ASSERT_TRUE(cs2cs.waitForFinished(10000));
  const QList<QByteArray> out = cs2cs.readAllStandardOutput().simplified().split(' ');
  ASSERT_GE(out.size(), 2);
  const double lon = out[0].toDouble(), lat = out[1].toDouble();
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
  port.CommPort = 7;
  ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
  Set_Main_Serial(&port);
  std::uint8_t id = 10;
  QByteArray start("\x31\x00", 2);  // Start PVT Data
  Send_Garmin_Packet(id, start);
  SerialReceiveMode = 5;
  SerialReplyReady = false;
  SerialFrameDone = true;
  struct Fix {
    double lat, lon;
    float alt, speed;
    std::int32_t time;
    QString status;
  };
  std::vector<Fix> fixes;
  QElapsedTimer t;
  t.start();
  while (fixes.size() < 2 && t.elapsed() < 8000) {
    port.waitForReadyRead(50);
    Assemble_Garmin_Packet();
    if (SerialReplyReady) Decode_PVT_Position();
    if (LiveFixNew) {
      fixes.push_back({LiveFixLat, LiveFixLon, LiveAltitude, LiveSpeed, LiveFixTime, LiveFixStatusText});
      LiveFixNew = 0;
    }
  }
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
