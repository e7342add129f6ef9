#pragma once
// The program's binder of libqlrmain.so: one wrapper per export, with the export's own
// name and arguments. The library is loaded (see libraryPath) at the first call
// of any wrapper, and each export is looked up by name at its own first call.

#include "geodesy/qlrmain.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qlrlib {

// A missing library, or a library without the export called; the text names which.
class LibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#define QLRLIB_DECLARE(ret, name, params, args) ret name params;
QLRMAIN_ALL_EXPORTS(QLRLIB_DECLARE)
#undef QLRLIB_DECLARE

// The file the binder loads: libqlrmain.so in $QLR_LIBRARY_DIR when set, else in the
// folder of the running program (the build tree), else the library of the installed
// layout, found from the program's folder (bin/../lib/libqlrmain.so.N).
std::string libraryPath();

// Binds every export now; throws for the first one missing.
void bindAll();

// Forgets the library and every bound export; the next call loads afresh.
void unload();

}  // namespace qlrlib

// A system variable of the library set; without the library nothing happens (its absence
// is reported where it matters).
void Load_System_Vars(std::int16_t index, std::int32_t value);
