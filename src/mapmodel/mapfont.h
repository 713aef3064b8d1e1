// The small map font: 224 glyphs of 4 x 8 pixels read from the font file, drawn pixel by
// pixel in world coordinates so that map text is clipped to the viewport like the map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace vemo {

inline constexpr size_t kMapFontSize = 897;  // byte 0 unused, then 4 column bytes per code 32-255
inline constexpr int kMapFontCellWidth = 5;  // a one-pixel gap, then four glyph columns

struct MapFont {
  std::array<uint8_t, kMapFontSize> glyphs{};
  uint8_t textColour = 15;    // the current text colour, a copy of the settings' text colour
  uint8_t secondColour = 15;  // white, the second colour of map text
};

// Reads up to 897 bytes of the font file; the bytes a shorter file lacks come from the
// program's own copy of the map font. A missing file is created empty (all glyphs then
// the copy's); other file failures raise their file error number.
void loadFont(MapFont& font, const std::string& path);
// Draws one glyph in the text colour with its cell's top-left corner at world point (x, y).
// Codes below 32 have no glyph and draw nothing.
void drawChar(Screen& s, const MapFont& font, uint8_t code, float y, float x);
// Draws code page 437 text from world point (x, y); x is advanced past the last cell,
// five pixels a character, so that writing can continue there.
void drawText(Screen& s, const MapFont& font, std::string_view text, float y, float& x);

}  // namespace vemo
