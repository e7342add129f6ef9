/*
 * Keeps the installed navigation object in a shared slot, so receiver windows can start navigation
 * without knowing its class.
 */
#include "receivers/live_navigation.h"

#include "platform/installed.h"

LiveNavigation* Install_Live_Navigation(LiveNavigation* n) { return Installed<LiveNavigation>::Install(n); }
LiveNavigation* Installed_Live_Navigation() { return Installed<LiveNavigation>::Get(); }
LiveNavigation& Live_Navigation() { return Installed<LiveNavigation>::Required("live navigation is"); }
