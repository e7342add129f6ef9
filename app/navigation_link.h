#pragma once
// The program's side of navigation/navigation_link.h and the other routines navigation
// lends to the subsystems, for the assembly to install.

#include "navigation/navigation_link.h"

NavigationLink& Program_Navigation_Link();
// The navigation settings of the options, the poll silence of the tracker links, the remote
// console's view of navigation and the live marker of the renderer.
void Install_Navigation_Services();
