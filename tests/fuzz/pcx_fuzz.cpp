// PCX pictures: the check of a map's picture and the decoder take any bytes and leave
// only the 16 screen colours; a picture the check accepts opens for decoding; and the rows
// it decoded, run-length encoded line by line as the writer does and read back, are the
// same rows.
#include <algorithm>
#include <cstring>

#include "fuzz_common.h"
#include "mapfiles/picturecheck.h"
#include "mapmodel/raster.h"

namespace {

using namespace vemo;

// Decodes the picture held in `bytes` (read from memory, not from a file).
bool decode(std::string_view bytes, Screen& screen) {
  PcxState pcx;
  static std::string header;
  header.assign(kPcxHeaderBufferSize, ' ');
  if (openPcx(pcx, fuzz::memoryStream(bytes.data(), bytes.size()), header) != kPcxReady)
    return false;
  decodePcxToScreen(pcx, screen, 0);
  return true;
}

// True when no pixel has a colour beyond the 16 of the screen; eight pixels at a time.
VEMO_FUZZ_ORACLE bool onlyScreenColours(const Screen& s) {
  // Outside the sanitizers the vector's calls are not inlined: taken once, not a word.
  const uint8_t* pixels = s.pixels.data();
  const size_t count = s.pixels.size();
  uint64_t high = 0;
  for (size_t at = 0; at < count; at += sizeof high) {
    uint64_t word;
    std::memcpy(&word, pixels + at, sizeof word);
    high |= word;
  }
  return (high & 0xF0F0F0F0F0F0F0F0u) == 0;
}

// The bits of `plane` of each 8 pixels of the row from `px` on, as the row's plane line:
// the bit of each of 8 pixels (one a byte) gathered by one multiply, the first pixel the
// line byte's highest bit.
VEMO_FUZZ_ORACLE void planeLine(const uint8_t* px, int plane, uint8_t* line) {
  for (int i = 0; i < kPlaneBytes; ++i) {
    uint64_t pixels;
    std::memcpy(&pixels, px + i * 8, sizeof pixels);
    const uint64_t bits = pixels >> plane & 0x0101010101010101u;
    line[i] = static_cast<uint8_t>(bits * 0x8040201008040201u >> 56);
  }
}

// Rows 0 to `lastRow` of the screen as a 4-plane picture, each plane line encoded by the
// writer's line encoder.
std::string encodeRows(const Screen& s, int lastRow) {
  std::string out(kPcxHeaderSize, '\0');
  const auto word = [&](size_t at, int v) {
    out[at] = static_cast<char>(v & 0xff);
    out[at + 1] = static_cast<char>(v >> 8);
  };
  out[0] = 0x0A, out[1] = 5, out[2] = 1, out[3] = 1;
  word(8, kScreenWidth - 1);
  word(10, lastRow);
  out[65] = 4;
  word(66, kPlaneBytes);
  uint8_t line[kPlaneBytes];
  for (int row = 0; row <= lastRow; ++row)
    for (int plane = 0; plane < 4; ++plane) {
      planeLine(s.pixels.data() + pixelIndex(0, row), plane, line);
      encodePcxLine(line, kPlaneBytes, out);
    }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool screenPicture = isScreenPicture(bytes);
  static Screen first, again;
  fuzz::fillScreen(first, 0);
  const bool opened = decode(bytes, first);
  if (screenPicture) fuzz::check(opened, "a picture the check accepts opens for decoding");
  fuzz::check(onlyScreenColours(first), "only the 16 screen colours");
  if (!screenPicture) return 0;

  // A picture that passes the check holds all its rows: they come back as decoded.
  const int lastRow =
      std::min(int(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8), kScreenHeight - 1);
  const std::string written = encodeRows(first, lastRow);
  fuzz::check(isScreenPicture(written), "the rows written again pass the check");
  // The writer's encoding never takes more than the loading reads of a picture.
  fuzz::check(written.size() <= largestScreenPicture(written),
              "the rows written again are within the largest picture the load reads");
  fuzz::fillScreen(again, 0);
  fuzz::check(decode(written, again), "the rows written again open");
  const size_t rowsBytes = pixelIndex(0, lastRow + 1);
  fuzz::check(std::memcmp(again.pixels.data(), first.pixels.data(), rowsBytes) == 0,
              "the rows written again read back as the same rows");
  return 0;
}
