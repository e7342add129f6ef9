// A libqlrmain.so for the settings tests: the calls the settings load makes, answered with
// fixed values of a plausible library (304 datums, 28 ellipsoids, 14 grids, WGS 84), each
// told to the test through the sink it sets.

#include "geodesy/qlrmain.h"

namespace {

using Sink = void (*)(const char* name, int count, const double* args);
Sink g_sink = nullptr;

void tell(const char* name, int count = 0, double a = 0, double b = 0) {
  const double args[] = {a, b};
  if (g_sink) g_sink(name, count, args);
}

}  // namespace

// Not an export of the real library: where the calls go.
QLRMAIN_LINKAGE __attribute__((visibility("default"))) void Recording_Set_Sink(Sink sink) { g_sink = sink; }

QLRMAIN_API int32_t LoadSystemVars(int16_t number, int32_t value) {
  tell("LoadSystemVars", 2, number, value);
  return 0;
}

QLRMAIN_API int16_t GetNumMaxParameters(int16_t kind) {
  tell("GetNumMaxParameters", 1, kind);
  return kind == 0 ? 304 : kind == 1 ? 28 : 14;
}

QLRMAIN_API int16_t GetEllipsoidParameters(int16_t ellipsoid, double* a, double* invf) {
  tell("GetEllipsoidParameters", 1, ellipsoid);
  *a = 6378137;
  *invf = 298.257223563;
  return 23;
}

QLRMAIN_API void LoadUserDatumVars(int16_t slot, double value) { tell("LoadUserDatumVars", 2, slot, value); }

QLRMAIN_API void LoadUserGridVars(int16_t slot, double value) { tell("LoadUserGridVars", 2, slot, value); }

QLRMAIN_API int16_t ExtrapolationK(void) {
  tell("ExtrapolationK");
  return 30;
}

QLRMAIN_API double GetOriginY(void) {
  tell("GetOriginY");
  return 0;
}
