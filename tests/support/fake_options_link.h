#pragma once
// The options dialog's neighbours for a test without a main window: the work on the data, the
// panels, the buttons and the timer are written into a list of calls; the windows opened from
// the General tab answer "cancelled" unless the test plays them. It stays installed while it
// lives and puts back what was installed before.

#include <QString>
#include <QStringList>
#include <functional>

#include "settings/options_link.h"
#include "installed_while_alive.h"

class FakeOptionsLink final : public OptionsLink {
 public:
  explicit FakeOptionsLink(QStringList& calls) : calls_(calls), installed_(this) {}
  FakeOptionsLink() : FakeOptionsLink(own_) {}

  // What a test plays in place of the toolbar button and the windows.
  std::function<void(bool pressed)> trueGridPressed;
  std::function<DefaultWaypointSlots(QWidget*, const DefaultWaypointSlots&)> defaultWaypoint;
  std::function<DefaultTrackSlots(QWidget*, const DefaultTrackSlots&)> defaultTrack;
  int modemWindows = 0;
  int navigationWindows = 0;

  void Convert_Data_Datum(std::int16_t from, std::int16_t to) override {
    calls_ << QStringLiteral("Convert_Data_Datum(%1,%2)").arg(from).arg(to);
  }
  void Set_True_Grid_Button(bool visible, bool pressed) override {
    calls_ << QStringLiteral("setTrueGridButton(%1,%2)").arg(visible).arg(pressed);
  }
  void Set_True_Grid_Pressed(bool pressed) override {
    if (trueGridPressed) trueGridPressed(pressed);
  }
  void Set_Hover_Tip_Timer(bool on) override { calls_ << QStringLiteral("setHoverTipTimer(%1)").arg(on); }
  DefaultWaypointSlots Open_Default_Waypoint(QWidget* owner, const DefaultWaypointSlots& in) override {
    if (defaultWaypoint) return defaultWaypoint(owner, in);
    DefaultWaypointSlots cancelled;
    cancelled.icon = 99999;
    return cancelled;
  }
  DefaultTrackSlots Open_Default_Track(QWidget* owner, const DefaultTrackSlots& in) override {
    return defaultTrack ? defaultTrack(owner, in) : DefaultTrackSlots{};
  }
  void Open_Modem_Settings(QWidget*) override { ++modemWindows; }
  void Open_Navigation_Settings(QWidget*) override { ++navigationWindows; }

 private:
  QStringList own_;
  QStringList& calls_;
  InstalledWhileAlive<OptionsLink, Install_Options_Link> installed_;
};
