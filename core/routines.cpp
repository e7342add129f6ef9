#include "core/routines.h"

#include <stdexcept>
#include <utility>

namespace {
SubsystemRoutines*& installed() {
  static SubsystemRoutines* r = nullptr;
  return r;
}
}  // namespace

SubsystemRoutines* Install_Subsystem_Routines(SubsystemRoutines* r) { return std::exchange(installed(), r); }

SubsystemRoutines* Installed_Subsystem_Routines() { return installed(); }

SubsystemRoutines& Routines() {
  if (!installed()) throw std::logic_error("no subsystem routines are installed");
  return *installed();
}
