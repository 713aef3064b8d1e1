// PCX pictures: the check of a map's picture and the decoder take any bytes; a picture
// the check accepts opens for decoding, and decoding it twice gives the same screen.
#include <unistd.h>

#include "fuzz_common.h"
#include "map/raster.h"
#include "mapfiles/picturecheck.h"

namespace {

bool decode(const std::string& path, vemo::Screen& screen) {
  vemo::PcxState pcx;
  std::string header(vemo::kPcxHeaderBufferSize, ' ');
  if (vemo::openPcx(pcx, path, header) != -1) return false;
  vemo::decodePcxToScreen(pcx, screen, 0);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool screenPicture = isScreenPicture(bytes);
  std::string path = fuzz::scratchFile("KARTE.PCX", data, size);
  Screen first, second;
  const bool opened = decode(path, first);
  decode(path, second);
  ::unlink(path.c_str());
  if (screenPicture) fuzz::check(opened, "a picture the check accepts opens for decoding");
  fuzz::check(first.pixels == second.pixels, "decoding is the same every time");
  for (uint8_t p : first.pixels) fuzz::check(p < 16, "only the 16 screen colours");
  return 0;
}
