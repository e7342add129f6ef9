#include "navigation/navigation_link.h"

#include "platform/installed.h"

#include "core/dates.h"
#include "core/variables.h"
#include "receivers/link_clock.h"

NavigationLink* Install_Navigation_Link(NavigationLink* link) { return Installed<NavigationLink>::Install(link); }

NavigationLink* Installed_Navigation_Link() { return Installed<NavigationLink>::Get(); }

NavigationLink& Navigation_Link() { return Installed<NavigationLink>::Required("navigation link is"); }

std::int32_t Nav_Local_Clock_Seconds() {
  const std::int64_t unix = Navigation_Link().Utc_Now().toSecsSinceEpoch() - std::int64_t(UtcOffsetMinutes) * 60;
  const std::int64_t s = unix - GpsEpochUnix;
  return s < 0 || s > INT32_MAX ? 0 : std::int32_t(s);
}

double Nav_Steady_Seconds() { return Link_Clock().Now(); }
