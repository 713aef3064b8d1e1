// The text form of the map font (assets/mapfont.txt): one block a character, a header
// "= CODE LABEL" and eight rows of four "#" (set) or "." (clear) pixels, top row first.
// The data builder makes VEMO3.FNT from it, and the program carries its own copy of it
// for the glyphs that a short or missing font file lacks.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace vemo {

inline constexpr size_t kMapFontBytes = 897;  // byte 0 unused, then 4 column bytes per code
using MapFontBytes = std::array<uint8_t, kMapFontBytes>;

// A fault of the text, with the number (from 1) of the line that shows it.
struct MapFontTextError : std::runtime_error {
  MapFontTextError(int lineNumber, const std::string& message)
      : std::runtime_error(message), line(lineNumber) {}
  int line;
};

// The font file's bytes: four column bytes per glyph (bit 7 = top row) at offset
// 1 + 4 * (code - 32); codes without a block stay blank. Raises MapFontTextError.
MapFontBytes parseMapFontText(std::string_view text);

// The program's own copy: the map font as the bundled asset draws it.
const MapFontBytes& builtinMapFont();

}  // namespace vemo
