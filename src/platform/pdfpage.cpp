// The PDF page through cairo (see pdfpage.h). Each picture is enlarged by whole pixels
// before it goes into the document and drawn without smoothing, so that every pixel
// prints as a square of the same colour whatever the printer's filter does with it.
#include "platform/pdfpage.h"

#include <cstring>

#include "platform/cairo_library.h"

namespace vemo {

namespace {

// Builds a one-page PDF in memory: cairo hands over the document piece by piece, and this callback
// appends each piece to the caller's vector. writePdfPage enlarges each picture into an image
// surface, scales that into its box and paints it. Pieces may arrive until the surface is
// finished, so the vector must outlive it and success is judged only after that.
cairo_status_t appendToDocument(void* closure, const unsigned char* data, unsigned int length) {
  auto& pdf = *static_cast<std::vector<uint8_t>*>(closure);
  pdf.insert(pdf.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The picture enlarged `repeat` times into an image surface of cairo; null when cairo
// cannot make one.
cairo_surface_t* enlargedPicture(const CairoLibrary& cairo, const PdfPicture& picture, int repeat) {
  // The caller destroys the surface returned. Cairo reports failure through the status of an error
  // surface, not a null pointer, and that surface is released too.
  cairo_surface_t* image = cairo.cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, picture.width * repeat, picture.height * repeat);
  if (cairo.cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo.cairo_surface_destroy(image);
    return nullptr;
  }
  cairo.cairo_surface_flush(image);
  unsigned char* data = cairo.cairo_image_surface_get_data(image);
  const size_t stride = static_cast<size_t>(cairo.cairo_image_surface_get_stride(image));
  const size_t r = static_cast<size_t>(repeat);
  for (size_t y = 0; y < static_cast<size_t>(picture.height); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * r * stride);
    const uint32_t* source = picture.pixels.data() + y * static_cast<size_t>(picture.width);
    for (size_t x = 0; x < static_cast<size_t>(picture.width); ++x) {
      // RGB24 keeps a pixel in 32 bits as 0xRRGGBB and ignores the top byte, so values are copied
      // unchanged. With repeat 3, source pixel 1 fills columns 3 to 5, and the finished row is
      // then copied to the two rows below.
      for (size_t i = 0; i < r; ++i) row[x * r + i] = source[x];
    }
    for (size_t i = 1; i < r; ++i) std::memcpy(data + (y * r + i) * stride, row, stride);
  }
  cairo.cairo_surface_mark_dirty(image);
  return image;
}

}  // namespace

bool writePdfPage(double width, double height, std::span<const PdfImage> images,
                  const std::string& title, std::vector<uint8_t>& pdf) {
  pdf.clear();
  const CairoLibrary* library = cairoLibrary();
  if (library == nullptr) return false;
  const CairoLibrary& cairo = *library;
  // Cairo objects remember their first error and ignore later drawing, so the steps below go
  // unchecked until the end.
  cairo_surface_t* page =
      cairo.cairo_pdf_surface_create_for_stream(appendToDocument, &pdf, width, height);
  cairo.cairo_pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo.cairo_pdf_surface_set_metadata(page, CAIRO_PDF_METADATA_CREATOR, "Vemo");
  cairo_t* cr = cairo.cairo_create(page);
  bool drawn = true;
  for (const PdfImage& image : images) {
    const PdfPicture& picture = *image.picture;
    if (picture.width <= 0 || picture.height <= 0 || image.repeat < 1) {
      drawn = false;
      break;
    }
    cairo_surface_t* pixels = enlargedPicture(cairo, picture, image.repeat);
    if (pixels == nullptr) {
      drawn = false;
      break;
    }
    const double w = picture.width * image.repeat, h = picture.height * image.repeat;
    cairo.cairo_save(cr);
    cairo.cairo_translate(cr, image.x, image.y);
    // Maps enlarged pixels to points: 100 pixels repeated 4 times in a box 200 points wide give a
    // scale of 200 / 400 = 0.5. Save and restore keep it from adding up over the images.
    cairo.cairo_scale(cr, image.width / w, image.height / h);
    cairo.cairo_set_source_surface(cr, pixels, 0, 0);
    // The filter belongs to the source pattern, so it is set after the source; a new source would
    // bring back the default.
    cairo.cairo_pattern_set_filter(cairo.cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo.cairo_rectangle(cr, 0, 0, w, h);
    cairo.cairo_fill(cr);
    cairo.cairo_restore(cr);
    // Cairo holds its own reference for as long as it needs the pixels.
    cairo.cairo_surface_destroy(pixels);
  }
  cairo.cairo_show_page(cr);
  drawn = drawn && cairo.cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo.cairo_destroy(cr);
  // Finishing writes the rest of the document through the callback, so the surface status is read
  // after it and before the surface is destroyed.
  cairo.cairo_surface_finish(page);
  const bool written = drawn && cairo.cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
  cairo.cairo_surface_destroy(page);
  // A failed page may already have delivered some bytes.
  if (!written) pdf.clear();
  return written;
}

}  // namespace vemo
