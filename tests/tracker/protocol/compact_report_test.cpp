#include <QProcess>
#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "core/dates.h"
#include "core/variables.h"
#include "tests/tracker/fixture.h"
#include "tracker/protocol/compact_report.h"
#include "tracker/protocol/records.h"

namespace {

// Seconds from 1970 of a UTC date-time, by GNU date.
qint64 dateSeconds(const QString& when) {
  QProcess date;
  date.start("date", {"-u", "-d", when, "+%s"});
  if (!date.waitForFinished(-1) || date.exitCode() != 0) return -1;
  return date.readAllStandardOutput().trimmed().toLongLong();
}

class CompactReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dayBefore_ = DayBeforeMonth;
    yearFirst_ = YearFirst;
    format_ = CoordinateFormat;
    CoordinateFormat = "dd.ddddd";
    UtcOffsetMinutes = 0;
  }
  void TearDown() override {
    DayBeforeMonth = dayBefore_;
    YearFirst = yearFirst_;
    CoordinateFormat = format_;
  }
  bool dayBefore_ = false, yearFirst_ = false;
  QString format_;
  double lat = 0, lon = 0;
  std::int32_t time = 0;
  std::int16_t newTrack = 0, stop = 0;
  bool decode(const QByteArray& r) { return Decode_Compact_Report(r, lat, lon, time, newTrack, stop); }
};

const QByteArray kExample = fromHex("22 C6 E6 02 22 46 C9 55 1E A5 0A FF 0C 00 8A 02");

TEST_F(CompactReportTest, EpochConstantsAgreeWithGnuDate) {
  const qint64 epoch = dateSeconds("1989-12-31 00:00:00");
  ASSERT_GT(epoch, 0);
  EXPECT_EQ(epoch, GpsEpochUnix);
  EXPECT_EQ(dateSeconds("2004-01-01 00:00:00") - epoch, kTrackerTimeOffset);
}

TEST_F(CompactReportTest, ExampleReportInEveryDateOrder) {
  const qint64 expected = dateSeconds("2009-12-31 10:20:30") - dateSeconds("1989-12-31 00:00:00");
  ASSERT_GT(expected, 0);
  const struct {
    bool dayBefore, yearFirst;
  } orders[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const auto& o : orders) {
    DayBeforeMonth = o.dayBefore;
    YearFirst = o.yearFirst;
    UtcOffsetMinutes = 180;
    ASSERT_TRUE(decode(kExample));
    EXPECT_NEAR(lat, -(23 + 27.1234 / 60), 1e-9);
    EXPECT_NEAR(lat, -23.452057, 1e-6);
    EXPECT_NEAR(lon, -146.618723, 1e-6);
    EXPECT_EQ(time, expected - 180 * 60) << o.dayBefore << o.yearFirst;
    EXPECT_EQ(newTrack, -1);
    EXPECT_EQ(stop, -1);
  }
  UtcOffsetMinutes = 0;
  ASSERT_TRUE(decode(kExample));
  EXPECT_EQ(time, expected);
  std::int32_t speed = 0, altitude = 0;
  ASSERT_TRUE(Compact_Report_Speed_Altitude(kExample, speed, altitude));
  EXPECT_EQ(speed, 12);
  EXPECT_EQ(altitude, 650);
  // The hemisphere bits set: both positive; the flags cleared.
  QByteArray north = kExample;
  north[3] = char(north[3] | 0x20);
  north[7] = char((north[7] | 0x20) & ~0x40);
  north[11] = char(north[11] & 0x7F);
  ASSERT_TRUE(decode(north));
  EXPECT_NEAR(lat, 23.452057, 1e-6);
  EXPECT_NEAR(lon, 146.618723, 1e-6);
  EXPECT_EQ(newTrack, 0);
  EXPECT_EQ(stop, 0);
}

TEST_F(CompactReportTest, ImpossibleValues) {
  // 23 degrees and 60 minutes north keeps the packed number.
  const std::uint32_t word = (1u << 29) | (23u << 21) | (60u << 14);
  QByteArray r = kExample;
  for (int i = 0; i < 4; ++i) r[i] = char((word >> (8 * i)) & 0xFF);
  ASSERT_TRUE(decode(r));
  EXPECT_NEAR(lat, 23.6, 1e-9);
  EXPECT_NEAR(lon, -146.618723, 1e-6);
  // Day 0, month 13, hour 24: no time, the position is still decoded.
  const std::uint32_t base = 0x7F0AA51Eu;  // the example's date-time without the new-track bit
  const std::uint32_t bad[] = {base & ~(0x1Fu << 26), (base & ~(0xFu << 22)) | (13u << 22),
                               (base & ~(0x1Fu << 12)) | (24u << 12), (base & ~(0x3Fu << 6)) | (60u << 6),
                               (base & ~(0x1Fu << 26) & ~(0xFu << 22)) | (31u << 26) | (2u << 22)};
  for (std::uint32_t w : bad) {
    for (int i = 0; i < 4; ++i) r[8 + i] = char((w >> (8 * i)) & 0xFF);
    ASSERT_TRUE(decode(r));
    EXPECT_EQ(time, 0) << std::hex << w;
    EXPECT_NEAR(lon, -146.618723, 1e-6);
  }
  // A report under 16 bytes is refused.
  lat = 5;
  EXPECT_FALSE(decode(kExample.left(15)));
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(time, 0);
}

TEST_F(CompactReportTest, ProtocolLogLine) {
  RecordingProtocolLog recorder;
  const std::vector<std::pair<QString, bool>>& log = recorder.lines;
  ProtocolLogOn = -1;
  DayBeforeMonth = true;
  YearFirst = false;
  ASSERT_TRUE(decode(kExample));
  ProtocolLogOn = 0;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].first, "Lat=-23.271234");
  EXPECT_TRUE(log[0].second);
  EXPECT_EQ(log[1].first, "  Lon=-146.371234  Vel=12  Alt=650  Date=31/12/2009 10:20:30  NewTrack=True");
  EXPECT_FALSE(log[1].second);
}

}  // namespace
