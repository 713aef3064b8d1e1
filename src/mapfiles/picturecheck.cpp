// Walks the picture's run-length data the way the decoder reads it (a run may continue
// into the next plane line, a byte above 0xC0 is a count) without drawing, and counts
// the bytes it would deliver.
#include "mapfiles/picturecheck.h"

#include <algorithm>
#include <cstdint>

#include "mapmodel/raster.h"
#include "platform/screen.h"

namespace vemo {

namespace {

int byteAt(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]);
}
int wordAt(std::string_view b, size_t at) {
  return byteAt(b, at) | (byteAt(b, at + 1) << 8);
}

// The rows the decoder fills: from row 0 to y max, at most the screen's last row.
int rowsOf(std::string_view header) {
  return std::min(wordAt(header, 10), kScreenHeight - 1) + 1;
}

constexpr int kPlanes = 4;
constexpr size_t kMostBytesPerDataByte = 2;  // a count byte of one and the data byte

}  // namespace

bool isScreenPicture(std::string_view bytes) {
  if (bytes.size() < kPcxHeaderSize) return false;
  if (byteAt(bytes, 2) != 1 || byteAt(bytes, 3) != 1 || byteAt(bytes, 65) != kPlanes) return false;
  if (wordAt(bytes, 66) != kPlaneBytes) return false;
  long needed = long{rowsOf(bytes)} * kPlanes * kPlaneBytes;
  for (size_t at = kPcxHeaderSize; needed > 0; ++at) {
    if (at >= bytes.size()) return false;
    const int b = byteAt(bytes, at);
    if (b > 0xC0) {
      if (++at >= bytes.size()) return false;
      needed -= b - 0xC0;
    } else {
      --needed;
    }
  }
  return true;
}

size_t largestScreenPicture(std::string_view header) {
  if (header.size() < kPcxHeaderSize) return kPcxHeaderSize;
  return kPcxHeaderSize + size_t(rowsOf(header)) * kPlanes * kPlaneBytes * kMostBytesPerDataByte;
}

}  // namespace vemo
