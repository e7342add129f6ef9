#include "core/routines.h"

#include "platform/installed.h"

SubsystemRoutines* Install_Subsystem_Routines(SubsystemRoutines* r) { return Installed<SubsystemRoutines>::Install(r); }

SubsystemRoutines* Installed_Subsystem_Routines() { return Installed<SubsystemRoutines>::Get(); }

SubsystemRoutines& Routines() { return Installed<SubsystemRoutines>::Required("subsystem routines are"); }
