// A small PNG writer: palette pictures (screenshots of the 16-colour screen) and
// black-and-white pictures (printer previews).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace vemo {

// The PNG file bytes of a width x height picture of palette indices (8 bits a pixel).
std::vector<uint8_t> encodePalettePng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const Rgb> palette);
// The PNG file bytes of a black-and-white picture, one byte a pixel (non-zero = black),
// as a 1-bit greyscale image.
std::vector<uint8_t> encodeBitmapPng(int width, int height, std::span<const uint8_t> dots);
// The PNG file bytes of a width x height picture of 8-bit red, green, blue and alpha
// values, four bytes a pixel (the program's icon).
std::vector<uint8_t> encodeRgbaPng(int width, int height, std::span<const uint8_t> rgba);
// Writes the screen (all 480 rows) with the screen colours; false when writing fails.
bool writeScreenPng(const std::string& path, const Screen& screen);

}  // namespace vemo
