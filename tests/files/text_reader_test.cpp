// The text reader front: which reader a file goes to, and the older program text forms.

#include "files/text_reader.h"

#include "text_fixture.h"

#include <cmath>

namespace {

class TextReader : public TextFileTest {
 protected:
  bool read(const QByteArray& file, std::int32_t& last) {
    writeFile(file_, file);
    return Read_Text_File(file_, last);
  }
  bool read(const QByteArray& file) {
    std::int32_t last = TrackCount;
    return read(file, last);
  }
};

TEST_F(TextReader, WhatAFileIs) {
  // Version 212: the versioned layout, with its altitude in field 9.
  ASSERT_TRUE(read(crlf({"", "  version,212", "", "WGS 84,217,0,0,0,0,0", "USER GRID,0,0,0,0,0",
                         "w,d,A,1,2,c,00/00/00,00:00:00,55,0,18,0,13"})));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointAltitude[1], 55);
  // Waypoint+: the datum line's second field is longer than four characters.
  ASSERT_TRUE(read(crlf({"Datum,WGS84,WGS84,0,0,0,0,0", "WP,D,B,1,2,00/00/00,00:00:00,c"})));
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointComment[2], "c");
  // No version line: a datum name, a comma and its number.
  ASSERT_TRUE(read(crlf({"WGS 84,217", "w,d,C,1,2,c,1,9"})));
  ASSERT_EQ(WaypointCount, 3);
  EXPECT_EQ(WaypointIcon[3], 9);
  EXPECT_EQ(WaypointStyleIndex[3], 2);
  EXPECT_STORE_OK();

  // Nothing, or nothing after the first line: message 10.
  for (const QByteArray& f : {QByteArray(), QByteArray("\r\n  \r\n"), crlf({"Version,211", "", " "}),
                              crlf({"Version,212"})}) {
    messages();
    EXPECT_FALSE(read(f));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Invalid File!"));
  }
  EXPECT_EQ(WaypointCount, 3);

  // A file that cannot be opened is reported with its reason.
  std::int32_t last = 0;
  EXPECT_FALSE(Read_Text_File(path("missing.txt"), last));
  EXPECT_EQ(messages().size(), 1);
}

TEST_F(TextReader, Versions210And211Layouts) {
  const QByteArray body = crlf({"WGS 84,217", "w,d,W,1,2,comment,03/15/2005,14:30:00,12.5,2,30",
                                "t,d,1,1,03/15/2005,14:30:00,7,1", "t,d,1,2,03/15/2005,14:30:10,8,0",
                                "rn,1,R", "r,d,P,5,5,note,9,1,30", "r,d,Q,5,6,,9,1,30"});
  ASSERT_TRUE(read("Version,211\r\n" + body));
  EXPECT_STORE_OK();
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointComment[1], "comment");
  EXPECT_EQ(WaypointTime[1], 479831400);
  EXPECT_EQ(WaypointAltitude[1], 12.5);
  EXPECT_EQ(WaypointStyleIndex[1], 3);
  EXPECT_EQ(WaypointIcon[1], 30);
  ASSERT_EQ(PointCount, 4);
  EXPECT_EQ(PointAltitude[1], 7);
  EXPECT_EQ(PointTime[2], 479831410);
  EXPECT_EQ(PointAltitude[3], 9);  // a route point keeps its altitude in 211
  EXPECT_EQ(RouteStops[1].Display, 1);
  EXPECT_EQ(RouteStops[1].Symbol, 30);
  EXPECT_EQ(RouteStops[1].Comment, "note");

  Reset_Store();
  ASSERT_TRUE(read("Version,210\r\n" + body));
  EXPECT_STORE_OK();
  // The same fields, read by the older layout: no time, no altitude; the style is the
  // date field's number + 1, at most 3, the symbol the time field's number.
  EXPECT_EQ(WaypointTime[1], 0);
  EXPECT_EQ(WaypointAltitude[1], 0);
  EXPECT_EQ(WaypointStyleIndex[1], 3);
  EXPECT_EQ(WaypointIcon[1], 14);
  // The marks are the altitudes here: two tracks of one point, both dropped.
  ASSERT_EQ(PointCount, 2);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(PointAltitude[1], 0);
  EXPECT_EQ(RouteStops[1].Display, 9);
  EXPECT_EQ(RouteStops[1].Symbol, 1);
}

TEST_F(TextReader, TracksOfOlderFiles) {
  // Version 0: every new track gets a default header, a mark of 2 makes one track, and a
  // track of one point goes with its header.
  Add_Track(2, 1);
  std::int32_t last = 1;
  ASSERT_TRUE(read(crlf({"WGS 84,217", "t,d,1,1,,,2", "t,d,1,2,,,0", "t,d,2,1,,,1", "t,d,3,1,,,1", "t,d,3,2,,,0",
                         "t,d,4,1,,,1"}),
                   last));
  EXPECT_STORE_OK();
  EXPECT_EQ(last, 3);
  EXPECT_EQ(TrackCount, 3);
  ASSERT_EQ(PointCount, 6);
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_EQ(PointOwner[5], 3);
  EXPECT_EQ(PointLat[5], 3);

  // Version 100: the track name lines name the tracks they were written for.
  Reset_Store();
  last = 0;
  ASSERT_TRUE(read(crlf({"Version,100", "WGS 84,217", "n,first,1,1", "n,single,2,2", "n,third,3,3",
                         "t,d,1,1,,,1", "t,d,1,2,,,0", "t,d,2,1,,,1", "t,d,3,1,,,1", "t,d,3,2,,,0", "rn,1,R",
                         "r,d,A,5,5,,0,1", "r,d,B,5,6,,0,1", "rn,2,S", "r,d,C,5,7,,0,1"}),
                   last));
  EXPECT_STORE_OK();
  ASSERT_EQ(TrackCount, 2);
  EXPECT_EQ(TrackName[1], "first");
  EXPECT_EQ(TrackName[2], "third");
  EXPECT_EQ(TrackColour[2], 3);
  ASSERT_EQ(PointCount, 6);  // the route of one point at the end is dropped
  EXPECT_EQ(RouteStops[2].Name, "B");
}

TEST_F(TextReader, StyleIndexesAndSymbols) {
  ASSERT_TRUE(read(crlf({"WGS 84,217", "w,d,A,1,2,,7,0", "w,d,B,1,2,,-5,300", "w,d,C,1,2,,1,-3", "w,d,D,1,2,,0,273"})));
  const std::int16_t styles[] = {3, 1, 2, 1}, icons[] = {48, 48, 48, 273};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(WaypointStyleIndex[size_t(i)], styles[i - 1]) << i;
    EXPECT_EQ(WaypointIcon[size_t(i)], icons[i - 1]) << i;
  }
}

TEST_F(TextReader, PositionsOfOlderFiles) {
  ASSERT_TRUE(read(crlf({"Version,211", "WGS 84,217", "w,UTM,A,23K,334071.933,7400190.2,moved,,,0,0,5",
                         "w,dm,B,-23 30.00000',-46 37.50000',,,,0,0,5",
                         "w,DMS,C,-23 30' 00.00000'',-46 37' 30.00000'',,,,0,0,5", "w,x,D,1,2"})));
  ASSERT_EQ(WaypointCount, 4);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-7);
  EXPECT_NEAR(WaypointLon[1], -46.625, 1e-7);
  EXPECT_EQ(WaypointComment[1], "moved");
  EXPECT_EQ(WaypointIcon[1], 5);
  EXPECT_NEAR(WaypointLat[2], -23.5, 1e-12);
  EXPECT_NEAR(WaypointLon[3], -46.625, 1e-12);
  EXPECT_EQ(WaypointLat[4], -9999);

  // A datum of the file is shifted into the current one; from the user datum on the datum
  // comes from the line.
  Reset_Store();
  ASSERT_TRUE(read(crlf({"Corrego Alegre,47", "w,d,A,-23.5,-46.625"})));
  ASSERT_TRUE(read(crlf({"Mine,304, 6378388, 297,-206, 172,-6", "w,d,B,-23.5,-46.625"})));
  double lat = -23.5, lon = -46.625;
  qlrlib::ConvDatum(&lat, &lon, 47, 217);
  EXPECT_NEAR(WaypointLat[1], lat, 1e-9);
  EXPECT_NEAR(WaypointLon[2], lon, 1e-9);
}

// Every whole-second value of a degree, packed in a Waypoint+ file (51.3000 is 51 30' 00'')
// and written out in a program text file, reads back exactly, north and south, east and west.
// (A Waypoint+ file goes through the temporary datum even in WGS 84: its shift by nothing
// may move the last bit.)
TEST_F(TextReader, EveryWholeSecondOfADegreeReadsBackExactly) {
  for (const int degrees : {0, 51}) {
    QByteArray packed = "Datum,WGS84,WGS84,0,0,0,0,0\r\n", text = "Version,211\r\nWGS 84,217\r\n";
    for (int m = 0; m < 60; ++m)
      for (int s = 0; s < 60; ++s) {
        // %1 the latitude's degrees, %2 minutes, %3 seconds, %4 the longitude's degrees.
        const auto line = [&](const char* pattern) {
          return QString::fromLatin1(pattern)
              .arg(degrees)
              .arg(m, 2, 10, QLatin1Char('0'))
              .arg(s, 2, 10, QLatin1Char('0'))
              .arg(degrees + 100)
              .toLatin1();
        };
        packed += line("WP,DMS,P,%1.%2%3,-%4.%2%3,,,\r\n");
        text += line("w,dms,T,-%1 %2' %3.00000'',%4 %2' %3.00000'',,,,0,0,5\r\n");
      }
    for (const bool waypointPlus : {true, false}) {
      Reset_Store();
      ASSERT_TRUE(read(waypointPlus ? packed : text));
      ASSERT_EQ(WaypointCount, 3600);
      int wrong = 0;
      for (int m = 0; m < 60; ++m)
        for (int s = 0; s < 60; ++s) {
          const size_t k = size_t(m * 60 + s + 1);
          const double lat = degrees + m / 60.0 + s / 3600.0, lon = degrees + 100 + m / 60.0 + s / 3600.0;
          const double sign = waypointPlus ? 1 : -1;
          const double slack = waypointPlus ? 1e-12 : 0;
          if (!(std::fabs(WaypointLat[k] - sign * lat) <= slack && std::fabs(WaypointLon[k] + sign * lon) <= slack)) {
            if (++wrong <= 3)
              ADD_FAILURE() << (waypointPlus ? "Waypoint+ " : "program text ") << degrees << " " << m << "' " << s
                            << "'': " << WaypointLat[k] << ", " << WaypointLon[k];
          }
        }
      EXPECT_EQ(wrong, 0) << (waypointPlus ? "Waypoint+ " : "program text ") << degrees;
    }
  }
}

TEST_F(TextReader, DamagedLinesChangeNothingAndTheGridComesBack) {
  Add_Waypoint(QStringLiteral("kept"), 1, 1);
  CoordinateFormat = QStringLiteral("UTM");
  CurrentGrid = 5;
  qlrlib::LoadSystemVars(10, 5);
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"13 fields", crlf({"WGS 84,217", "w,d,A,1,2", "w,d,A,1,2,3,4,5,6,7,8,9,10"})},
      {"colour", crlf({"WGS 84,217", "w,d,A,1,2", "n,T,blue,1"})},
      {"style", crlf({"WGS 84,217", "w,d,A,1,2", "n,T,1,99999"})},
  };
  for (const auto& c : cases) {
    messages();
    EXPECT_FALSE(read(c.file)) << c.name;
    EXPECT_EQ(messages().size(), 1) << c.name;
    EXPECT_EQ(WaypointCount, 1) << c.name;
    EXPECT_EQ(CurrentGrid, 5) << c.name;
    EXPECT_EQ(qlrlib::GetSystemVars(10), 5) << c.name;
  }
  ASSERT_TRUE(read(crlf({"WGS 84,217", "w,utm,A,23K,334071.933,7400190.2"})));
  EXPECT_NEAR(WaypointLat[2], -23.5, 1e-7);  // read in UTM whatever the display
  EXPECT_EQ(CurrentGrid, 5);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 5);
  EXPECT_EQ(CoordinateFormat, "UTM");
}

}  // namespace
