/*
 * Forwards to the Installed template, which keeps the RecordedDrawings object.
 */
#include "core/recorded_drawings.h"

#include "platform/installed.h"

RecordedDrawings* Install_Recorded_Drawings(RecordedDrawings* d) { return Installed<RecordedDrawings>::Install(d); }
// Gives a pointer, where Recorded_Drawings throws if nothing is installed.
RecordedDrawings* Installed_Recorded_Drawings() { return Installed<RecordedDrawings>::Get(); }
RecordedDrawings& Recorded_Drawings() { return Installed<RecordedDrawings>::Required("recorded drawings are"); }
