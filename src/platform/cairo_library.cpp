// Loading cairo (see cairo_library.h).
#include "platform/cairo_library.h"

#include <dlfcn.h>

namespace vemo {

namespace {

const CairoLibrary* load() {
  static CairoLibrary cairo;
  // Loaded for the rest of the run: its font caches outlive a page.
  void* library = ::dlopen(kCairoLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  bool all = true;
#define VEMO_CAIRO_LOOK_UP(name)                                                \
  cairo.name = reinterpret_cast<decltype(cairo.name)>(::dlsym(library, #name)); \
  all = all && cairo.name != nullptr;
  VEMO_CAIRO_FUNCTIONS(VEMO_CAIRO_LOOK_UP)
#undef VEMO_CAIRO_LOOK_UP
  if (!all) {
    ::dlclose(library);
    return nullptr;
  }
  return &cairo;
}

}  // namespace

const CairoLibrary* cairoLibrary() {
  static const CairoLibrary* const loaded = load();
  return loaded;
}

}  // namespace vemo
