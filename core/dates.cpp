/*
 * Converts between calendar dates, their written forms and GpsSeconds, with 0 as the answer for a
 * text or date that cannot be used. The text readers split their input into fields, take the Unix
 * seconds of midnight plus the time of day, and end in fromUnix, which tests the window and shifts
 * the epoch. Slash dates also depend on DayBeforeMonth and YearFirst, so these must hold the
 * user's order before Read_Date_Text runs. The formatters and the clock functions do not test the
 * window.
 */
#include "core/dates.h"

#include "core/variables.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

bool DayBeforeMonth = false;
bool YearFirst = false;

// Compares where the first d, M and y stand in the short date pattern. "M/d/yy" has M at 0, d at 2
// and y at 5, so both flags become false; "yyyy-MM-dd" sets only yearFirst.
void Probe_Date_Order(const QLocale& locale, bool& dayBeforeMonth, bool& yearFirst) {
  const QString f = locale.dateFormat(QLocale::ShortFormat);
  const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M'), y = f.indexOf(u'y');
  dayBeforeMonth = d >= 0 && m >= 0 && d < m;
  yearFirst = y >= 0 && (d < 0 || y < d) && (m < 0 || y < m);
}

// Counts whole months from December 1989. November 2039 gives 600 - 1 = 599 and passes, December
// 2039 gives 600 and fails; the earliest month accepted is January 1940 at -599. Fifty years of
// seconds fit in 32 bits, so the casts after this test cannot overflow.
bool In_Gps_Window(int year, int month) { return std::abs(12 * (year - 1989) + (month - 12)) < 600; }

QDateTime Seconds_To_DateTime(GpsSeconds value) {
  return QDateTime::fromSecsSinceEpoch(GpsEpochUnix + value, QTimeZone::utc());
}

namespace {

// The time fields are tested here because QDateTime turns an invalid time on a valid date into
// midnight, which would hide the error. A leap second written as :60 is refused.
std::optional<std::int64_t> unixSeconds(int year, int month, int day, int hour, int minute, int second) {
  const QDate date(year, month, day);
  if (!date.isValid() || date.year() != year) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return QDateTime(date, QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch();
}

// The window is tested on the final UTC date, after any offset or time of day has been added. The
// epoch instant itself also gives 0 and so reads as no time.
GpsSeconds fromUnix(std::int64_t unix) {
  const QDate d = QDateTime::fromSecsSinceEpoch(unix, QTimeZone::utc()).date();
  if (!In_Gps_Window(d.year(), d.month())) return 0;
  return GpsSeconds(unix - GpsEpochUnix);
}

// Strict unsigned decimal of 1..maxLen digits.
std::optional<int> number(QStringView s, int maxLen) {
  // The length limit also keeps v from overflowing; callers here allow at most four digits. Signs
  // and inner blanks fail the digit test.
  if (s.isEmpty() || s.size() > maxLen) return std::nullopt;
  int v = 0;
  for (QChar c : s) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c.unicode() - '0');
  }
  return v;
}

// "29" becomes 2029 and "30" becomes 1930. Three or four digits are taken as they stand, so "0029"
// is the year 29.
std::optional<int> yearNumber(QStringView s) {
  const auto y = number(s.trimmed(), 4);
  if (!y) return std::nullopt;
  // Two-digit years as the Windows default window reads them.
  if (s.trimmed().size() <= 2) return *y < 30 ? 2000 + *y : 1900 + *y;
  return y;
}

// hh:mm[:ss] at the start of s (one or two digits each); the seconds of the day and the
// number of characters used.
std::optional<std::pair<int, qsizetype>> timeOfDay(QStringView s) {
  qsizetype i = 0;
  // Each call reads on from the shared position i and moves it past at most two digits. In
  // "123:00" it stops after "12", and the missing colon then rejects the text.
  auto field = [&]() -> std::optional<int> {
    const qsizetype at = i;
    while (i < s.size() && i - at < 2 && s[i] >= u'0' && s[i] <= u'9') ++i;
    if (i == at) return std::nullopt;
    return number(s.mid(at, i - at), 2);
  };
  const auto h = field();
  if (!h || i >= s.size() || s[i] != u':') return std::nullopt;
  ++i;
  const auto m = field();
  if (!m) return std::nullopt;
  int sec = 0;
  if (i < s.size() && s[i] == u':') {
    ++i;
    const auto ss = field();
    if (!ss) return std::nullopt;
    sec = *ss;
  }
  if (*h > 23 || *m > 59 || sec > 59) return std::nullopt;
  // "7:05:09Z" gives 25200 + 300 + 9 = 25509 and 7 characters used. What follows is left to the
  // caller: fromFields refuses any remainder, Parse_ISO_Time reads it as a fraction or zone.
  return std::make_pair(*h * 3600 + *m * 60 + sec, i);
}

// "Z", "z", "+hh", "+hhmm", "+hh:mm" (or "-"); the whole text must be the designator.
std::optional<int> zoneOffsetSeconds(QStringView s) {
  if (s == u"Z" || s == u"z") return 0;
  if (s.size() < 3 || (s[0] != u'+' && s[0] != u'-')) return std::nullopt;
  const int sign = s[0] == u'-' ? -1 : 1;
  const auto hh = number(s.mid(1, 2), 2);
  if (!hh || s.mid(1, 2).size() != 2) return std::nullopt;
  QStringView rest = s.mid(3);
  if (rest.startsWith(u':')) rest = rest.mid(1);
  int mm = 0;
  if (!rest.isEmpty()) {
    const auto m = number(rest, 2);
    if (!m || rest.size() != 2) return std::nullopt;
    mm = *m;
  } else if (s.size() > 3) {
    return std::nullopt;  // a lone ":" after the hours
  }
  if (*hh > 23 || mm > 59) return std::nullopt;
  // "+05:30" gives 19800 and "-0330" gives -12600; the sign covers the minutes as well as the
  // hours.
  return sign * (*hh * 3600 + mm * 60);
}

// A number is returned without a range test, so 13 comes back as 13 and fromFields must refuse it.
// Names are compared without regard to case, in the user's language and in English, long and
// short; 0 means no match.
int monthFromText(QStringView s) {
  if (const auto n = number(s.trimmed(), 2)) return *n;
  const QString t = s.trimmed().toString();
  if (t.isEmpty()) return 0;
  const QLocale loc;  // the user's locale unless the program set another
  for (int m = 1; m <= 12; ++m) {
    for (const QLocale& l : {loc, QLocale::c()}) {
      for (auto fmt : {QLocale::LongFormat, QLocale::ShortFormat}) {
        QString name = l.monthName(m, fmt);
        // Dots are dropped from the locale's name here and from the typed text below, so "dez" and
        // "dez." match whichever form the locale uses.
        if (name.endsWith(u'.')) name.chop(1);
        if (!name.isEmpty() && name.compare(t, Qt::CaseInsensitive) == 0) return m;
        if (!name.isEmpty() && t.endsWith(u'.') && name.compare(t.chopped(1), Qt::CaseInsensitive) == 0) return m;
      }
    }
  }
  return 0;
}

// Shared end of Join_Date_Time and Read_Date_Text. Blanks around the fields are ignored and an
// empty time means midnight, but a time that is present must be valid to its last character or the
// whole date is refused.
GpsSeconds fromFields(QStringView day, QStringView month, QStringView year, QStringView time) {
  const auto d = number(day.trimmed(), 2);
  const int m = monthFromText(month);
  const auto y = yearNumber(year);
  if (!d || !y || m < 1 || m > 12) return 0;
  int tod = 0;
  const QStringView t = time.trimmed();
  if (!t.isEmpty()) {
    const auto parsed = timeOfDay(t);
    if (!parsed || parsed->second != t.size()) return 0;
    tod = parsed->first;
  }
  const auto u = unixSeconds(*y, m, *d, 0, 0, 0);
  if (!u) return 0;
  return fromUnix(*u + tod);
}

}  // namespace

GpsSeconds Calendar_To_Seconds(int year, int month, int day, int hour, int minute, int second) {
  // Tested before the conversion, so that the difference below fits the 32-bit result.
  if (!In_Gps_Window(year, month)) return 0;
  const auto u = unixSeconds(year, month, day, hour, minute, second);
  return u ? GpsSeconds(*u - GpsEpochUnix) : 0;
}

GpsSeconds Parse_ISO_Time(const QString& input) {
  QStringView s(input);
  while (!s.isEmpty() && s.front() == u' ') s = s.mid(1);
  while (!s.isEmpty() && s.back() == u' ') s.chop(1);
  bool utcMark = false;
  // The Z is taken off first and remembered, because a zone offset found later would contradict
  // it.
  if (!s.isEmpty() && (s.back() == u'Z' || s.back() == u'z')) {
    s.chop(1);
    utcMark = true;
  }
  const qsizetype dash1 = s.indexOf(u'-');
  if (dash1 < 0) return 0;
  const qsizetype dash2 = s.indexOf(u'-', dash1 + 1);
  if (dash2 < 0) return 0;
  // The search starts two places after the second dash, which leaves at least one character for
  // the day. A date without a capital T and a time gives 0.
  const qsizetype tPos = s.indexOf(u'T', dash2 + 2);
  if (tPos < 0) return 0;
  const auto year = number(s.left(dash1), 4);
  const auto month = number(s.mid(dash1 + 1, dash2 - dash1 - 1), 2);
  const auto day = number(s.mid(dash2 + 1, tPos - dash2 - 1), 2);
  // The year needs exactly four digits, so "24-05-01T10:00" is refused and not read as a two-digit
  // year.
  if (!year || !month || !day || s.left(dash1).size() != 4) return 0;

  const QStringView rest = s.mid(tPos + 1);
  const auto tod = timeOfDay(rest);
  if (!tod) return 0;
  QStringView tail = rest.mid(tod->second);
  if (tail.startsWith(u'.')) {
    qsizetype k = 1;
    while (k < tail.size() && tail[k].isDigit()) ++k;
    if (k == 1) return 0;
    tail = tail.mid(k);  // the fraction is cut, not rounded
  }
  int offset = 0;
  if (!tail.isEmpty()) {
    if (utcMark) return 0;  // "+02:00Z"
    const auto z = zoneOffsetSeconds(tail);
    if (!z) return 0;
    offset = *z;
  }
  // The date is converted at midnight so that time and offset can carry it over a day edge.
  // "2024-05-01T01:30+02:00" is midnight + 5400 - 7200, which is 2024-04-30 23:30 UTC.
  const auto u = unixSeconds(*year, *month, *day, 0, 0, 0);
  if (!u) return 0;
  // Local time minus its offset is UTC.
  return fromUnix(*u + tod->first - offset);
}

// A value of 0 is written as 1989-12-31T00:00:00Z, so a caller that wants nothing for "no time"
// must test for 0 first.
QString Format_ISO_Time(GpsSeconds value) {
  return Seconds_To_DateTime(value).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
}

GpsSeconds Join_Date_Time(const QString& day, const QString& month, const QString& year, const QString& time) {
  return fromFields(day, month, year, time);
}

GpsSeconds Read_Date_Text(const QString& text) {
  const QString t = text.trimmed();
  // Only the first blank divides date from time; further blanks are trimmed later with the time.
  const qsizetype space = t.indexOf(u' ');
  const QString date = space < 0 ? t : t.left(space);
  const QString time = space < 0 ? QString() : t.mid(space + 1);
  const QStringList f = date.split(u'/');
  // Three fields are required before the reordering, which indexes f[0] to f[2] without a test.
  // Only the slash separates, so "31.12.1999" gives 0.
  if (f.size() != 3) return 0;
  QString d, m, y;
  Date_Fields_In_Locale_Order(f, d, m, y);
  return fromFields(d, m, y, time);
}

void Date_Fields_In_Locale_Order(const QStringList& f, QString& d, QString& m, QString& y) {
  // With the year first, DayBeforeMonth orders the two remaining fields: 2024/05/01 is 1 May when
  // it is false and 5 January when it is true.
  if (YearFirst) {
    y = f[0];
    d = DayBeforeMonth ? f[1] : f[2];
    m = DayBeforeMonth ? f[2] : f[1];
  } else {
    d = DayBeforeMonth ? f[0] : f[1];
    m = DayBeforeMonth ? f[1] : f[0];
    y = f[2];
  }
}

QString Format_Month_Date(const QDateTime& when) {
  if (!when.isValid()) return QString();
  static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const QDate d = when.date();
  // The double remainder keeps the year part in 0..99 for years before zero too. 7 March 2005
  // gives "07-MAR-05".
  return QString::asprintf("%02d-%s-%02d", d.day(), names[d.month() - 1], ((d.year() % 100) + 100) % 100);
}

// Works by fixed places: the day at 0, the month at 3, the year at the end. A text under 9
// characters stays unchanged; exactly 9 means a two-digit year, anything longer a four-digit one.
// An unknown month is kept in lower case.
void Parse_Month_Date(QString& text) {
  if (text.size() < 9) return;
  static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  QString month = text.mid(3, 3).toLower();
  for (int m = 0; m < 12; ++m) {
    if (month == QLatin1String(names[m])) {
      month = QLocale().toString(QDate(2000, m + 1, 1), QStringLiteral("MMM"));
      if (month.endsWith(u'.')) month.chop(1);  // CLDR abbreviations carry a dot ("dez.")
      break;
    }
  }
  text = text.left(2) + u'/' + month + u'/' + (text.size() == 9 ? text.right(2) : text.right(4));
}

// Any zone carried by `local` is ignored and its milliseconds are dropped. 12:00 with an offset of
// 180 becomes 15:00 UTC.
GpsSeconds Local_Clock_To_Seconds(const QDateTime& local, int utcOffsetMinutes) {
  // The wall-clock fields are taken as they read; the one fixed offset makes them UTC.
  const QDateTime wall(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()), QTimeZone::utc());
  return GpsSeconds(wall.toSecsSinceEpoch() + std::int64_t(utcOffsetMinutes) * 60 - GpsEpochUnix);
}

GpsSeconds Get_Now_Seconds() {
  // Stored times are UTC: the system clock already knows it, whatever zone the user works in.
  const std::int64_t now = QDateTime::currentSecsSinceEpoch() - GpsEpochUnix;
  // Clamped so that a clock set far off gives an end value and does not wrap to the other sign.
  return GpsSeconds(std::clamp<std::int64_t>(now, INT32_MIN, INT32_MAX));
}

std::int16_t System_Utc_Offset_Minutes() {
  // UTC = local time + offset, so a zone behind UTC has a positive offset.
  const int minutes = -QDateTime::currentDateTime().offsetFromUtc() / 60;
  return std::int16_t(std::clamp(minutes, -32768, 32767));
}

QString General_Date_Text(const QDateTime& when) {
  // The patterns of the user's locale, worked out once for the many dates of an export.
  struct Patterns {
    QLocale locale;
    QString date, time;
  };
  // Built on the first call and kept, so a later change of the system locale has no effect until
  // the program restarts.
  static const Patterns patterns = [] {
    Patterns p{QLocale::system(), QString(), QString()};
    p.date = p.locale.dateFormat(QLocale::ShortFormat);
    // The long time without its time-zone part: the date-times shown are wall-clock times.
    bool quoted = false;
    for (const QChar c : p.locale.timeFormat(QLocale::LongFormat)) {
      // Quoted text in a pattern is literal, so a t inside quotes belongs to a word and must stay.
      // "HH:mm:ss t" becomes "HH:mm:ss" once the blank left over is trimmed.
      if (c == u'\'') quoted = !quoted;
      if (!quoted && c == u't') continue;
      p.time += c;
    }
    p.time = p.time.trimmed();
    return p;
  }();
  const QString date = patterns.locale.toString(when.date(), patterns.date);
  if (when.time() == QTime(0, 0)) return date;
  return date + QLatin1Char(' ') + patterns.locale.toString(when.time(), patterns.time);
}
