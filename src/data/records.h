// The record layouts of the tables: a place, a base-map point and a help line.
// Strings are fixed-length, blank-padded code page 437 bytes; coordinates are fixed-point
// values holding the degrees times 10000.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vemo {

template <size_t N>
using FixedText = std::array<char, N>;

// One row of DORTE; 66 bytes in the table's record layout.
struct PlaceRecord {
  FixedText<6> F1{};   // postal code
  FixedText<20> F2{};  // place name
  int64_t F3 = 0;      // longitude x 10000; 0 = no position ("nicht fixiert")
  int64_t F4 = 0;      // latitude x 10000
  int16_t F5 = 0;      // highlight flag
  int16_t F6 = 0;      // marker size value
  FixedText<10> F7{};  // hit counter as text
  FixedText<10> F8{};  // free text
  // Not part of the layout: the identity of the table row the record was read from
  // (0 for a record not read from a table), so that the very row can be found again.
  int64_t rowId = 0;
};
inline constexpr int kPlaceRecordLength = 66;

// One row of DLand, DRiver or DRoad; 17 bytes.
struct MapPoint {
  int64_t LAENGE = 0;  // longitude x 10000 (latitude in seed rows)
  int64_t BREITE = 0;  // latitude x 10000 (longitude in seed rows)
  FixedText<1> TYP{};  // "1" starts a polyline, "2" is a sea seed, anything else a vertex
};
inline constexpr int kMapPointLength = 17;

// One row of HelpText; 92 bytes.
struct HelpLine {
  FixedText<30> THEMA{};
  int16_t ZEILE = 0;
  FixedText<60> HELPMSG{};
};
inline constexpr int kHelpLineLength = 92;

// Writes text into a fixed field, blank-padded, cut at the field's length.
template <size_t N>
void setText(FixedText<N>& field, std::string_view text) {
  field.fill(' ');
  for (size_t i = 0; i < N && i < text.size(); ++i) field[i] = text[i];
}
template <size_t N>
std::string getText(const FixedText<N>& field) {
  return std::string(field.data(), N);
}
// A text without leading and trailing blanks.
inline std::string trimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}
// The field's text without leading and trailing blanks.
template <size_t N>
std::string trimmedText(const FixedText<N>& field) {
  return trimBlanks(std::string_view(field.data(), N));
}

inline float fixedToSingle(int64_t v) {
  return static_cast<float>(static_cast<double>(v) / 10000.0);
}

}  // namespace vemo
