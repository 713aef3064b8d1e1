// The map file record: the world window of a saved map, the one 128-byte record of a
// ".KTE" file.
//
//   offset  size  field
//   0       4     west   IEEE single, little-endian (longitude of the left edge)
//   4       4     north  (latitude of the top edge)
//   8       4     east   (longitude of the right edge)
//   12      4     south  (latitude of the bottom edge)
//   16      2     reserved word: not interpreted, passed on from the last file read
//   18      110   padding: written as zeros, ignored when read
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vemo {

inline constexpr int kMapFileRecordLength = 128;
inline constexpr int kMapFileDataLength = 18;  // bytes that carry data

struct MapFileRecord {
  float west = 0, north = 0, east = 0, south = 0;
  std::array<uint8_t, 2> reserved{};
};

using MapFileBytes = std::array<uint8_t, kMapFileRecordLength>;

MapFileBytes encodeMapFile(const MapFileRecord& r);
// Decodes the first 18 bytes of a file's content; false when there are fewer.
bool decodeMapFile(std::string_view bytes, MapFileRecord& out);

// The zoom's smallest selection: 15 pixels of a window. The smallest window it can make
// holds at least this many distinct singles between two opposite edges.
inline constexpr int kMinimumWindowSteps = 15;

// True when the record's window can be drawn: every edge a finite number, west < east
// and south < north, each pair of edges at least kMinimumWindowSteps singles apart.
bool isDrawableWindow(const MapFileRecord& r);

}  // namespace vemo
