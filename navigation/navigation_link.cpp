/*
 * Keeps the links through which navigation reaches its window, map, tracker, profile, port, clock
 * and console, and supplies the program's own clock. The getters for the first five insist on an
 * installed implementation, while clock and console fall back to a default. Local time is read
 * through the installed clock, so a replacement changes it too; interval time comes from
 * Link_Clock instead.
 */
#include "navigation/navigation_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/installed.h"

#include "core/dates.h"
#include "core/variables.h"
#include "receivers/link_clock.h"

namespace {

class ProgramClock final : public NavigationClock {
 public:
  QDateTime Utc_Now() override { return QDateTime::currentDateTimeUtc(); }
  // Zero or negative seconds return at once. With events, the loop spins without sleeping and
  // handlers can run inside the caller; without them, 10 ms sleeps can overrun the end slightly.
  void Wait(double seconds, bool events) override {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
      if (events)
        QCoreApplication::processEvents();
      else
        QThread::msleep(10);
    }
  }
};

NavigationClock& Program_Clock() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static ProgramClock clock;
  return clock;
}

}  // namespace

NavigationWindow* Install_Navigation_Window(NavigationWindow* window) { return Installed<NavigationWindow>::Install(window); }
NavigationWindow& Navigation_Window() { return Installed<NavigationWindow>::Required("navigation's window is"); }
NavigationMap* Install_Navigation_Map(NavigationMap* map) { return Installed<NavigationMap>::Install(map); }
NavigationMap& Navigation_Map() { return Installed<NavigationMap>::Required("navigation's map is"); }
NavigationTracker* Install_Navigation_Tracker(NavigationTracker* tracker) { return Installed<NavigationTracker>::Install(tracker); }
NavigationTracker& Navigation_Tracker() { return Installed<NavigationTracker>::Required("navigation's tracker is"); }
NavigationProfile* Install_Navigation_Profile(NavigationProfile* profile) { return Installed<NavigationProfile>::Install(profile); }
NavigationProfile& Navigation_Profile() { return Installed<NavigationProfile>::Required("navigation's profile is"); }
NavigationPort* Install_Navigation_Port(NavigationPort* port) { return Installed<NavigationPort>::Install(port); }
NavigationPort& Navigation_Port() { return Installed<NavigationPort>::Required("navigation's port is"); }
NavigationClock* Install_Navigation_Clock(NavigationClock* clock) { return Installed<NavigationClock>::Install(clock); }
NavigationClock& Navigation_Clock() { return Installed<NavigationClock>::Or(Program_Clock); }
NavigationConsole* Install_Navigation_Console(NavigationConsole* console) { return Installed<NavigationConsole>::Install(console); }
NavigationConsole& Navigation_Console() { return Installed<NavigationConsole>::Or(Program_Navigation_Console); }

std::int32_t Nav_Local_Clock_Seconds() {
  // A positive offset lies behind UTC: 180 minutes takes off 10800 s. The product is widened to 64
  // bits first.
  const std::int64_t unix = Navigation_Clock().Utc_Now().toSecsSinceEpoch() - std::int64_t(UtcOffsetMinutes) * 60;
  const std::int64_t s = unix - GpsEpochUnix;
  // A time before the GPS epoch or beyond 32 bits gives 0 rather than wrapping.
  return s < 0 || s > INT32_MAX ? 0 : std::int32_t(s);
}

double Nav_Steady_Seconds() { return Link_Clock().Now(); }
