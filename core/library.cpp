/*
 * Forwards each generated wrapper to the export of the same name in libqlrmain.so. A wrapper asks
 * resolve for its slot; resolve returns the cached symbol or, under g_mutex, opens the library
 * through loadLocked and looks the name up. A failure leaves as LibraryError, except from
 * Load_System_Vars, which drops it. After unload the same path starts again from nothing.
 */
#include "core/library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace qlrlib {
namespace {

enum Export {
#define QLRLIB_SLOT(ret, name, params, args) k##name,
  QLRMAIN_ALL_EXPORTS(QLRLIB_SLOT)
#undef QLRLIB_SLOT
  kExportCount
};

// Built from the same macro list as Export, so a slot number indexes its own name. The closing
// nullptr keeps the array from being empty if the list is.
constexpr const char* kExportNames[] = {
#define QLRLIB_NAME(ret, name, params, args) #name,
    QLRMAIN_ALL_EXPORTS(QLRLIB_NAME)
#undef QLRLIB_NAME
    nullptr};

std::mutex g_mutex;
void* g_handle = nullptr;
std::string g_path;
std::atomic<void*> g_symbols[kExportCount + 1];

// The caller must hold g_mutex. A failed dlopen leaves g_handle null, so the next call works out
// the path and tries again.
void* loadLocked() {
  if (g_handle) return g_handle;
  g_path = libraryPath();
  // Drops an older error text, so that the one read below belongs to this dlopen.
  dlerror();
  g_handle = dlopen(g_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!g_handle) {
    const char* why = dlerror();
    throw LibraryError("The library " + g_path + " could not be loaded" +
                       (why ? std::string(": ") + why : std::string()));
  }
  return g_handle;
}

void* resolve(int slot) {
  if (void* symbol = g_symbols[slot].load(std::memory_order_acquire)) return symbol;
  std::lock_guard lock(g_mutex);
  // Another thread may have bound the slot during the wait for the mutex; the mutex already orders
  // this read, so relaxed is enough.
  if (void* symbol = g_symbols[slot].load(std::memory_order_relaxed)) return symbol;
  void* handle = loadLocked();
  dlerror();
  void* symbol = dlsym(handle, kExportNames[slot]);
  if (!symbol)
    throw LibraryError(std::string("The library ") + g_path + " has no export " + kExportNames[slot]);
  // Pairs with the acquire load at the top, which reads the slot without the mutex.
  g_symbols[slot].store(symbol, std::memory_order_release);
  return symbol;
}

}  // namespace

std::string libraryPath() {
  namespace fs = std::filesystem;
  if (const char* dir = std::getenv("QLR_LIBRARY_DIR"); dir && *dir) return (fs::path(dir) / "libqlrmain.so").string();
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  const fs::path folder = error ? fs::current_path(error) : exe.parent_path();
  const fs::path beside = folder / "libqlrmain.so";
  if (fs::exists(beside, error)) return beside.string();
  // Installed: the library folder is found from the program's own, so the program runs
  // from wherever the tree was installed or unpacked.
  const fs::path installed = (folder / QLR_LIBRARY_FROM_PROGRAM / QLRMAIN_SONAME).lexically_normal();
  // With neither file present the path beside the program is returned, and the load error then
  // names that one.
  return fs::exists(installed, error) ? installed.string() : beside.string();
}

void bindAll() {
  for (int slot = 0; slot < kExportCount; ++slot) resolve(slot);
}

// No wrapper may be running in another thread: a symbol it has already fetched would point into
// the closed library.
void unload() {
  std::lock_guard lock(g_mutex);
  for (auto& symbol : g_symbols) symbol.store(nullptr, std::memory_order_relaxed);
  if (g_handle) dlclose(g_handle);
  g_handle = nullptr;
  g_path.clear();
}

#define QLRLIB_DEFINE(ret, name, params, args)                   \
  ret name params {                                              \
    using Function = ret(*) params;                              \
    return reinterpret_cast<Function>(resolve(k##name)) args;    \
  }
QLRMAIN_ALL_EXPORTS(QLRLIB_DEFINE)
#undef QLRLIB_DEFINE

}  // namespace qlrlib

void Load_System_Vars(std::int16_t index, std::int32_t value) {
  try {
    qlrlib::LoadSystemVars(index, value);
  } catch (const qlrlib::LibraryError&) {
  }
}
