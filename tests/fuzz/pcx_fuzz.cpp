// PCX pictures: the check of a map's picture and the decoder take any bytes and leave
// only the 16 screen colours; a picture the check accepts opens for decoding; and the rows
// it decoded, run-length encoded line by line as the writer does and read back, are the
// same rows.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fuzz_common.h"
#include "mapfiles/picturecheck.h"
#include "mapmodel/raster.h"

namespace {

using namespace vemo;

bool decode(const std::string& path, Screen& screen) {
  PcxState pcx;
  std::string header(kPcxHeaderBufferSize, ' ');
  if (openPcx(pcx, path, header) != kPcxReady) return false;
  decodePcxToScreen(pcx, screen, 0);
  return true;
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
      const uint8_t* px = s.pixels.data() + pixelIndex(0, row);
      for (int i = 0; i < kPlaneBytes; ++i) {
        unsigned b = 0;
        for (int k = 0; k < 8; ++k) b = b << 1 | (px[i * 8 + k] >> plane & 1u);
        line[i] = static_cast<uint8_t>(b);
      }
      encodePcxLine(line, kPlaneBytes, out);
    }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool screenPicture = isScreenPicture(bytes);
  std::string path = fuzz::scratchFile("KARTE.PCX", data, size);
  static Screen first, again;
  std::fill(first.pixels.begin(), first.pixels.end(), 0);
  const bool opened = decode(path, first);
  ::unlink(path.c_str());
  if (screenPicture) fuzz::check(opened, "a picture the check accepts opens for decoding");
  // Eight pixels at a time: the loop runs once a word rather than once a pixel.
  uint64_t high = 0;
  for (size_t at = 0; at < first.pixels.size(); at += sizeof high) {
    uint64_t word;
    std::memcpy(&word, first.pixels.data() + at, sizeof word);
    high |= word;
  }
  fuzz::check((high & 0xF0F0F0F0F0F0F0F0u) == 0, "only the 16 screen colours");
  if (!screenPicture) return 0;

  // A picture that passes the check holds all its rows: they come back as decoded.
  const int lastRow =
      std::min(int(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8), kScreenHeight - 1);
  const std::string written = encodeRows(first, lastRow);
  fuzz::check(isScreenPicture(written), "the rows written again pass the check");
  // The writer's encoding never takes more than the loading reads of a picture.
  fuzz::check(written.size() <= largestScreenPicture(written),
              "the rows written again are within the largest picture the load reads");
  const std::string copy = fuzz::scratchFile(
      "COPY.PCX", reinterpret_cast<const uint8_t*>(written.data()), written.size());
  std::fill(again.pixels.begin(), again.pixels.end(), 0);
  fuzz::check(decode(copy, again), "the rows written again open");
  ::unlink(copy.c_str());
  const size_t rowsBytes = pixelIndex(0, lastRow + 1);
  fuzz::check(std::memcmp(again.pixels.data(), first.pixels.data(), rowsBytes) == 0,
              "the rows written again read back as the same rows");
  return 0;
}
