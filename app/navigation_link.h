#pragma once
// The program's side of navigation/navigation_link.h and of the remote tracker console's
// link, for the assembly to install.

#include "navigation/navigation_link.h"
#include "tracker/transfers/remote_console.h"

NavigationLink& Program_Navigation_Link();
RemoteConsoleLink& Program_Remote_Console_Link();
