// VEMO3.FNT from assets/mapfont.txt: each glyph drawn as eight rows of four "#"/"."
// columns becomes four column bytes (bit 7 = top row) at offset 1 + 4 * (code - 32);
// byte 0 is unused, codes without a block stay blank.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "assetlines.h"
#include "mkdata.h"
#include "platform/cp437.h"

namespace mkdata {

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kRows = 8;
constexpr int kColumns = 4;
constexpr size_t kFontSize = 1 + kColumns * (kLastCode - kFirstCode + 1);  // 897

using FontBytes = std::array<uint8_t, kFontSize>;

bool isPixelRow(const std::string& text) {
  if (text.size() != kColumns) return false;
  for (char c : text)
    if (c != '#' && c != '.') return false;
  return true;
}

// "= CODE LABEL": the code; a label of one character must be that code's character.
int blockCode(const std::string& path, const AssetLine& line) {
  size_t end = 2;
  while (end < line.text.size() && line.text[end] != ' ') ++end;
  int code = -1;
  try {
    size_t used = 0;
    code = std::stoi(line.text.substr(2, end - 2), &used);
    if (used != end - 2) code = -1;
  } catch (const std::exception&) {
  }
  if (code < kFirstCode || code > kLastCode)
    assetError(path, line.number, "the code must be a number from 32 to 255");
  std::string label = end < line.text.size() ? line.text.substr(end + 1) : "";
  std::vector<char32_t> chars = vemo::decodeUtf8(label);
  if (chars.size() == 1 && chars[0] != vemo::cp437ToUnicode(static_cast<uint8_t>(code)))
    assetError(path, line.number,
               "the character shown is not that of code " + std::to_string(code));
  return code;
}

void setGlyphRow(FontBytes& font, int code, int row, const std::string& pixels) {
  for (int column = 0; column < kColumns; ++column)
    if (pixels[size_t(column)] == '#')
      font[size_t(1 + kColumns * (code - kFirstCode) + column)] |= 0x80 >> row;
}

FontBytes readFont(const std::string& path) {
  FontBytes font{};
  std::array<bool, kLastCode + 1> seen{};
  std::vector<AssetLine> lines = readAssetLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    const AssetLine& line = lines[i];
    if (line.text.empty() || line.text[0] == '#') continue;
    if (line.text.rfind("= ", 0) != 0)
      assetError(path, line.number, "expected a block header \"= CODE CHARACTER\"");
    int code = blockCode(path, line);
    if (seen[size_t(code)])
      assetError(path, line.number, "code " + std::to_string(code) + " drawn twice");
    seen[size_t(code)] = true;
    for (int row = 0; row < kRows; ++row) {
      if (i + 1 >= lines.size() || !isPixelRow(lines[i + 1].text))
        assetError(path, i + 1 < lines.size() ? lines[i + 1].number : line.number,
                   "a glyph needs eight rows of four \"#\" or \".\"");
      setGlyphRow(font, code, row, lines[++i].text);
    }
  }
  return font;
}

}  // namespace

void buildMapFont(const Paths& paths, const std::string& file) {
  std::string asset = (std::filesystem::path(paths.assets) / "mapfont.txt").string();
  FontBytes font = readFont(asset);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(font.data()), font.size());
  out.close();
  if (!out) throw AssetError(file + ": cannot be written");
}

}  // namespace mkdata
