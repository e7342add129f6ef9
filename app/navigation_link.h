#pragma once
// The program's side of navigation/navigation_link.h and of the remote tracker console's
// link, and the other routines navigation lends to the subsystems, for the assembly to
// install.

#include "navigation/navigation_link.h"
#include "tracker/transfers/remote_console.h"

NavigationLink& Program_Navigation_Link();
RemoteConsoleLink& Program_Remote_Console_Link();
// The navigation settings of the options, the poll silence of the tracker links and the
// live marker of the renderer.
void Install_Navigation_Services();
