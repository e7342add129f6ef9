/*
 * Holds the one shared hook table and reads the clocks that navigation uses.
 */
#include "navigation/nav_hooks.h"

#include "core/dates.h"
#include "core/variables.h"
#include "receivers/link_clock.h"

NavHooks& Nav_Hooks() {
  static NavHooks hooks;
  return hooks;
}

QDateTime Nav_Utc_Now() {
  return Nav_Hooks().utcNow ? Nav_Hooks().utcNow() : QDateTime::currentDateTimeUtc();
}

std::int32_t Nav_Local_Clock_Seconds() {
  const std::int64_t unix = Nav_Utc_Now().toSecsSinceEpoch() - std::int64_t(UtcOffsetMinutes) * 60;
  const std::int64_t s = unix - GpsEpochUnix;
  // Times before the GPS epoch or too large for 32 bits come back as 0.
  return s < 0 || s > INT32_MAX ? 0 : std::int32_t(s);
}

double Nav_Steady_Seconds() { return Link_Clock().Now(); }
