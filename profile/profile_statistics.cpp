/*
 * Turns the profile's series into two blocks of text and can put them in front of the report.
 * Calc_Profile_Statistics walks the series once in metres and seconds, converts the sums to the
 * chosen units at the end and leaves the result in ProfileText1 and ProfileText2.
 * Copy_Profile_To_Report reads those finished texts, so the figures must have been computed before
 * it is called. Lines are parted by CR LF, and neither text ends in a break.
 */
#include "profile/profile_statistics.h"

#include <cmath>

#include "core/data.h"
#include "core/live_state.h"
#include "core/report_text.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "profile/profile_data.h"

QString ProfileText1, ProfileText2;

namespace {

// Basic's Round(value, digits) on a single: half to even.
float roundTo(float value, int digits) {
  // Scaling is done in double: 0.125 to 2 digits becomes 12.5, then 12 by half to even, then 0.12.
  const double k = std::pow(10.0, digits);
  return float(vb::RoundEven(double(value) * k) / k);
}

// The general text of a single: at most seven significant digits, the locale's separator.
QString single(float value) { return vb::CStr(QString::number(double(value), 'g', 7).toDouble()); }

QString line(int label, float value, const QString& unit, bool last = false) {
  return UI_Text(label) + QStringLiteral(": ") + single(value) + QLatin1Char(' ') + unit + (last ? QString() : QStringLiteral("\r\n"));
}

}  // namespace

// A negative time is shown as 00:00:00. 93784 seconds split into 1 day and 7384 seconds, which
// gives "01  02:03:04".
QString Profile_Time_Text(std::int32_t seconds) {
  seconds = std::max(seconds, 0);
  const std::int32_t days = seconds / 86400, rest = seconds % 86400;
  const QString clock = QStringLiteral("%1:%2:%3")
                            .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                            .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(rest % 60, 2, 10, QLatin1Char('0'));
  // Whole days, also from 30 days on (a day of the month would start again at 01).
  return days == 0 ? clock : QStringLiteral("%1  ").arg(days, 2, 10, QLatin1Char('0')) + clock;
}

void Calc_Profile_Statistics() {
  const std::int32_t n = ProfilePointCount;
  // The series counts from 1. low and high start at its first altitude, not at 0, so a series
  // wholly above or below zero keeps its true extremes.
  float total = 0, low = n >= 1 ? ProfileAltitude[1] : 0, high = low, ascent = 0, descent = 0, gained = 0, lost = 0;
  std::int32_t ascentTime = 0, descentTime = 0;
  float largest = 0;
  for (std::int32_t i = 2; i <= n; ++i) {
    const float dx = ProfileDistance[size_t(i)] - ProfileDistance[size_t(i) - 1];
    const float dz = ProfileAltitude[size_t(i)] - ProfileAltitude[size_t(i) - 1];
    // Length along the slope, not the map distance: 30 m on and 40 m up count as 50 m.
    const float s = std::sqrt(dx * dx + dz * dz);
    total += s;
    std::int32_t dt = 0;
    bool trackPoint = false;
    if (ProfileFromPoints) {
      // Series point i is point ProfileFirstPoint + i - 1; k >= 2 keeps the look back at k - 1 on
      // a real point.
      const std::int32_t k = ProfileFirstPoint + i - 1;
      if (k >= 2 && k <= PointCount) {
        const std::int64_t step = std::llabs(std::int64_t(PointTime[size_t(k)]) - PointTime[size_t(k) - 1]);
        // A gap of more than 365 days counts as no time.
        dt = step > 31536000 ? 0 : std::int32_t(step);
        trackPoint = PointOwner[size_t(k)] < RouteOwnerBase;
      }
    }
    low = std::min(low, ProfileAltitude[size_t(i)]);
    high = std::max(high, ProfileAltitude[size_t(i)]);
    // Compared by size but kept with its sign: after +1.5 a step of -2 wins and is shown as -2. dt
    // > 0 guards the division.
    if (trackPoint && dt > 0) {
      const float rate = dz / float(dt);
      if (std::fabs(rate) > std::fabs(largest)) largest = rate;
    }
    // Level steps go to neither side, so ascent and descent can add up to less than total.
    if (ProfileAltitude[size_t(i) - 1] < ProfileAltitude[size_t(i)]) {
      ascent += s, gained += dz;
      if (trackPoint) ascentTime += dt;
    } else if (ProfileAltitude[size_t(i) - 1] > ProfileAltitude[size_t(i)]) {
      descent += s, lost += -dz;
      if (trackPoint) descentTime += dt;
    }
  }
  float ascentSpeed = ascentTime >= 1 ? ascent / float(ascentTime) : 0;
  float descentSpeed = descentTime >= 1 ? descent / float(descentTime) : 0;
  // Net climb over the whole time span: 100 m up and 100 m down again average 0.
  float average = ProfileTimeSpan != 0 && n >= 1 ? (ProfileAltitude[size_t(n)] - ProfileAltitude[1]) / float(ProfileTimeSpan) : 0;
  QString speedUnit;
  // The unit is recognised by its displayed text. 10 m/s becomes 36 km/h, or 19.44 when divided by
  // 1.852.
  if (ImperialUnits && LengthUnitName == UI_Text(65)) {
    ascentSpeed = ascentSpeed * 3.6f / 1.852f, descentSpeed = descentSpeed * 3.6f / 1.852f, speedUnit = UI_Text(57);
  } else if (ImperialUnits) {
    ascentSpeed = ascentSpeed * 3.6f / 1.609344f, descentSpeed = descentSpeed * 3.6f / 1.609344f, speedUnit = UI_Text(58);
  } else {
    ascentSpeed *= 3.6f, descentSpeed *= 3.6f, speedUnit = UI_Text(59);
  }
  // From metres a second to metres a minute.
  largest *= 60, average *= 60;
  total = roundTo(total / LengthUnitFactor, 3);
  ascent = roundTo(ascent / LengthUnitFactor, 3);
  descent = roundTo(descent / LengthUnitFactor, 3);
  QString verticalUnit = UI_Text(129);
  if (AltitudeUnitName != UI_Text(60)) {
    low /= 0.3048f, high /= 0.3048f, gained /= 0.3048f, lost /= 0.3048f, largest /= 0.3048f, average /= 0.3048f;
    verticalUnit = UI_Text(128);
  }
  low = roundTo(low, 3), high = roundTo(high, 3), gained = roundTo(gained, 3), lost = roundTo(lost, 3);
  ascentSpeed = roundTo(ascentSpeed, 2), descentSpeed = roundTo(descentSpeed, 2);
  largest = roundTo(largest, 2), average = roundTo(average, 2);
  // Overrides the units chosen above, so it has to come after both choices; the figures stay as
  // they are.
  if (Live_Source_Running()) speedUnit = verticalUnit = QLatin1Char(' ') + UI_Text(393);
  ProfileText1 = line(394, total, LengthUnitName) + UI_Text(338) + QStringLiteral(": ") + Profile_Time_Text(ProfileTimeSpan) +
                 QStringLiteral("\r\n") + line(395, low, AltitudeUnitName) + line(396, high, AltitudeUnitName) +
                 line(397, ascent, LengthUnitName) + line(398, descent, LengthUnitName, true);
  ProfileText2 = line(399, gained, AltitudeUnitName) + line(400, lost, AltitudeUnitName) + line(401, ascentSpeed, speedUnit) +
                 line(402, descentSpeed, speedUnit) + line(403, largest, verticalUnit) + line(404, average, verticalUnit, true);
}

bool Copy_Profile_To_Report() {
  if (ProfileText1.isEmpty()) return false;
  QString header;
  // The index is checked before PointOwner is read. Owners below RouteOwnerBase are tracks.
  const bool track = ProfileFromPoints && ProfileFirstPoint >= 1 && ProfileFirstPoint <= PointCount &&
                     PointOwner[size_t(ProfileFirstPoint)] < RouteOwnerBase;
  if (track) {
    const std::int32_t o = PointOwner[size_t(ProfileFirstPoint)];
    header = QStringLiteral("**  ") + (o >= 1 && size_t(o) < TrackName.size() ? TrackName[size_t(o)] : QString()) + QStringLiteral(" **");
  } else if (ProfileFromPoints) {
    header = QStringLiteral("** ") + UI_Text(9) + QStringLiteral(" **");
  } else {
    header = QStringLiteral("** ") + UI_Text(405) + QStringLiteral(" **");
  }
  // The newest block goes on top. The two breaks at its end close its last line and leave one
  // blank line before the older text.
  ReportText = header + QStringLiteral("\r\n") + ProfileText1 + QStringLiteral("\r\n") + ProfileText2 + QStringLiteral("\r\n") +
               QStringLiteral("\r\n") + ReportText;
  return true;
}
