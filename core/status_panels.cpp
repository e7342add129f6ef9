#include "core/status_panels.h"

#include "platform/installed.h"

StatusPanels* Install_Status_Panels(StatusPanels* panels) { return Installed<StatusPanels>::Install(panels); }

StatusPanels& Status_Panels() { return Installed<StatusPanels>::Required("status panels are"); }
