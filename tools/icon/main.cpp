// mkicon MAP.PCX SIZE OUT.png [SIZE OUT.png ...]: the program's icon from its own
// drawing. The map window of a saved map picture (the standard map) is scaled to fit a
// SIZE x SIZE square, each icon pixel the average colour of the screen pixels it covers;
// the square's sides beside the map stay transparent.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "mapmodel/mapview.h"
#include "mapmodel/raster.h"
#include "platform/png.h"

namespace {

using namespace vemo;

constexpr int kMinSize = 16, kMaxSize = 1024;

struct Region {
  int left, top, width, height;
};
constexpr Region kMapWindow{kMapViewLeft, kMapViewTop, kMapViewRight - kMapViewLeft + 1,
                            kMapViewBottom - kMapViewTop + 1};

// The average colour of the screen pixels [x0, x1) x [y0, y1), fully opaque.
void averageInto(const Screen& screen, int x0, int y0, int x1, int y1, uint8_t* rgba) {
  unsigned r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb& c = kPalette[screen.pixels[pixelIndex(x, y)] & 15];
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  if (n == 0) return;
  rgba[0] = static_cast<uint8_t>(r / n);
  rgba[1] = static_cast<uint8_t>(g / n);
  rgba[2] = static_cast<uint8_t>(b / n);
  rgba[3] = 255;
}

std::vector<uint8_t> iconPixels(const Screen& screen, int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  // The map window is taller than wide: its height fills the square.
  const double scale = static_cast<double>(kMapWindow.height) / size;
  const int width = static_cast<int>(kMapWindow.width / scale + 0.5);
  const int offset = (size - width) / 2;
  for (int ty = 0; ty < size; ++ty)
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = kMapWindow.left + static_cast<int>(tx * scale);
      const int x1 =
          kMapWindow.left + std::min(kMapWindow.width, static_cast<int>((tx + 1) * scale));
      const int y0 = kMapWindow.top + static_cast<int>(ty * scale);
      const int y1 =
          kMapWindow.top + std::min(kMapWindow.height, static_cast<int>((ty + 1) * scale));
      averageInto(screen, x0, y0, std::max(x1, x0 + 1), std::max(y1, y0 + 1),
                  &rgba[(static_cast<size_t>(ty) * static_cast<size_t>(size) +
                         static_cast<size_t>(offset + tx)) *
                        4]);
    }
  return rgba;
}

bool writeIcon(const Screen& screen, int size, const std::string& path) {
  const std::vector<uint8_t> png = encodeRgbaPng(size, size, iconPixels(screen, size));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::cerr << "usage: mkicon MAP.PCX SIZE OUT.png [SIZE OUT.png ...]\n";
    return 2;
  }
  PcxState pcx;
  std::string header(kPcxHeaderBufferSize, ' ');
  if (openPcx(pcx, argv[1], header) != kPcxReady) {
    std::cerr << "mkicon: cannot read the picture " << argv[1] << "\n";
    return 1;
  }
  Screen screen;
  decodePcxToScreen(pcx, screen, 0);
  for (int i = 2; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (size < kMinSize || size > kMaxSize) {
      std::cerr << "mkicon: a size from " << kMinSize << " to " << kMaxSize << ", not " << argv[i]
                << "\n";
      return 2;
    }
    if (!writeIcon(screen, size, argv[i + 1])) {
      std::cerr << "mkicon: cannot write " << argv[i + 1] << "\n";
      return 1;
    }
  }
  return 0;
}
