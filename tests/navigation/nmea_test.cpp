// The NMEA sentence parser: the edge cases of each sentence, and the logs of real receivers
// checked after every sentence against the reports that follow it in their .chk files.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <cmath>

#include "support/shared_fixtures.h"
#include "nav_fixture.h"
#include "navigation/nmea_parser.h"

namespace {

// A sentence as the framer hands it on: without "$", with a correct checksum.
QByteArray Line(const QByteArray& body) {
  std::uint8_t c = 0;
  for (char ch : body) c ^= std::uint8_t(ch);
  return body + '*' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
}

class NmeaTest : public NavTest {};

// A field of degrees and minutes with its hemisphere, in degrees.
double Degrees(const QByteArray& field, const QByteArray& hemisphere, char negative) {
  const double v = field.toDouble(), d = std::trunc(v / 100), r = d + (v - d * 100) / 60;
  return hemisphere == QByteArray(1, negative) ? -r : r;
}

TEST_F(NmeaTest, PositionTimeAndUnitsOfEachSentence) {
  UtcOffsetMinutes = 180;
  Parse_NMEA_Line(Line("GPGGA,123519,512.5,N,130,E,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_NEAR(LiveFixLat, 5.0 + 12.5 / 60, 1e-12);
  EXPECT_NEAR(LiveFixLon, 1.5, 1e-12);
  EXPECT_FLOAT_EQ(LiveAccuracy, 0.9f);
  EXPECT_FLOAT_EQ(LiveAltitude, 545.4f);
  // Time of day on today's UTC date, then made local.
  EXPECT_EQ(LiveFixTime, Gps(QDateTime(QDate(2024, 3, 23), QTime(12, 35, 19), QTimeZone::utc())) - 180 * 60);
  EXPECT_TRUE(LiveFixNew);

  LiveFixNew = 0;
  Parse_NMEA_Line(Line("GPRMC,123519,A,512.5,S,130,W,22.4,084.4,230324,003.1,W"));
  EXPECT_NEAR(LiveFixLat, -(5.0 + 12.5 / 60), 1e-12);
  EXPECT_NEAR(LiveFixLon, -1.5, 1e-12);
  EXPECT_NEAR(LiveSpeed, 22.4 / 3.6 * 1.852, 1e-5);
  EXPECT_EQ(LiveFixTime, Gps(QDateTime(QDate(2024, 3, 23), QTime(9, 35, 19), QTimeZone::utc())) + 0 - 0);
  EXPECT_TRUE(LiveFixNew);

  Parse_NMEA_Line(Line("GPGLL,4916.45,N,12311.12,W,225444,A"));
  EXPECT_NEAR(LiveFixLat, 49 + 16.45 / 60, 1e-12);
  EXPECT_NEAR(LiveFixLon, -(123 + 11.12 / 60), 1e-12);
  EXPECT_EQ(LiveFixTime % 86400, (22 * 3600 + 54 * 60 + 44 - 180 * 60 + 86400) % 86400);
}

TEST_F(NmeaTest, TimeFieldsAndDatesOutOfRange) {
  struct Case {
    const char* body;
    std::int32_t want;  // 0: the local clock
  } cases[] = {
      // Empty time: midnight UTC of today.
      {"GPGGA,,512.5,N,130,E,1,08,0.9,545.4,M,,M,,", Gps(QDateTime(QDate(2024, 3, 23), QTime(0, 0), QTimeZone::utc()))},
      // Five characters: the last digit becomes the tens of the seconds.
      {"GPGGA,12351,512.5,N,130,E,1,08,0.9,545.4,M,,M,,",
       Gps(QDateTime(QDate(2024, 3, 23), QTime(12, 35, 10), QTimeZone::utc()))},
      // Year 94 reads 2094, outside the window: the clock.
      {"GPRMC,123519,A,512.5,N,130,E,0,0,230394,,", 0},
      {"GPRMC,123519,A,512.5,N,130,E,0,0,,,", 0},
      {"GPRMC,123519,A,512.5,N,130,E,0,0,320324,,", 0},
  };
  for (const Case& c : cases) {
    LiveFixTime = 0;
    Parse_NMEA_Line(Line(c.body));
    EXPECT_EQ(LiveFixTime, c.want ? c.want : Gps(utc)) << c.body;
  }
}

TEST_F(NmeaTest, DroppedAndForeignLinesLeaveTheFix) {
  Parse_NMEA_Line(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  const double lat = LiveFixLat, lon = LiveFixLon;
  const std::int32_t time = LiveFixTime;
  const char* lines[] = {
      "GPGGA,123520,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",         // empty latitude
      "GPRMC,123520,A,4807.038,N,,E,022.4,084.4,230394,003.1,W",        // empty longitude
      "GPGLL,4900.000,N,,E,123520,A,A",                                 // empty longitude
      "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",                           // other type
      "GNGGA,123520,4900.000,N,01200.000,E,1,08,0.9,545.4,M,46.9,M,,",  // other talker
  };
  for (const char* l : lines) {
    LiveFixNew = 0;
    TicksWithoutData = 5;
    Parse_NMEA_Line(Line(l));
    EXPECT_EQ(LiveFixLat, lat) << l;
    EXPECT_EQ(LiveFixLon, lon) << l;
    EXPECT_EQ(LiveFixTime, time) << l;
    EXPECT_FALSE(LiveFixNew) << l;
    EXPECT_EQ(TicksWithoutData, 0) << l;
  }
  // Minutes of 60 or more stay as they are.
  Parse_NMEA_Line(Line("GPGGA,123519,575,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_NEAR(LiveFixLat, 5.75, 1e-12);
}

// Neither the fix quality of GGA nor the status of RMC and GLL is read: a line that carries
// its position fields is a fix, whatever the receiver says of it, and the fix status text is
// only GSA's.
TEST_F(NmeaTest, QualityAndStatusFieldsAreNotRead) {
  Parse_NMEA_Line(Line("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
  struct Case {
    const char* body;
    double lat, lon;
    float speed;  // m/s; -1: the line carries none
  } cases[] = {
      {"GPGGA,123520,4900.000,N,01200.000,E,0,00,,,M,,M,,", 49, 12, -1},                  // quality 0
      {"GPGGA,123521,4900.600,N,01200.600,E,8,00,2.0,312.5,M,47.1,M,,", 49.01, 12.01, -1},  // simulation
      {"GPRMC,123522,V,4901.200,N,01201.200,E,010.8,090.0,230324,,,S", 49.02, 12.02, 10.8f / 3.6f * 1.852f},
      {"GPGLL,4901.800,N,01201.800,E,123523,V,N", 49.03, 12.03, -1},
  };
  for (const Case& c : cases) {
    LiveFixNew = 0;
    LiveSpeed = -1;
    Parse_NMEA_Line(Line(c.body));
    EXPECT_NEAR(LiveFixLat, c.lat, 1e-9) << c.body;
    EXPECT_NEAR(LiveFixLon, c.lon, 1e-9) << c.body;
    EXPECT_TRUE(LiveFixNew) << c.body;
    EXPECT_NEAR(LiveSpeed, c.speed, 1e-5) << c.body;
    EXPECT_EQ(LiveFixStatusText, QStringLiteral("3D")) << c.body;
  }
}

TEST_F(NmeaTest, NoFixIsRaisedBeforeTheFirstPosition) {
  Parse_NMEA_Line(Line("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
  EXPECT_FALSE(LiveFixNew);
  Parse_NMEA_Line(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_TRUE(LiveFixNew);
  LiveFixNew = 0;
  Parse_NMEA_Line(Line("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
  EXPECT_TRUE(LiveFixNew);
}

TEST_F(NmeaTest, SatellitesOfAGsvCycleAndGsa) {
  SatelliteTable[7] = {44, 1};
  Parse_NMEA_Line(Line("GPGSV,2,1,08,01,40,083,46,02,17,308,,46,07,344,39,14,22,228,45"));
  EXPECT_EQ(SatelliteTable[7].signal, 44);  // half a cycle is not shown
  Parse_NMEA_Line(Line("GPGSV,2,2,08,32,30,100,300,12,10,010,20"));
  EXPECT_EQ(SatelliteTable[1].signal, 46);
  EXPECT_EQ(SatelliteTable[2].signal, 1);   // no figure: tracked
  EXPECT_EQ(SatelliteTable[14].signal, 45);
  EXPECT_EQ(SatelliteTable[32].signal, 255);  // too large a figure stays a byte
  EXPECT_EQ(SatelliteTable[12].signal, 20);
  EXPECT_EQ(SatelliteTable[7].signal, 0);
  // One message reporting none: nothing cleared, the scratch copied.
  Parse_NMEA_Line(Line("GPGSV,1,1,00"));
  EXPECT_EQ(SatelliteTable[1].signal, 46);

  struct Case {
    const char* body;
    const char* status;
    float accuracy;
  } cases[] = {
      {"GPGSA,A,1,01,,,,,,,,,,,,2.5,1.3,2.1", "Acquiring", 1.3f},
      {"GPGSA,A,6,01,,,,,,,,,,,,2.5,1.7,2.1", "Acquiring", 1.7f},  // unknown type keeps the text
      {"GPGSA,A,3,01,14,,,,,,,,,,,2.5", "3D", 1.7f},               // 17 fields: accuracy kept
      {"GPGSA,A,,01,14,,,,,,,,,,,2.5,0.8,2.1", "Fail", 0.8f},
  };
  for (const Case& c : cases) {
    Parse_NMEA_Line(Line(c.body));
    EXPECT_EQ(LiveFixStatusText, QString::fromLatin1(c.status)) << c.body;
    EXPECT_FLOAT_EQ(LiveAccuracy, c.accuracy) << c.body;
  }
  EXPECT_EQ(SatelliteTable[14].used, 1);
  EXPECT_EQ(SatelliteTable[2].used, 0);
}

TEST_F(NmeaTest, GarminErrorAndBarometricAltitude) {
  Parse_NMEA_Line(Line("PGRME,15.0,M,45.0,M,25.0,M"));
  EXPECT_FLOAT_EQ(LiveAccuracy, 25.0f);
  Parse_NMEA_Line(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_FLOAT_EQ(LiveAccuracy, 0.9f);  // console closed: HDOP again
  NavigationConsoleOpen = -1;
  QString caption;
  nav.setAccuracyCaption = [&](const QString& t) { caption = t; };
  Parse_NMEA_Line(Line("PGRME,15.0,M,45.0,M,25.0,M"));
  Parse_NMEA_Line(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_FLOAT_EQ(LiveAccuracy, 25.0f);
  EXPECT_EQ(caption, QStringLiteral("EPE"));

  ConsoleLampBits = 1;
  Parse_NMEA_Line(Line("PGRMZ,48,f,3"));
  EXPECT_FLOAT_EQ(LiveAltitude, 545.4f);
  EXPECT_EQ(ConsoleLampBits & 1, 0);
  NavBarometric = -1;
  Parse_NMEA_Line(Line("PGRMZ,48,f,3"));
  EXPECT_NEAR(LiveAltitude, 14.6304, 1e-4);
  EXPECT_EQ(ConsoleLampBits & 1, 1);
  Parse_NMEA_Line(Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_NEAR(LiveAltitude, 14.6304, 1e-4);
}

// Every log of the fixtures, sentence by sentence, through the serial framer (bad
// checksums never reach the parser), compared with the reports after each sentence.
TEST_F(NmeaTest, ReceiverLogsAgreeWithTheirReports) {
  SKIP_WITHOUT_SHARED_FIXTURE("nmea");
  const QDir dir(Shared_Fixture("nmea"));
  const QStringList logs = dir.entryList({QStringLiteral("*.log")}, QDir::Files);
  ASSERT_FALSE(logs.isEmpty());
  int checked = 0;
  for (const QString& name : logs) {
    QFile f(dir.filePath(name + QStringLiteral(".chk")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    SetUp();
    QByteArray sentence;
    double lat = 0, lon = 0;
    std::int32_t time = 0;
    bool gsvDone = false, parsed = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QByteArray line = raw.trimmed();
      if (line.startsWith('$')) {
        lat = LiveFixLat, lon = LiveFixLon, time = LiveFixTime;
        sentence = line.mid(1);
        Main_Link().SerialReplyReady = false;
        SerialRxBuffer.clear();
        SerialReply.clear();
        // The framer's check, then the parser, as the receive event runs them.
        std::uint8_t c = 0;
        const qsizetype star = sentence.lastIndexOf('*');
        for (qsizetype i = 0; i < star; ++i) c ^= std::uint8_t(sentence[i]);
        bool ok = false;
        parsed = star > 0 && sentence.mid(star + 1, 2).toUInt(&ok, 16) == c && ok;
        if (parsed) Parse_NMEA_Line(sentence);
        const QList<QByteArray> fields = sentence.split(',');
        gsvDone = sentence.startsWith("GPGSV") && fields.size() > 2 && fields[1] == fields[2];
        continue;
      }
      if (!line.startsWith('{') || !parsed) continue;
      const QJsonObject o = QJsonDocument::fromJson(line).object();
      const QString where = name + QStringLiteral(": ") + QString::fromLatin1(sentence);
      const QByteArray type = sentence.left(5);
      const bool positional = type == "GPGGA" || type == "GPRMC" || type == "GPGLL";
      if (o[QStringLiteral("class")] == QStringLiteral("TPV") && positional) {
        const int mode = o[QStringLiteral("mode")].toInt();
        // A line that carries its position is a fix here, also where the receiver marks it
        // void and the report gives no position: the fix is the line's own.
        const QList<QByteArray> fs = sentence.split(',');
        const int at = type == "GPGLL" ? 1 : type == "GPGGA" ? 2 : 3;  // the latitude field
        const bool carried = fs.size() > at + 3 && !fs[at].isEmpty() && !fs[at + 2].isEmpty();
        if (mode < 2 || !o.contains(QStringLiteral("lat"))) {
          if (carried) {
            EXPECT_NEAR(LiveFixLat, Degrees(fs[at], fs[at + 1], 'S'), 1e-9) << where.toStdString();
            EXPECT_NEAR(LiveFixLon, Degrees(fs[at + 2], fs[at + 3], 'W'), 1e-9) << where.toStdString();
          } else {
            EXPECT_EQ(LiveFixLat, lat) << where.toStdString();
            EXPECT_EQ(LiveFixLon, lon) << where.toStdString();
            EXPECT_EQ(LiveFixTime, time) << where.toStdString();
          }
          continue;
        }
        EXPECT_NEAR(LiveFixLat, o[QStringLiteral("lat")].toDouble(), 1e-7) << where.toStdString();
        EXPECT_NEAR(LiveFixLon, o[QStringLiteral("lon")].toDouble(), 1e-7) << where.toStdString();
        if (o.contains(QStringLiteral("time"))) {
          const QDateTime t = QDateTime::fromString(o[QStringLiteral("time")].toString(), Qt::ISODateWithMs);
          const std::int32_t want = std::int32_t(t.toSecsSinceEpoch() - 631065600);
          if (type == "GPRMC")
            EXPECT_EQ(LiveFixTime, want) << where.toStdString();
          else
            EXPECT_EQ(LiveFixTime % 86400, want % 86400) << where.toStdString();
        }
        if (type == "GPGGA" && o.contains(QStringLiteral("altMSL"))) {
          EXPECT_NEAR(LiveAltitude, o[QStringLiteral("altMSL")].toDouble(), 1e-3) << where.toStdString();
        }
        if (type == "GPRMC" && o.contains(QStringLiteral("speed"))) {
          EXPECT_NEAR(LiveSpeed, o[QStringLiteral("speed")].toDouble(), 1e-3) << where.toStdString();
        }
        ++checked;
      } else if (o[QStringLiteral("class")] == QStringLiteral("SKY")) {
        if ((type == "GPGGA" || type == "GPGSA") && o.contains(QStringLiteral("hdop"))) {
          EXPECT_NEAR(LiveAccuracy, o[QStringLiteral("hdop")].toDouble(), 1e-3) << where.toStdString();
        }
        if (gsvDone && o.contains(QStringLiteral("satellites"))) {
          std::array<SatelliteSlot, 33> want{};
          for (const QJsonValue& v : o[QStringLiteral("satellites")].toArray()) {
            const QJsonObject s = v.toObject();
            const int prn = s[QStringLiteral("PRN")].toInt();
            if (prn < 1 || prn > 32) continue;
            const double ss = s[QStringLiteral("ss")].toDouble();
            want[size_t(prn)] = {std::uint8_t(ss > 0 ? ss : 1), std::uint8_t(s[QStringLiteral("used")].toBool())};
          }
          for (size_t p = 1; p <= 32; ++p) {
            EXPECT_EQ(SatelliteTable[p].signal, want[p].signal) << where.toStdString() << " PRN " << p;
            EXPECT_EQ(SatelliteTable[p].used, want[p].used) << where.toStdString() << " PRN " << p;
          }
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
