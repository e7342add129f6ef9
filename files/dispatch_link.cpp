/*
 * Keeps the current DispatchLink in Installed<DispatchLink>. Dispatch_Link throws while none is
 * installed; Installed_Dispatch_Link only reports what is there.
 */
#include "files/dispatch_link.h"

#include "platform/installed.h"

DispatchLink* Install_Dispatch_Link(DispatchLink* link) { return Installed<DispatchLink>::Install(link); }

DispatchLink* Installed_Dispatch_Link() { return Installed<DispatchLink>::Get(); }

DispatchLink& Dispatch_Link() { return Installed<DispatchLink>::Required("dispatch link is"); }
