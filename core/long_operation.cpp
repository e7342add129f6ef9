/*
 * Keeps the long operation services in Installed<LongOperation>, one holder for install and
 * access.
 */
#include "core/long_operation.h"

#include "platform/installed.h"

LongOperation* Install_Long_Operation(LongOperation* operation) { return Installed<LongOperation>::Install(operation); }

LongOperation& Long_Operation() { return Installed<LongOperation>::Required("long operation services are"); }
