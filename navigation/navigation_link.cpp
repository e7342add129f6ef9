#include "navigation/navigation_link.h"

#include <stdexcept>
#include <utility>

#include "core/dates.h"
#include "core/variables.h"
#include "receivers/link_clock.h"

namespace {
NavigationLink*& installed() {
  static NavigationLink* link = nullptr;
  return link;
}
}  // namespace

NavigationLink* Install_Navigation_Link(NavigationLink* link) { return std::exchange(installed(), link); }

NavigationLink* Installed_Navigation_Link() { return installed(); }

NavigationLink& Navigation_Link() {
  if (!installed()) throw std::logic_error("no navigation link is installed");
  return *installed();
}

std::int32_t Nav_Local_Clock_Seconds() {
  const std::int64_t unix = Navigation_Link().Utc_Now().toSecsSinceEpoch() - std::int64_t(UtcOffsetMinutes) * 60;
  const std::int64_t s = unix - GpsEpochUnix;
  return s < 0 || s > INT32_MAX ? 0 : std::int32_t(s);
}

double Nav_Steady_Seconds() { return Link_Clock().Now(); }
