// The text screen: for every 8 x 14 text cell, the character and attribute last written
// there by the window kit. Tests and the script runner's text dump read it.
#pragma once

#include <array>
#include <cstdint>

namespace vemo {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 34;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

struct TextCell {
  uint8_t ch = ' ';  // code page 437
  uint8_t attr = 0x07;
};

struct TextScreen {
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  // column and row from 1, as the window kit counts them
  TextCell& at(int column, int row) {
    return cells[size_t((row - 1) * kTextColumns + (column - 1))];
  }
  const TextCell& at(int column, int row) const {
    return cells[size_t((row - 1) * kTextColumns + (column - 1))];
  }
};

}  // namespace vemo
