/*
 * Forwards to the Installed template, which keeps the installed ReadOuts object.
 */
#include "core/read_outs.h"

#include "platform/installed.h"

ReadOuts* Install_Read_Outs(ReadOuts* readOuts) { return Installed<ReadOuts>::Install(readOuts); }

ReadOuts& Read_Outs() { return Installed<ReadOuts>::Required("read-outs are"); }
