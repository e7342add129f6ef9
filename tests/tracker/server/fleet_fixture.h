#pragma once
// The server window with a registered fleet identified and a probing vehicle answered: where
// each flood test starts. The fleet reports once told to go and then stays quiet, so the
// silence limit (the rate, 180 s, plus 10 s) stays out of the way of a run that a loaded
// machine makes long.
#include <memory>

#include "units.h"
#include "window_fixture.h"

class FleetUnderFlood : public ServerWindow {
 protected:
  tracker2_gprs* w = nullptr;
  TrackerServerCore* core = nullptr;
  std::uint16_t port = 0;
  double turn = 0;
  std::unique_ptr<units::Fleet> fleet;
  std::unique_ptr<units::Probe> probe;

  // Opens the window over the register written before, identifies `count` vehicles from
  // serial `first` (each to send `rounds` reports `pauseMs` apart) and has vehicle 9999 answered.
  void Start_Fleet(std::uint32_t first, int count, int rounds, int pauseMs) {
    GprsBroadcastRate = 180;
    w = new tracker2_gprs;
    w->AskBeforeClosing = false;
    w->show();
    core = &w->Server()->Core();
    port = w->Server()->Sockets().Port();
    fleet = std::make_unique<units::Fleet>(port, first, count, rounds, pauseMs);
    ASSERT_TRUE(units::Run_Events_Until([&] { return fleet->identified == count || fleet->failed; }, turn));
    probe = std::make_unique<units::Probe>(port, 9999);
    ASSERT_TRUE(units::Run_Events_Until([&] { return probe->answered >= 3 || probe->failed; }, turn));
  }
  void TearDown() override {
    probe.reset();
    fleet.reset();
    ServerWindow::TearDown();
  }
};
