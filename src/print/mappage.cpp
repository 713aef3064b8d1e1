// The map window as a PDF page (see mappage.h).
#include "print/mappage.h"

#include <algorithm>
#include <cmath>

#include "platform/font8x14.h"
#include "platform/screen.h"

namespace vemo {

namespace {

// Turns the map part of a screen frame and a caption into two pixel pictures, works out their
// places on the paper in points, and hands both to the PDF writer. The pictures come first,
// because the layout is computed from their pixel sizes; the layout then receives pointers to
// them. Colours are packed as 0xRRGGBB throughout.
constexpr uint32_t kPaper = 0xFFFFFF, kInk = 0x000000;
constexpr double kPointsPerInch = 72;
constexpr int kGlyphWidth = 8, kGlyphHeight = 14;  // the screen font
constexpr double kCaptionPixel = 0.75;             // points: 10.5 points high
constexpr double kCaptionGap = 4;                  // points between map and caption
// Height kept free below the map: 4 + 0.75 * 14 = 14.5 points.
constexpr double kCaptionBand = kCaptionGap + kCaptionPixel * kGlyphHeight;

// The enlargement that gives a pixel `size` points wide at least `dpi` dots an inch.
int dotsFor(int dpi, double size) {
  // Rounded up so that the density never falls below `dpi`: at 120 dpi a pixel of 0.75 points
  // needs 1.25 dots and gets 2. A size of 0 still gives 1.
  return std::max(1, static_cast<int>(std::ceil(dpi * size / kPointsPerInch)));
}

uint32_t rgbOf(uint8_t colour) {
  const Rgb& c = kPalette[colour & 0x0F];
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

}  // namespace

PdfPicture mapPicture(const FrameBuffer& frame, uint8_t land, bool patterns, bool colour) {
  PdfPicture picture;
  // Only the left part of each row is taken; the row start below still steps by the full frame
  // width.
  picture.width = std::min(kMapWindowWidth, frame.width);
  picture.height = frame.height;
  picture.pixels.reserve(static_cast<size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row =
        frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t c = row[x] & 0x0F;
      uint32_t rgb = 0;
      if (!patterns) {
        // Here the printer's colour ability plays no part: the page is black and white either way.
        rgb = c == land ? kPaper : kInk;
      } else if (colour) {
        rgb = rgbOf(c);
      } else {
        rgb = patternDot(c, x, y) ? kInk : kPaper;
      }
      picture.pixels.push_back(rgb);
    }
  }
  return picture;
}

PdfPicture captionPicture(const std::string& caption) {
  PdfPicture picture;
  picture.width = kGlyphWidth * static_cast<int>(caption.size());
  picture.height = kGlyphHeight;
  picture.pixels.assign(static_cast<size_t>(picture.width * picture.height), kPaper);
  for (size_t i = 0; i < caption.size(); ++i) {
    // The cast keeps codes above 127 from becoming negative indexes where char is signed.
    const uint8_t* glyph = kFont8x14[static_cast<uint8_t>(caption[i])];
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The highest bit is the leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01.
        if (glyph[y] & (0x80 >> x))
          picture.pixels[static_cast<size_t>(y * picture.width) + i * kGlyphWidth +
                         static_cast<size_t>(x)] = kInk;
      }
    }
  }
  return picture;
}

MapPageLayout mapPageLayout(const PageTarget& target, const MapPageChoice& choice, int width,
                            int height, int captionLength) {
  MapPageLayout l;
  // Across: the paper turned a quarter clockwise, its margins with it.
  double left = target.left, right = target.right, top = target.top, bottom = target.bottom;
  l.pageWidth = target.width;
  l.pageHeight = target.height;
  if (choice.landscape) {
    std::swap(l.pageWidth, l.pageHeight);
    // In a clockwise turn the bottom edge becomes the left one and the left edge the top. The
    // values are read from `target`, so none is overwritten before it is used.
    left = target.bottom, right = target.top, top = target.left, bottom = target.right;
  }
  const double areaWidth = l.pageWidth - left - right;
  const double areaHeight = l.pageHeight - top - bottom - kCaptionBand;
  // The smaller ratio fits both directions and keeps the shape: a 360 x 476 map on 720 x 476
  // points gets min(2, 1) = 1 point a pixel. Margins that leave no room give 0, not a negative
  // size.
  const double scale = std::max(0.0, std::min(areaWidth / width, areaHeight / height));
  PdfImage& map = l.map;
  map.width = scale * width;
  map.height = scale * height;
  map.x = left + (areaWidth - map.width) / 2;
  map.y = top;
  map.repeat = dotsFor(choice.dpi, scale);

  // The caption's pixels as large as fits the line, at most kCaptionPixel.
  const double glyphs = std::max(1, captionLength) * kGlyphWidth;
  // A caption of 50 characters is 400 pixels wide: at 0.75 it takes 300 points, and on a line of
  // 200 points the pixel shrinks to 0.5. An empty caption counts as one character, which avoids a
  // division by zero.
  const double pixel = std::min(kCaptionPixel, areaWidth / glyphs);
  PdfImage& caption = l.caption;
  caption.width = pixel * glyphs;
  caption.height = pixel * kGlyphHeight;
  caption.x = map.x;
  caption.y = map.y + map.height + kCaptionGap;
  caption.repeat = dotsFor(choice.dpi, pixel);
  return l;
}

bool writeMapPage(const FrameBuffer& frame, uint8_t land, const PageTarget& target,
                  const MapPageChoice& choice, const std::string& caption, const std::string& title,
                  std::vector<uint8_t>& pdf) {
  const PdfPicture map = mapPicture(frame, land, choice.patterns, target.colour);
  const PdfPicture line = captionPicture(caption);
  MapPageLayout l =
      mapPageLayout(target, choice, map.width, map.height, static_cast<int>(caption.size()));
  // The images hold only pointers, so `map` and `line` must outlive the writePdfPage call. Both
  // pointers are set before the array below copies the images.
  l.map.picture = &map;
  l.caption.picture = &line;
  const PdfImage images[] = {l.map, l.caption};
  return writePdfPage(l.pageWidth, l.pageHeight, images, title, pdf);
}

}  // namespace vemo
