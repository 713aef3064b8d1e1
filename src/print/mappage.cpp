// The map window as a PDF page (see mappage.h).
#include "print/mappage.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace vemo {

namespace {

constexpr uint32_t kPaper = 0xFFFFFF, kInk = 0x000000;
constexpr double kPointsPerInch = 72;
constexpr double kCaptionSize = 9;                   // points
constexpr double kCaptionBand = 2.2 * kCaptionSize;  // the caption line and its gap

uint32_t rgbOf(uint8_t colour) {
  const Rgb& c = kPalette[colour & 0x0F];
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

}  // namespace

PdfPicture mapPicture(const FrameBuffer& frame, uint8_t land, bool patterns, bool colour) {
  PdfPicture picture;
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

PdfPageLayout mapPageLayout(const PageTarget& target, const MapPageChoice& choice, int width,
                            int height) {
  PdfPageLayout l;
  // Across: the paper turned a quarter clockwise, its margins with it.
  double left = target.left, right = target.right, top = target.top, bottom = target.bottom;
  l.pageWidth = target.width;
  l.pageHeight = target.height;
  if (choice.landscape) {
    std::swap(l.pageWidth, l.pageHeight);
    left = target.bottom, right = target.top, top = target.left, bottom = target.right;
  }
  const double areaWidth = l.pageWidth - left - right;
  const double areaHeight = l.pageHeight - top - bottom - kCaptionBand;
  const double scale = std::max(0.0, std::min(areaWidth / width, areaHeight / height));
  l.width = scale * width;
  l.height = scale * height;
  l.x = left + (areaWidth - l.width) / 2;
  l.y = top;
  // Each screen pixel is `scale` points wide: at least dpi * scale / 72 dots.
  l.repeat = std::max(1, static_cast<int>(std::ceil(choice.dpi * scale / kPointsPerInch)));
  l.captionX = l.x;
  l.captionSize = kCaptionSize;
  l.captionBaseline = l.y + l.height + 1.5 * kCaptionSize;
  return l;
}

bool writeMapPage(const FrameBuffer& frame, uint8_t land, const PageTarget& target,
                  const MapPageChoice& choice, const std::string& caption, const std::string& title,
                  std::vector<uint8_t>& pdf) {
  const PdfPicture picture = mapPicture(frame, land, choice.patterns, target.colour);
  const PdfPageLayout layout = mapPageLayout(target, choice, picture.width, picture.height);
  return writePdfPage(picture, layout, caption, title, pdf);
}

}  // namespace vemo
