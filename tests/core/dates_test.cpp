/*
 * Checks the conversions between date text and GpsSeconds, which count from 1989-12-31T00:00:00Z.
 * The ISO functions are held against a fixed table and against the system's date program, so that
 * a mistake made alike in formatting and parsing still shows up. The tests for dates written by
 * people drive the global flags DayBeforeMonth and YearFirst and the default QLocale. These last
 * for the whole process, so each test that changes them puts them back at its end.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>

namespace {

// Blocks with no time limit until the program ends. If it cannot start, the text is empty and the
// comparisons fail. The -d option the callers pass needs GNU date.
QString gnuDate(const QStringList& args) {
  QProcess p;
  p.start("date", args);
  p.waitForFinished(-1);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Zero means the text was refused. It is also the epoch's own value, so no row uses that moment.
// The accepted range runs from the start of 1940 to the last second of November 2039, with a row
// on either side of each limit.
TEST(Dates, IsoTable) {
  struct Case { const char* text; GpsSeconds want; } cases[] = {
      {"2009-05-06T12:34:56Z", 610547696},
      {"2009-05-06T12:34:56", 610547696},
      {" 2009-05-06T12:34:56z ", 610547696},
      {"2009-05-06T12:34:56.999Z", 610547696},
      {"2009-05-06T12:34", 610547640},
      // Zone offsets are honoured: local time minus the offset is UTC.
      {"2009-05-06T12:34:56.5+02:00", 610547696 - 7200},
      {"2009-05-06T12:34:56+02:00", 610547696 - 7200},
      {"2009-05-06T12:34:56-0330", 610547696 + 12600},
      {"2009-05-06T12:34:56+02", 610547696 - 7200},
      {"2009-05-06T00:30:00+01:00", 610547696 - 12 * 3600 - 34 * 60 - 56 - 1800},
      {"2009-05-06 12:34:56", 0},
      {"2009-05-06t12:34:56", 0},
      {"2009-05-06", 0},
      {"20090506T101112Z", 0},
      {"2009-05-06T12:34:56+02:00Z", 0},
      {"2009-05-06T12:34:56+2", 0},
      {"2009-05-06T24:00:00Z", 0},
      {"2009-05-06T12:60:00Z", 0},
      {"2009-13-06T12:00:00Z", 0},
      {"2009-02-29T00:00:00Z", 0},
      {"2008-02-29T00:00:00Z", 573177600},
      {"1940-01-01T00:00:00Z", -1577836800},
      {"1939-12-31T23:59:59Z", 0},
      {"2039-11-30T23:59:59Z", 1575244799},
      {"2039-12-01T00:00:00Z", 0},
      {"", 0},
      {"abc-def-gT", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse_ISO_Time(c.text), c.want) << c.text;
}

TEST(Dates, FormatAndParseAgreeWithGnuDate) {
  EXPECT_EQ(Format_ISO_Time(0), "1989-12-31T00:00:00Z");
  EXPECT_EQ(Format_ISO_Time(86399), "1989-12-31T23:59:59Z");
  // Negative values must round down to the earlier day, not towards zero.
  EXPECT_EQ(Format_ISO_Time(-1), "1989-12-30T23:59:59Z");
  std::vector<GpsSeconds> values{-1577836800, 1575244799, 1, 610547696};
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  QRandomGenerator rng(42);
  for (int i = 0; i < 12; ++i) values.push_back(GpsSeconds(rng.bounded(-1577836800LL, 1575244799LL)));
  for (GpsSeconds v : values) {
    const QString text = Format_ISO_Time(v);
    EXPECT_EQ(text, gnuDate({"-u", "-d", "@" + QString::number(GpsEpochUnix + v), "+%FT%TZ"})) << v;
    EXPECT_EQ(Parse_ISO_Time(text), v);
    EXPECT_EQ(gnuDate({"-u", "-d", text, "+%s"}).toLongLong() - GpsEpochUnix, v);
  }
  // An offset text, read the same way by GNU date.
  const QString withZone = "2011-07-01T23:15:00-05:00";
  EXPECT_EQ(Parse_ISO_Time(withZone), gnuDate({"-u", "-d", withZone, "+%s"}).toLongLong() - GpsEpochUnix);
}

TEST(Dates, JoinDateTimeInEveryOrder) {
  for (bool dbm : {false, true})
    for (bool yf : {false, true}) {
      DayBeforeMonth = dbm;
      YearFirst = yf;
      EXPECT_EQ(Join_Date_Time("31", "12", "1989", "00:00:01"), 1);
      EXPECT_EQ(Join_Date_Time("31", "13", "1989", "00:00:01"), 0);
      EXPECT_EQ(Join_Date_Time("29", "2", "2009", "10:00"), 0);
      EXPECT_EQ(Join_Date_Time("6", "May", "2009", "12:34:56"), 610547696);
      EXPECT_EQ(Join_Date_Time("6", "5", "09", "12:34:56"), 610547696);
    }
  DayBeforeMonth = true;
  YearFirst = false;
  EXPECT_EQ(Read_Date_Text("06/05/2009 12:34:56"), 610547696);
  DayBeforeMonth = false;
  EXPECT_EQ(Read_Date_Text("05/06/2009 12:34:56"), 610547696);
  YearFirst = true;
  EXPECT_EQ(Read_Date_Text("2009/05/06 12:34:56"), 610547696);
  // The flags are left false because the month test below sets only DayBeforeMonth.
  DayBeforeMonth = YearFirst = false;
}

TEST(Dates, DateOrderProbe) {
  struct Case { const char* locale; bool dbm, yf; } cases[] = {
      {"de_DE", true, false}, {"pt_BR", true, false}, {"en_US", false, false}, {"ja_JP", false, true}, {"hu_HU", false, true}};
  for (const auto& c : cases) {
    // Both start as the opposite of the expected answer, so a probe that leaves one unwritten
    // fails.
    bool dbm = !c.dbm, yf = !c.yf;
    Probe_Date_Order(QLocale(c.locale), dbm, yf);
    EXPECT_EQ(dbm, c.dbm) << c.locale;
    EXPECT_EQ(yf, c.yf) << c.locale;
  }
}

TEST(Dates, MonthDatesAndClock) {
  EXPECT_EQ(Format_Month_Date(QDateTime(QDate(1999, 12, 5), QTime(0, 0))), "05-DEC-99");
  EXPECT_EQ(Format_Month_Date(QDateTime()), "");
  QString t = "5-DEC-99";
  Parse_Month_Date(t);
  // A day of one digit leaves the text as it was, while 05-xyz-99 gets its slashes even though the
  // month is unknown.
  EXPECT_EQ(t, "5-DEC-99");
  t = "05-xyz-99";
  Parse_Month_Date(t);
  EXPECT_EQ(t, "05/xyz/99");
  QLocale::setDefault(QLocale("pt_BR"));
  t = "05-DEC-99";
  Parse_Month_Date(t);
  EXPECT_EQ(t, "05/dez/99");
  DayBeforeMonth = true;
  EXPECT_EQ(Read_Date_Text(t + " 12:00"), Calendar_To_Seconds(1999, 12, 5, 12, 0, 0));
  EXPECT_EQ(Join_Date_Time("6", "maio", "2009", "12:34:56"), 610547696);
  DayBeforeMonth = false;
  QLocale::setDefault(QLocale("en_US"));
  t = "05-Dec-1999";
  Parse_Month_Date(t);
  EXPECT_EQ(t, "05/Dec/1999");
  QLocale::setDefault(QLocale::system());
  // Midnight on 1 January 1990 is 86400 seconds after the epoch, and 180 minutes add 10800, which
  // makes 97200.
  EXPECT_EQ(Local_Clock_To_Seconds(QDateTime(QDate(1990, 1, 1), QTime(0, 0)), 180), 97200);
}

}  // namespace
