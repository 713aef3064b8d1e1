// Generates src/platform/font8x14.cpp, the 8 x 14 screen font in code page 437 order,
// from a Terminus 14-pixel PSF console font (Debian package console-setup-linux).
// Glyphs are looked up through the font's Unicode table; the few code page 437 symbols
// the fonts lack are drawn by hand below. Not part of the normal build; run from the
// repository root:
//   g++ -std=c++20 -O2 -I src tools/mkfont14/mkfont14.cpp src/platform/cp437.cpp -lz
//       -o /tmp/mkfont14
//   /tmp/mkfont14 src/platform/font8x14.cpp /usr/share/consolefonts/Uni2-Terminus14.psf.gz
//       /usr/share/consolefonts/Uni3-Terminus14.psf.gz
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using Glyph = std::array<uint8_t, 14>;

std::vector<uint8_t> readGzip(const char* path) {
  gzFile f = gzopen(path, "rb");
  if (!f) return {};
  std::vector<uint8_t> data;
  uint8_t buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  return data;
}

// Reads a PSF1 font of 8-pixel-wide, 14-row glyphs with a Unicode table into a map from
// code point to glyph. Returns false for any other kind of file.
bool readPsf1(const std::vector<uint8_t>& d, std::map<char32_t, Glyph>& glyphs) {
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || d[3] != 14) return false;
  int mode = d[2];
  size_t count = (mode & 1) ? 512 : 256;
  if (!(mode & 2)) return false;  // no Unicode table
  size_t pos = 4 + count * 14;
  for (size_t g = 0; g < count && pos + 1 < d.size(); ++g) {
    Glyph glyph;
    for (int r = 0; r < 14; ++r) glyph[r] = d[4 + g * 14 + r];
    bool inSequence = false;
    while (pos + 1 < d.size()) {
      unsigned u = d[pos] | (d[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;  // combining sequences are not used
      if (!inSequence && !glyphs.count(u)) glyphs[u] = glyph;
    }
  }
  return true;
}

// A glyph from 14 text rows of 8 characters ('#' = pixel set).
Glyph fromPicture(const char* const rows[14]) {
  Glyph g{};
  for (int r = 0; r < 14; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r][c] == '#') g[r] |= 0x80 >> c;
  return g;
}

// Hand-drawn glyphs for code page 437 symbols the Terminus fonts lack or show otherwise.
std::map<char32_t, Glyph> handDrawn() {
  std::map<char32_t, Glyph> m;
  const char* heart[14] = {"........", "........", "........", ".##.##..", "#######.",
                           "#######.", "#######.", ".#####..", "..###...", "...#....",
                           "........", "........", "........", "........"};
  const char* note[14] = {"........", "........", "..#####.", "..##..#.", "..#####.",
                          "..##....", "..##....", "..##....", ".###....", "####....",
                          ".##.....", "........", "........", "........"};
  const char* notes[14] = {"........", "........", ".#######", ".##...##", ".#######",
                           ".##...##", ".##...##", ".##...##", ".##..###", "###.####",
                           "###..##.", "##......", "........", "........"};
  const char* circle[14] = {"........", "........", "........", "........", "..####..",
                            ".##..##.", ".#....#.", ".#....#.", ".##..##.", "..####..",
                            "........", "........", "........", "........"};
  const char* right[14] = {"........", "........", "#.......", "###.....", "#####...",
                           "#######.", "########", "#######.", "#####...", "###.....",
                           "#.......", "........", "........", "........"};
  const char* left[14] = {"........", "........", ".......#", ".....###", "...#####",
                          ".#######", "########", ".#######", "...#####", ".....###",
                          ".......#", "........", "........", "........"};
  const char* bar[14] = {"........", "........", "........", "........", "........",
                         "........", "........", "........", "#######.", "#######.",
                         "#######.", "........", "........", "........"};
  m[0x2665] = fromPicture(heart);
  m[0x266A] = fromPicture(note);
  m[0x266B] = fromPicture(notes);
  m[0x25CB] = fromPicture(circle);
  m[0x25BA] = fromPicture(right);
  m[0x25C4] = fromPicture(left);
  m[0x25AC] = fromPicture(bar);
  // the fonts show the triangles as arrows
  const char* up[14] = {"........", "........", "........", "...#....", "..###...",
                        "..###...", ".#####..", ".#####..", "#######.", "#######.",
                        "........", "........", "........", "........"};
  const char* down[14] = {"........", "........", "........", "#######.", "#######.",
                          ".#####..", ".#####..", "..###...", "..###...", "...#....",
                          "........", "........", "........", "........"};
  m[0x25B2] = fromPicture(up);
  m[0x25BC] = fromPicture(down);
  Glyph inverseBullet, inverseCircle = fromPicture(circle);
  for (int r = 0; r < 14; ++r) {
    inverseBullet[r] = (r >= 5 && r <= 8) ? 0xE7 : 0xFF;  // a blank dot in a full cell
    inverseCircle[r] = static_cast<uint8_t>(~inverseCircle[r]);
  }
  m[0x25D8] = inverseBullet;
  m[0x25D9] = inverseCircle;
  Glyph dark, lower, leftHalf, rightHalf, upper;
  for (int r = 0; r < 14; ++r) {
    dark[r] = (r % 2) ? 0xDD : 0x77;  // three pixels of four set
    lower[r] = r >= 7 ? 0xFF : 0x00;
    upper[r] = r < 7 ? 0xFF : 0x00;
    leftHalf[r] = 0xF0;
    rightHalf[r] = 0x0F;
  }
  m[0x2593] = dark;
  m[0x2584] = lower;
  m[0x258C] = leftHalf;
  m[0x2590] = rightHalf;
  m[0x2580] = upper;
  return m;
}

// Box-drawing characters 179-218 are drawn here rather than taken from the font, which
// shows double lines as single ones. Arms: up, down, left, right; 0 none, 1 single, 2 double.
constexpr int kBoxArms[40][4] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}};

// Where one line of an arm stops at the cell centre. Single arms run through the centre;
// double arms are two lines one pixel either side of it. A line stops at the near line
// of a perpendicular arm on its own side (the inner line of a corner or T), or reaches
// the far line of one on the other side (the outer line). `dir` is -1 for arms coming
// from the top or left, +1 for the bottom or right; `low`/`high` are the perpendicular
// arms on the side of negative/positive offsets; `opposite` continues this arm's axis.
int lineStop(int style, int offset, int dir, int low, int high, int opposite, int centre) {
  if (style == 1) {
    if (low && high) return opposite ? centre : centre + dir * (low == 2);
    int perpendicular = low ? low : high;
    return centre - dir * (perpendicular == 2);
  }
  int same = offset < 0 ? low : high;
  int other = offset < 0 ? high : low;
  if (same) return centre + dir * (same == 2);
  if (other) return centre - dir * (other == 2);
  return centre;
}

Glyph boxGlyph(const int arms[4]) {
  const int cx = 3, cy = 6;
  const int up = arms[0], down = arms[1], left = arms[2], right = arms[3];
  Glyph g{};
  auto set = [&g](int x, int y) { g[y] |= 0x80 >> x; };
  for (int offset : {-1, 0, 1}) {
    auto drawn = [offset](int style) { return style && (style == 1) == (offset == 0); };
    if (drawn(up))
      for (int y = 0; y <= lineStop(up, offset, -1, left, right, down, cy); ++y)
        set(cx + offset, y);
    if (drawn(down))
      for (int y = lineStop(down, offset, 1, left, right, up, cy); y <= 13; ++y)
        set(cx + offset, y);
    if (drawn(left))
      for (int x = 0; x <= lineStop(left, offset, -1, up, down, right, cx); ++x)
        set(x, cy + offset);
    if (drawn(right))
      for (int x = lineStop(right, offset, 1, up, down, left, cx); x <= 7; ++x) set(x, cy + offset);
  }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mkfont14 OUT.cpp FONT.psf.gz...\n");
    return 2;
  }
  // Earlier fonts win; later ones fill in what they lack.
  std::map<char32_t, Glyph> glyphs;
  for (int i = 2; i < argc; ++i) {
    if (!readPsf1(readGzip(argv[i]), glyphs)) {
      std::fprintf(stderr, "mkfont14: %s is not a 14-row PSF1 font with a Unicode table\n",
                   argv[i]);
      return 1;
    }
  }
  std::map<char32_t, Glyph> drawn = handDrawn();
  std::array<Glyph, 256> font{};
  std::string missing;
  for (int code = 0; code < 256; ++code) {
    char32_t u = vemo::cp437ToUnicode(static_cast<uint8_t>(code));
    if (code == 0 || code == 255) u = 0x20;  // blank cells
    auto found = glyphs.find(u);
    if (code >= 179 && code <= 218) {
      font[code] = boxGlyph(kBoxArms[code - 179]);
    } else if (drawn.count(u)) {
      font[code] = drawn[u];
      missing += " " + std::to_string(code);
    } else if (found != glyphs.end()) {
      font[code] = found->second;
    } else {
      std::fprintf(stderr, "mkfont14: no glyph for code %d (U+%04X)\n", code, unsigned(u));
      return 1;
    }
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out,
               "// The 8 x 14 screen font in code page 437 order, generated by tools/mkfont14 "
               "from\n// Terminus Font (Uni2/Uni3-Terminus14, Debian package console-setup-linux), "
               "SIL Open Font\n// License 1.1, Copyright (c) 2010 Dimitar Toshkov Zhekov; see "
               "assets/font8x14.LICENSE.\n// Hand-drawn codes:%s. Do not edit: regenerate.\n"
               "#include \"platform/font8x14.h\"\n\nnamespace vemo {\n\n"
               "const uint8_t kFont8x14[256][14] = {\n",
               missing.c_str());
  for (int code = 0; code < 256; ++code) {
    std::fprintf(out, "    {");
    for (int r = 0; r < 14; ++r) std::fprintf(out, "0x%02X%s", font[code][r], r < 13 ? ", " : "");
    std::fprintf(out, "},  // %d\n", code);
  }
  std::fprintf(out, "};\n\n}  // namespace vemo\n");
  std::fclose(out);
  return 0;
}
