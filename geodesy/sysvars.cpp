#include "geodesy/internal.h"

namespace qlrgeo {

SystemVariables g_sys;

}  // namespace qlrgeo
