// ".KTE" map files: any bytes decode or are refused as short; a decoded record encodes
// back to its 18 data bytes and zeros; a window called drawable maps to finite pixels,
// and the map drawn through it stays inside the viewport: lines, points, circles and
// fills between world points picked by the bytes after the record (each coordinate from
// two window widths before the window to two after it).
#include <algorithm>
#include <cmath>

#include "data/mapfilerecord.h"
#include "fuzz_common.h"
#include "platform/viewport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MapFileRecord r;
  const bool decoded = decodeMapFile(bytes, r);
  fuzz::check(decoded == (size >= size_t(kMapFileDataLength)), "only a short file is refused");
  if (!decoded) return 0;
  MapFileBytes back = encodeMapFile(r);
  for (size_t i = 0; i < back.size(); ++i)
    fuzz::check(back[i] == (i < size_t(kMapFileDataLength) ? data[i] : 0),
                "the record encodes back to its bytes");
  if (!isDrawableWindow(r)) return 0;
  static Screen screen;
  fuzz::fillScreen(screen, 0);
  setViewport(screen, {2, 16, 358, 478});
  setWorldWindow(screen, r.west, r.north, r.east, r.south);
  ExactPixel tl = worldToExactPixel(screen.view, r.west, r.north);
  ExactPixel br = worldToExactPixel(screen.view, r.east, r.south);
  fuzz::check(
      std::isfinite(tl.x) && std::isfinite(tl.y) && std::isfinite(br.x) && std::isfinite(br.y),
      "a drawable window maps to finite pixels");
  fuzz::check(std::fabs(tl.x - 2) < 1 && std::fabs(br.x - 358) < 1 && std::fabs(tl.y - 16) < 1 &&
                  std::fabs(br.y - 478) < 1,
              "a drawable window's corners are the viewport's");
  const uint8_t* pick = data + std::min(size, size_t(kMapFileRecordLength));
  const uint8_t* end = data + size;
  auto coordinate = [&](float low, float high) {
    const double t = (pick < end ? *pick++ : 0) / 51.0 - 2.0;
    return static_cast<float>(low + t * (double(high) - low));
  };
  float px = r.west, py = r.north;
  bool painted = false;
  for (int i = 0; i < 16 && pick < end; ++i) {
    const float x = coordinate(r.west, r.east), y = coordinate(r.south, r.north);
    const uint8_t what = pick < end ? *pick++ : 0;
    switch (what % 4) {
      case 0:
        worldLine(screen, px, py, x, y, 14);
        break;
      case 1:
        worldPset(screen, x, y, 14);
        break;
      case 2:
        worldCircle(screen, x, y, (r.east - r.west) * float(what) / 256.0f, 14);
        break;
      case 3:  // one fill an input: a fill of the whole viewport costs as much as all the rest
        if (!painted) worldPaint(screen, x, y, 9, 14);
        painted = true;
        break;
    }
    px = x, py = y;
  }
  fuzz::check(fuzz::untouchedOutside(screen, 0), "the map never draws outside the viewport");
  return 0;
}
