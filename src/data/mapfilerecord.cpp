// Encoding, decoding and the plausibility check of the map file record.
#include "data/mapfilerecord.h"

#include <bit>
#include <cmath>

namespace vemo {

namespace {

void putSingle(uint8_t* p, float v) {
  const auto bits = std::bit_cast<uint32_t>(v);
  // Shifting the value rather than copying memory gives the same byte order on any host: 1.0f,
  // 0x3F800000, is stored as 00 00 80 3F.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float getSingle(std::string_view bytes, size_t at) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i)
    bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return std::bit_cast<float>(bits);
}

// `high` lies at least kMinimumWindowSteps singles above `low`.
bool roomBetween(float low, float high) {
  float edge = low;
  for (int i = 0; i < kMinimumWindowSteps; ++i) {
    // Tested before each step, so edges exactly 15 singles apart pass, while at 14 the last test
    // finds edge equal to high and fails.
    if (!(edge < high)) return false;
    edge = std::nextafter(edge, high);
  }
  return true;
}

}  // namespace

MapFileBytes encodeMapFile(const MapFileRecord& r) {
  MapFileBytes b{};
  putSingle(b.data() + 0, r.west);
  putSingle(b.data() + 4, r.north);
  putSingle(b.data() + 8, r.east);
  putSingle(b.data() + 12, r.south);
  b[16] = r.reserved[0];
  b[17] = r.reserved[1];
  return b;
}

bool decodeMapFile(std::string_view bytes, MapFileRecord& out) {
  // getSingle checks no bounds itself, so this must come first; on failure `out` stays untouched.
  if (bytes.size() < static_cast<size_t>(kMapFileDataLength)) return false;
  out.west = getSingle(bytes, 0);
  out.north = getSingle(bytes, 4);
  out.east = getSingle(bytes, 8);
  out.south = getSingle(bytes, 12);
  out.reserved = {static_cast<uint8_t>(bytes[16]), static_cast<uint8_t>(bytes[17])};
  return true;
}

bool isDrawableWindow(const MapFileRecord& r) {
  // An infinite upper edge would pass roomBetween, since every finite single lies below it.
  for (float edge : {r.west, r.north, r.east, r.south})
    if (!std::isfinite(edge)) return false;
  return roomBetween(r.west, r.east) && roomBetween(r.south, r.north);
}

}  // namespace vemo
