// Reading the text form of the map font, and the program's own copy of it.
#include "mapmodel/mapfonttext.h"

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace vemo {

// Turns a drawn text of glyph blocks into the packed column bytes a map font holds. The text is
// cut into numbered lines, then one index walks them: a header gives the code, and the eight rows
// after it set that glyph's bits. A malformed block throws MapFontTextError with a line number.
// The built-in copy is parsed on first use and shared afterwards.
extern const char kMapFontAssetText[];  // assets/mapfont.txt, embedded at build time

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kRows = 8;
constexpr int kColumns = 4;

struct TextLine {
  int number;
  std::string_view text;
};

// The views point into `text`, which must outlive the result.
std::vector<TextLine> splitLines(std::string_view text) {
  std::vector<TextLine> lines;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({++number, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool isPixelRow(std::string_view text) {
  if (text.size() != kColumns) return false;
  for (char c : text)
    if (c != '#' && c != '.') return false;
  return true;
}

// "= CODE LABEL": the code; a label of one character must be that code's character.
int blockCode(const TextLine& line) {
  size_t end = 2;
  while (end < line.text.size() && line.text[end] != ' ') ++end;
  int code = -1;
  const std::string digits(line.text.substr(2, end - 2));
  // Text without leading digits or too large a number makes stoi throw, leaving -1 for the range
  // check to refuse; "65x" fails on `used`.
  try {
    size_t used = 0;
    code = std::stoi(digits, &used);
    if (used != digits.size()) code = -1;
  } catch (const std::exception&) {
  }
  if (code < kFirstCode || code > kLastCode)
    throw MapFontTextError(line.number, "the code must be a number from 32 to 255");
  std::string label(end < line.text.size() ? line.text.substr(end + 1) : "");
  std::vector<char32_t> chars = decodeUtf8(label);
  // A missing or longer label is not compared.
  if (chars.size() == 1 && chars[0] != cp437ToUnicode(static_cast<uint8_t>(code)))
    throw MapFontTextError(line.number,
                           "the character shown is not that of code " + std::to_string(code));
  return code;
}

// Each byte is one column, top row in the high bit: code 65, column 2, row 3 sets 0x10 in byte 1 +
// 4 * 33 + 2 = 135.
void setGlyphRow(MapFontBytes& font, int code, int row, std::string_view pixels) {
  for (int column = 0; column < kColumns; ++column)
    if (pixels[size_t(column)] == '#')
      font[size_t(1 + kColumns * (code - kFirstCode) + column)] |= uint8_t(0x80 >> row);
}

}  // namespace

MapFontBytes parseMapFontText(std::string_view text) {
  // Codes without a block stay blank, and byte 0 stays zero.
  MapFontBytes font{};
  std::array<bool, kLastCode + 1> seen{};
  const std::vector<TextLine> lines = splitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    // Pixel rows starting with "#" are not mistaken for comments, because the inner loop consumes
    // them.
    if (line.text.empty() || line.text[0] == '#') continue;
    if (line.text.rfind("= ", 0) != 0)
      throw MapFontTextError(line.number, "expected a block header \"= CODE CHARACTER\"");
    const int code = blockCode(line);
    if (seen[size_t(code)])
      throw MapFontTextError(line.number, "code " + std::to_string(code) + " drawn twice");
    seen[size_t(code)] = true;
    for (int row = 0; row < kRows; ++row) {
      if (i + 1 >= lines.size() || !isPixelRow(lines[i + 1].text))
        throw MapFontTextError(i + 1 < lines.size() ? lines[i + 1].number : line.number,
                               "a glyph needs eight rows of four \"#\" or \".\"");
      // Advancing `i` here makes the outer loop resume after the glyph's last row.
      setGlyphRow(font, code, row, lines[++i].text);
    }
  }
  return font;
}

const MapFontBytes& builtinMapFont() {
  static const MapFontBytes font = parseMapFontText(kMapFontAssetText);
  return font;
}

}  // namespace vemo
