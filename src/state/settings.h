// The settings record: every preference that outlives a run, 127 bytes little-endian,
// kept as record 1 (128 bytes) of the settings file "C1.PDT".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/records.h"

namespace vemo {

inline constexpr int kSettingsLength = 127;
inline constexpr int kSettingsRecordLength = 128;

struct ProgramSettings {
  float homeWest = 0, homeNorth = 0, homeEast = 0, homeSouth = 0;  // offsets 0-15
  int16_t colourBorders = 0;                                       // 16
  int16_t colourSea = 0;                                           // 18
  int16_t colourRivers = 0;                                        // 20
  int16_t colourLand = 0;                                          // 22
  int16_t colourPlaces = 0;                                        // 24
  int16_t colourRoads = 0;                                         // 26
  int16_t colourText = 0;                                          // 28
  int16_t colourPlacesHighlighted = 0;                             // 30
  FixedText<2> reserved32{};                                       // 32
  FixedText<2> reserved34{};                                       // 34
  int16_t colourFilePlaces = 0;                                    // 36
  int16_t colourFilePlacesHighlighted = 0;                         // 38
  FixedText<30> lastMapFile{};                                     // 40
  FixedText<2> reserved70{};                                       // 70
  int16_t roundPlz = 0;                                            // 72
  int32_t showNeighbours = 0;                                      // 74
  FixedText<2> reserved78{};                                       // 78
  FixedText<3> printResolution{};                                  // 80
  int16_t printerPort = 0;                                         // 83
  int16_t countHits = 0;                                           // 85
  FixedText<2> reserved87{};                                       // 87
  int16_t markerScale = 0;                                         // 89
  FixedText<30> delimiterText{};                                   // 91
  FixedText<2> reserved121{};                                      // 121
  FixedText<2> reserved123{};                                      // 123
  FixedText<2> reserved125{};                                      // 125
};

using SettingsBytes = std::array<char, kSettingsLength>;

// A colour of the settings as the 16-colour screen takes it: its low four bits. A record
// from elsewhere may hold any number there; a colour no pixel can have would, for example,
// let the sea fill run over the whole map.
inline uint8_t screenColour(int colour) {
  return static_cast<uint8_t>(colour & 15);
}

// The settings a new installation starts with (also what a missing file gives).
ProgramSettings defaultSettings();

SettingsBytes encodeSettings(const ProgramSettings& s);
// Decodes a record; a shorter input keeps what it has and takes the rest from the
// defaults, a longer one is cut at 127 bytes.
ProgramSettings decodeSettings(std::string_view bytes);

// Reads record 1 of the settings file. A missing file is created empty and the defaults
// are used; other failures raise their file error number (52-76).
ProgramSettings readSettingsFile(const std::string& path);
// Writes the settings as record 1: the 127 bytes and one padding byte (the file's own
// byte 127 when it had one, else 0). Failures raise their file error number.
void writeSettingsFile(const std::string& path, const ProgramSettings& s);

}  // namespace vemo
