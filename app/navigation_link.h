#pragma once
// The program's side of the navigation's interfaces that go up (navigation/navigation_link.h)
// and of the remote tracker console's link, for the assembly to install.

#include "navigation/navigation_link.h"
#include "tracker/transfers/remote_console.h"

NavigationWindow& Program_Navigation_Window();
NavigationPort& Program_Navigation_Port();
NavigationMap& Program_Navigation_Map();
NavigationTracker& Program_Navigation_Tracker();
NavigationProfile& Program_Navigation_Profile();
RemoteConsoleLink& Program_Remote_Console_Link();
