// ".KTE" map files: any bytes decode or are refused as short; a decoded record encodes
// back to its 18 data bytes and zeros; a window called drawable maps to finite pixels.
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
  Screen screen;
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
  return 0;
}
