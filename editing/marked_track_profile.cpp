/*
 * All three functions work on the same Installed<MarkedTrackProfile> slot; Get is the lookup for
 * callers that can do without one.
 */
#include "editing/marked_track_profile.h"

#include "platform/installed.h"

MarkedTrackProfile* Install_Marked_Track_Profile(MarkedTrackProfile* p) { return Installed<MarkedTrackProfile>::Install(p); }
MarkedTrackProfile* Installed_Marked_Track_Profile() { return Installed<MarkedTrackProfile>::Get(); }
MarkedTrackProfile& Marked_Track_Profile() { return Installed<MarkedTrackProfile>::Required("the marked track's profile is"); }
