/*
 * Hands the one StoreLink to the shared Installed holder, through which it is set, looked up or
 * demanded.
 */
#include "settings/store_link.h"

#include "platform/installed.h"

namespace settings {

StoreLink* Install_Store_Link(StoreLink* link) { return Installed<StoreLink>::Install(link); }

StoreLink* Installed_Store_Link() { return Installed<StoreLink>::Get(); }

StoreLink& Store_Link() { return Installed<StoreLink>::Required("settings store link is"); }

}  // namespace settings
