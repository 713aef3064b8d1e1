// The drawing library cairo, loaded when the program first writes a PDF page rather than
// linked: it brings fonts, pixel and window libraries into every start, and only a print
// to a queue with a driver needs it. Its functions are looked up once, all or none; the
// declarations come from the library's headers.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

namespace vemo {

// The functions of the library the PDF page uses.
#define VEMO_CAIRO_FUNCTIONS(X)          \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_metadata)      \
  X(cairo_image_surface_create)          \
  X(cairo_image_surface_get_data)        \
  X(cairo_image_surface_get_stride)      \
  X(cairo_surface_flush)                 \
  X(cairo_surface_mark_dirty)            \
  X(cairo_surface_finish)                \
  X(cairo_surface_status)                \
  X(cairo_surface_destroy)               \
  X(cairo_create)                        \
  X(cairo_destroy)                       \
  X(cairo_status)                        \
  X(cairo_save)                          \
  X(cairo_restore)                       \
  X(cairo_translate)                     \
  X(cairo_scale)                         \
  X(cairo_set_source_surface)            \
  X(cairo_get_source)                    \
  X(cairo_pattern_set_filter)            \
  X(cairo_rectangle)                     \
  X(cairo_fill)                          \
  X(cairo_show_page)

struct CairoLibrary {
#define VEMO_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
  VEMO_CAIRO_FUNCTIONS(VEMO_CAIRO_POINTER)
#undef VEMO_CAIRO_POINTER
};

// The library's file name.
inline constexpr const char* kCairoLibraryName = "libcairo.so.2";

// The library with every function found, loaded at the first call; null when it is not
// installed or lacks one of them.
const CairoLibrary* cairoLibrary();

}  // namespace vemo
