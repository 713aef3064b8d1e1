// A small PNG writer for palette pictures: screenshots of the 16-colour screen.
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
// Writes the screen (all 480 rows) with the screen colours; false when writing fails.
bool writeScreenPng(const std::string& path, const Screen& screen);

}  // namespace vemo
