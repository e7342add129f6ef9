#include "settings/options_hooks.h"

#include "settings/hovertip_dialog.h"

#include <QLocale>

#include <cmath>

namespace {

// Until the coordinate texts of the data core are here every degree format reads and
// writes decimal degrees at full precision.
QString Decimal_Degrees(double value, const QString&) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

std::optional<double> Read_Decimal_Degrees(const QString& text, const QString&) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const QString t = text.trimmed();
  double v = t.isEmpty() ? 0.0 : locale.toDouble(t, &ok);
  if (!t.isEmpty() && !ok) v = QLocale::c().toDouble(t, &ok);
  if (!t.isEmpty() && !ok) return std::nullopt;
  if (!std::isfinite(v) || std::fabs(v) > 180) return std::nullopt;
  return v;
}

OptionsHooks Make_Defaults() {
  OptionsHooks h;
  h.waypointCount = [] { return std::int32_t(0); };
  h.pointCount = [] { return std::int32_t(0); };
  h.waypointName = [](std::int32_t) { return QString(); };
  h.waypointComment = [](std::int32_t) { return QString(); };
  h.waypointLat = [](std::int32_t) { return 0.0; };
  h.waypointLon = [](std::int32_t) { return 0.0; };
  h.Convert_Data_Datum = [](std::int16_t, std::int16_t) {};
  h.Clear_Undo = [] {};
  h.setDataModified = [] {};
  h.formatLongitude = Decimal_Degrees;
  h.parseLongitude = Read_Decimal_Degrees;
  h.clearStatusPanel = [](int) {};
  h.setTrueGridButton = [](bool, bool) {};
  h.setTrueGridPressed = [](bool) {};
  h.setMapBackColor = [](std::int32_t) {};
  h.setHoverTipTimer = [](bool) {};
  h.trackColourTable = []() -> std::int16_t* { return nullptr; };
  h.recolourWaypointStyles = [](std::int32_t, bool) {};
  // Without the waypoint and track windows the defaults stay as they are.
  h.openDefaultWaypoint = [](QWidget*, const DefaultWaypointSlots&) {
    DefaultWaypointSlots cancelled;
    cancelled.icon = 99999;
    return cancelled;
  };
  h.openDefaultTrack = [](QWidget*, const DefaultTrackSlots&) { return DefaultTrackSlots{}; };
  h.openHoverTipSettings = [](QWidget*) { Show_Hover_Tip_Settings(nullptr); };
  h.openModemSettings = [](QWidget*) {};
  h.openNavigationSettings = [](QWidget*) {};
  return h;
}

}  // namespace

OptionsHooks& Options_Hooks() {
  static OptionsHooks hooks = Make_Defaults();
  return hooks;
}

void Reset_Options_Hooks() { Options_Hooks() = Make_Defaults(); }
