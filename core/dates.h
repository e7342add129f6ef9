#pragma once
// GpsSeconds: signed 32-bit seconds from 1989-12-31 00:00:00 UTC (no leap seconds), 0 = no
// time; only date-times fewer than 600 calendar months from December 1989 convert into it.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

using GpsSeconds = std::int32_t;

constexpr std::int64_t GpsEpochUnix = 631065600;  // 1989-12-31T00:00:00Z

// Order of the user's short date, probed once at start.
extern bool DayBeforeMonth;
extern bool YearFirst;
void Probe_Date_Order(const QLocale& locale, bool& dayBeforeMonth, bool& yearFirst);

bool In_Gps_Window(int year, int month);
// Seconds of a calendar date-time taken as UTC; 0 when invalid or outside the window.
GpsSeconds Calendar_To_Seconds(int year, int month, int day, int hour, int minute, int second);
QDateTime Seconds_To_DateTime(GpsSeconds value);  // UTC, no window

// ISO 8601 date-time (yyyy-mm-ddThh:mm[:ss][.fraction][Z|±hh[:mm]]); a zone offset is
// applied, a text without one is UTC. 0 when invalid or outside the window.
GpsSeconds Parse_ISO_Time(const QString& text);
QString Format_ISO_Time(GpsSeconds value);

// A date-time from its separate texts (day, month as number or locale month name, year,
// hh:mm[:ss]); no offset applied.
GpsSeconds Join_Date_Time(const QString& day, const QString& month, const QString& year, const QString& time);

// Reads "a/b/c[ hh:mm[:ss]]" in the locale order of DayBeforeMonth and YearFirst, the month
// a number or a month name; the stand-in for the system's locale date reader.
GpsSeconds Read_Date_Text(const QString& text);
// The day, month and year fields of a short date in the locale's order (YearFirst,
// DayBeforeMonth); `fields` holds exactly three.
void Date_Fields_In_Locale_Order(const QStringList& fields, QString& day, QString& month, QString& year);

// dd-MMM-yy with an English month abbreviation in capitals; empty for an invalid date.
QString Format_Month_Date(const QDateTime& when);
// Rewrites dd-MMM-yy / dd-MMM-yyyy as dd/<locale month abbreviation>/yy(yy).
void Parse_Month_Date(QString& text);

// Now, in UTC from the system clock.
GpsSeconds Get_Now_Seconds();
// The offset of the system's current zone in the form of UtcOffsetMinutes (180 for a zone
// three hours behind UTC).
std::int16_t System_Utc_Offset_Minutes();
// The same for a given local wall-clock time and offset (UTC = local + offset minutes).
GpsSeconds Local_Clock_To_Seconds(const QDateTime& local, int utcOffsetMinutes);

// Basic's general date of a date-time: the user's short date and long time, or the date
// alone at exactly midnight.
QString General_Date_Text(const QDateTime& when);
