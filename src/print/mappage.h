// The map window as one PDF page, for a printer that prints pages (a print queue with a
// driver or a driverless one) rather than the raster output's byte stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pdfpage.h"
#include "platform/printer.h"
#include "print/rasterprint.h"

namespace vemo {

// The map window: the screen left of the place panels, all its rows.
inline constexpr int kMapWindowWidth = 360;

struct MapPageChoice {
  bool landscape = true;  // "quer": the page lies across
  bool patterns = false;  // "als Muster"; else "Farben schwarz"
  int dpi = 120;          // at least this many dots an inch for every screen pixel
};

// The colour of each pixel of the map window on the page: "als Muster" the screen's
// colours on a colour printer and the raster output's patterns on one that is not;
// "Farben schwarz" the land as paper and everything else black.
PdfPicture mapPicture(const FrameBuffer& frame, uint8_t land, bool patterns, bool colour);

// The map and its caption line on the page, in points; the pictures are filled in by
// writeMapPage.
struct MapPageLayout {
  double pageWidth = 0, pageHeight = 0;
  PdfImage map, caption;
};

// Where the map window (width x height pixels) and a caption of `captionLength`
// characters of the screen font go on the printable area of the target's paper: the map
// as large as it fits with its shape kept, the caption line below it; both with at least
// the chosen dots an inch for each of their pixels.
MapPageLayout mapPageLayout(const PageTarget& target, const MapPageChoice& choice, int width,
                            int height, int captionLength);

// The caption (code page 437) in the screen font, black on paper.
PdfPicture captionPicture(const std::string& caption);

// The page: the map window of `frame` and the caption (code page 437). False when it
// cannot be written (cairo missing).
bool writeMapPage(const FrameBuffer& frame, uint8_t land, const PageTarget& target,
                  const MapPageChoice& choice, const std::string& caption, const std::string& title,
                  std::vector<uint8_t>& pdf);

}  // namespace vemo
