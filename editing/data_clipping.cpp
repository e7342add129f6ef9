/*
 * One shared Installed<DataClipping> slot serves all three functions; Install hands back its
 * previous holder, and Required insists on one.
 */
#include "editing/data_clipping.h"

#include "platform/installed.h"

DataClipping* Install_Data_Clipping(DataClipping* c) { return Installed<DataClipping>::Install(c); }
DataClipping* Installed_Data_Clipping() { return Installed<DataClipping>::Get(); }
DataClipping& Data_Clipping() { return Installed<DataClipping>::Required("data clipping is"); }
