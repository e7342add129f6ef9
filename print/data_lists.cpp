/*
 * Turns waypoints and track or route points into TAB-separated lines and prints them.
 * Print_List_Of_Data asks for the ranges through the Dialog globals, runs Imprime_Dados once per
 * chosen list and ends or kills the one job they share. The line builders read the global data
 * arrays, whose entries count from 1. Track points come first in the point arrays and route points
 * form the tail, told apart by comparing PointOwner with RouteOwnerBase.
 */
#include "print/data_lists.h"

#include <QLocale>
#include <cmath>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/geodesic.h"
#include "core/platform_routines.h"
#include "platform/vb.h"
#include "core/styles.h"
#include "core/dialog_slots.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/printer/printer.h"
#include "print/printdata.h"
#include "core/variables.h"

namespace {

// An index outside the loaded texts gives an empty string instead of a bad access.
QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

const QString kTab = QStringLiteral("\t");

// -9999 in either coordinate marks a point without a position.
bool noPosition(double lat, double lon) { return lat == -9999 || lon == -9999; }

// Cuts or fills to exactly width characters, so the columns line up: " Lisbon " with width 10
// becomes "Lisbon" and four blanks.
QString padded(const QString& text, int width) { return vb::Trim(text).left(width).leftJustified(width, u' '); }

// A degree text as a number with 13 decimals; texts that are no number stay as they are.
QString degreeField(const QString& text) {
  const QString t = vb::Trim(text);
  bool ok = false;
  // The default locale goes first, since the text may carry a decimal comma; the C locale then
  // accepts a decimal point.
  double v = QLocale().toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  return ok ? vb::Format(v, QStringLiteral("0.0000000000000")) : t;
}

// Position fields; gridLayout < 0 decides by the coordinate format, else by the zone text.
QString positionFields(double lon, double lat, bool byZone) {
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(lon, lat, mode, zone, lonText, latText);
  // With byZone a zone text that came back filled means grid; otherwise the chosen format decides.
  // Grid output has three fields (zone, longitude text, latitude text), degrees only two, with
  // latitude first.
  const bool grid = byZone ? !zone.isEmpty() : CoordinateFormat == QLatin1String("UTM");
  if (grid) return zone + kTab + vb::Trim(lonText) + kTab + vb::Trim(latText);
  return degreeField(latText) + kTab + degreeField(lonText);
}

// Answers 0 outside the array, so callers may ask for the neighbour before the first point.
std::int32_t owner(std::int32_t i) {
  return i >= 0 && size_t(i) < PointOwner.size() ? PointOwner[size_t(i)] : 0;
}

// Counts back from the last point until an owner is no longer above RouteOwnerBase. With 10 points
// of which the last three belong to routes the result is 3.
std::int32_t routePointCount() {
  std::int32_t n = 0;
  while (n < PointCount && owner(PointCount - n) > RouteOwnerBase) ++n;
  return n;
}

// Maps a point to its route stop by its place in the tail. With 10 points and 3 of them in routes,
// point 8 gives entry 1 and point 10 entry 3. Null when there is no such entry, which callers must
// check.
const RouteStopInfo* stopOf(std::int32_t i) {
  const std::int32_t r = i - (PointCount - routePointCount());
  return r >= 0 && size_t(r) < RouteStops.size() ? &RouteStops[size_t(r)] : nullptr;
}

// Length, azimuth and (track points) speed of the segment ending at point i; empty for the
// first point of a tracklog or route, or after a point without a position.
QString segmentFields(std::int32_t i, bool track) {
  if (i <= 1 || owner(i - 1) != owner(i)) return {};
  const size_t a = size_t(i - 1), b = size_t(i);
  if (noPosition(PointLat[a], PointLon[a]) || noPosition(PointLat[b], PointLon[b])) return {};
  std::uint8_t flag = 0;
  double d = 0;
  const double azimuth = Distance_And_Azimuth(PointLon[a], PointLat[a], PointLon[b], PointLat[b], flag, d);
  const double dh = std::fabs(double(PointAltitude[a]) - double(PointAltitude[b]));
  // The height difference is the second leg of a right triangle: 30 m along the ground and 40 m of
  // climb make 50 m.
  if (dh > 0) d = std::sqrt(d * d + dh * dh);
  // A missing unit factor counts as 1, so the division below cannot be by zero.
  const double unit = LengthUnitFactor > 0 ? double(LengthUnitFactor) : 1.0;
  QString out = kTab + vb::Format(d / unit, QStringLiteral("00000.000"));

  // Format_Coordinates takes its layout from the global CoordinateFormat, so the bearing layout is
  // put there for one call, with the azimuth passed as a longitude. Without putting the old value
  // back, later positions would print in the bearing layout.
  const QString kept = CoordinateFormat;
  CoordinateFormat = BearingFormat == 1   ? QStringLiteral("dd mm'")
                     : BearingFormat == 2 ? QStringLiteral("dd mm'ss''")
                                          : QStringLiteral("dd.ddddd");
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(azimuth, 0, mode, zone, lonText, latText);
  CoordinateFormat = kept;
  out += kTab + lonText;

  if (track) {
    const double dt = std::fabs(double(PointTime[b]) - double(PointTime[a]));
    // Metres per second; two points with the same time give 0 instead of a division by zero. 100 m
    // in 10 s prints as 36.00 in km/h, 19.44 in knots or 22.37 in miles per hour.
    const double v = dt > 0 ? d / dt : 0;
    QString speed;
    if (!ImperialUnits)
      speed = vb::Format(v * 3.6, QStringLiteral("0.00")) + txt(59);
    else if (LengthUnitName == txt(65))
      speed = vb::Format(v * 3.6 / 1.852, QStringLiteral("0.00")) + txt(57);
    else
      speed = vb::Format(v * 3.6 / 1.609344, QStringLiteral("0.00")) + txt(58);
    out += kTab + speed;
  }
  return out;
}

}  // namespace

QString List_Date_Text(std::int32_t t) {
  // Zero stands for no time and prints as a fixed text of the same width.
  if (t == 0) return QStringLiteral("00/00/00 00:00:00");
  // The offset is subtracted, so 180 minutes shows a time three hours earlier. Widening to 64 bits
  // comes before the multiplication.
  const QDateTime local = Seconds_To_DateTime(t).addSecs(-qint64(UtcOffsetMinutes) * 60);
  return local.toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
}

// The index is not checked here; callers keep it within 1..WaypointCount. The group is cleared
// first, so it stays empty on the early return.
QString Waypoint_List_Line(std::int32_t i, QString& symbolGroup) {
  symbolGroup.clear();
  const size_t k = size_t(i);
  QString line = kTab + vb::Format(i, QStringLiteral("00000"));
  if (noPosition(WaypointLat[k], WaypointLon[k])) return line + kTab + kTab + kTab;
  line += kTab + padded(WaypointName[k].left(10), 10);
  line += kTab + positionFields(WaypointLon[k], WaypointLat[k], false);
  line += kTab + vb::Format(WaypointAltitude[k], QStringLiteral("000000.00"));
  line += kTab + List_Date_Text(WaypointTime[k]);
  line += kTab + vb::Trim(WaypointComment[k].left(33));
  symbolGroup = vb::Format(WaypointIcon[k], QStringLiteral("000")) + QStringLiteral("      ") +
                vb::Format(WaypointStyleIndex[k], QStringLiteral("00")) + QStringLiteral("    ") +
                vb::Format(WaypointTextAngle[k] / 10.0, QStringLiteral("000.0"));
  return line;
}

QString Point_List_Fields(std::int32_t i) {
  const size_t k = size_t(i);
  if (noPosition(PointLat[k], PointLon[k])) return kTab + kTab + kTab;
  const bool track = owner(i) < RouteOwnerBase;
  if (track) {
    return positionFields(PointLon[k], PointLat[k], false) + kTab +
           vb::Format(PointAltitude[k], QStringLiteral("0000.00")) + kTab + List_Date_Text(PointTime[k]) +
           segmentFields(i, true);
  }
  const RouteStopInfo* stop = stopOf(i);
  const QString name = stop ? stop->Name : QString();
  const QString comment = stop ? stop->Comment : QString();
  // A missing stop or a zero symbol falls back to 48, and a style that is zero or beyond the
  // defined ones to 3.
  const int symbol = stop && stop->Symbol != 0 ? stop->Symbol : 48;
  const int style = stop && stop->Display != 0 && stop->Display <= WaypointStyleCount ? stop->Display : 3;
  return padded(name.trimmed().left(10), 10) + kTab + positionFields(PointLon[k], PointLat[k], true) + kTab +
         vb::Format(PointAltitude[k], QStringLiteral("0000.00")) + kTab + padded(comment, 25) + kTab +
         vb::Format(symbol, QStringLiteral("000")) + QStringLiteral("      ") + vb::Format(style, QStringLiteral("00")) +
         segmentFields(i, false);
}

bool Imprime_Dados(std::uint8_t tipo_dado, std::int32_t Inicio, std::int32_t final) {
  printer::PrinterObject& p = printer::Printer();
  p.CurrentX = p.CurrentY = 0;
  if (tipo_dado == 1) {
    Inicio = std::max<std::int32_t>(Inicio, 1);
    final = std::min(final, WaypointCount);
    if (!p.Print(QString()) ||
        !p.Print(kTab + QStringLiteral("******** ") + txt(11).toUpper() + QStringLiteral(" ********")))
      return false;
    for (std::int32_t i = Inicio; i <= final; ++i) {
      QString group;
      const QString line = Waypoint_List_Line(i, group);
      if (!p.PrintPart(line) || !p.Tab(160) || !p.Print(group)) return false;
    }
    // The point list, if one follows, starts on a fresh page.
    p.NewTextPage();
    return true;
  }
  // Nothing to print counts as success. The test also protects the clamps below, which need an
  // upper bound of at least 1.
  if (tipo_dado != 2 || PointCount < 1) return true;
  // Widening works outwards from the clamped range: if points 1-5 have one owner and 6-9 another,
  // 3..7 becomes 1..9.
  Inicio = std::clamp<std::int32_t>(Inicio, 1, PointCount);
  while (Inicio > 1 && owner(Inicio - 1) == owner(Inicio)) --Inicio;
  final = std::clamp<std::int32_t>(final, Inicio, PointCount);
  while (final < PointCount && owner(final + 1) == owner(final)) ++final;

  std::int32_t counter = 0;
  for (std::int32_t i = Inicio; i <= final; ++i) {
    const std::int32_t o = owner(i), before = owner(i - 1);
    // A new page only where tracks give way to routes, and not before the first printed point.
    if (before < RouteOwnerBase && o > RouteOwnerBase && i != Inicio) p.NewTextPage();
    if (o != before) {
      QString title;
      if (o < RouteOwnerBase) {
        const QString name = o >= 0 && size_t(o) < TrackName.size() ? vb::Trim(TrackName[size_t(o)]) : QString();
        title = kTab + QStringLiteral("**** ") + txt(5).toUpper() + QStringLiteral(": ") + name;
      } else {
        const RouteStopInfo* stop = stopOf(i);
        title = kTab + QStringLiteral("**** ") + txt(9).toUpper() + QStringLiteral(": ") +
                (stop ? vb::Trim(stop->RouteName) : QString()) + QStringLiteral("\r");
      }
      if (!p.Print(QString()) || !p.Print(title)) return false;
      // Numbering starts again at 1 under each title.
      counter = 0;
    }
    ++counter;
    if (!p.Print(kTab + vb::Format(counter, QStringLiteral("00000")) + kTab + Point_List_Fields(i))) return false;
  }
  return true;
}

void Print_List_Of_Data() {
  if (WaypointCount == 0 && PointCount == 0) return;
  printer::PrinterObject& p = printer::Printer();
  const int orientation = p.Orientation();
  // The dialog answers through these globals, and zero means that list was not chosen, so old
  // values must go first.
  DialogValue = DialogValue2 = 0;
  DialogReal = {0, 0};
  Show_Printdata();

  p.SetFont(Get_Printer_Font(DefaultFontName), 9);
  bool ok = true;
  if (DialogValue != 0) ok = Imprime_Dados(1, DialogValue, DialogValue2);
  if (ok && DialogReal[0] != 0) {
    // The point range comes back as reals and is rounded and clamped to whole numbers.
    DialogValue = vb::CLngClamped(vb::RoundEven(DialogReal[0]));
    DialogValue2 = vb::CLngClamped(vb::RoundEven(DialogReal[1]));
    ok = Imprime_Dados(2, DialogValue, DialogValue2);
  }
  DialogValue = DialogValue2 = 0;
  DialogReal = {0, 0};
  if (ok) ok = p.EndDoc();
  if (!ok) {
    // Fetched before KillDoc, so the message does not depend on what that call leaves behind.
    const QString why = p.LastError();
    p.KillDoc();
    Msg_Box(why, MsgStyle::OkOnly, QString());
  }
  p.SetOrientation(orientation);
}
