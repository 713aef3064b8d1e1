// Loading the print service's client library (see cups_library.h).
#include "platform/cups_library.h"

#include <dlfcn.h>

namespace vemo {

namespace {

// Looks every function up in the library; false when one is missing.
bool lookUp(void* library, CupsLibrary& cups) {
  bool all = true;
#define VEMO_CUPS_LOOK_UP(name)                                               \
  cups.name = reinterpret_cast<decltype(cups.name)>(::dlsym(library, #name)); \
  all = all && cups.name != nullptr;
  VEMO_CUPS_FUNCTIONS(VEMO_CUPS_LOOK_UP)
#undef VEMO_CUPS_LOOK_UP
  return all;
}

const CupsLibrary* load() {
  static CupsLibrary cups;
  // The library stays loaded for the rest of the run: its connections and settings
  // outlive any one print.
  void* library = ::dlopen(kCupsLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  if (!lookUp(library, cups)) {
    ::dlclose(library);
    return nullptr;
  }
  return &cups;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  static const CupsLibrary* const loaded = load();
  return loaded;
}

}  // namespace vemo
