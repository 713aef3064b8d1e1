// The small map font: loading the font file, glyph placement, advancing and clipping.
#include "map/mapfont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "map/mapfonttext.h"
#include "map/mapview.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/viewport.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

using testing::countColour;

// A font whose glyph for `code` is the given four column bytes.
MapFont fontWith(uint8_t code, std::array<uint8_t, 4> columns, uint8_t colour = 12) {
  MapFont f;
  for (size_t j = 0; j < 4; ++j) f.glyphs[1 + 4 * size_t(code - 32) + j] = columns[j];
  f.textColour = colour;
  return f;
}

TEST(MapFont, LoadReadsUpToTheBufferAndTakesWhatTheFileLacksFromTheCopy) {
  // The program's own copy draws every letter of the place names.
  const MapFontBytes& copy = builtinMapFont();
  for (char ch : std::string_view("AZaz\x84\x94\x81\xE1")) {
    const auto c = static_cast<uint8_t>(ch);
    uint8_t any = 0;
    for (size_t j = 1; j <= 4; ++j) any |= copy[4 * size_t(c - 32) + j];
    EXPECT_NE(any, 0) << "the copy has a glyph for code " << int(c);
  }

  testing::TempDir dir;
  const fs::path p = dir / "VEMO3.FNT";
  testing::writeFile(p, std::string(10, '\x5A'));  // shorter than a font
  MapFont f;
  f.glyphs.fill(0xEE);
  loadFont(f, p.string());
  EXPECT_EQ(f.glyphs[9], 0x5A);
  for (size_t i : {size_t(10), size_t(4 * ('A' - 32) + 1), size_t(896)}) {
    EXPECT_EQ(f.glyphs[i], copy[i]) << i;
  }

  testing::writeFile(p, std::string(1000, '\x11'));  // longer: 897 read
  loadFont(f, p.string());
  EXPECT_EQ(f.glyphs[896], 0x11);

  fs::remove(p);
  loadFont(f, p.string());
  EXPECT_TRUE(fs::exists(p));
  EXPECT_EQ(fs::file_size(p), 0u);
  EXPECT_TRUE(std::equal(f.glyphs.begin(), f.glyphs.end(), copy.begin()));

  EXPECT_EQ(testing::errorOf([&] { loadFont(f, "/nonexistent-dir/VEMO3.FNT"); }), 76);

  // The copy is the very font the data builder writes.
  const fs::path built = fs::path(VEMO_RUN_DIR) / "VEMO3.FNT";
  loadFont(f, built.string());
  EXPECT_EQ(fs::file_size(built), kMapFontBytes);
  EXPECT_TRUE(std::equal(f.glyphs.begin(), f.glyphs.end(), copy.begin()));
}

TEST(MapFont, GlyphBitsLandOneColumnRightOfThePosition) {
  Screen s;
  setViewport(s, {2, 16, 358, 478});  // pixel coordinates relative to the viewport
  MapFont f = fontWith('A', {0x80 | 0x01, 0, 0, 0x40});
  drawChar(s, f, 'A', 10.0f, 20.0f);
  EXPECT_EQ(countColour(s, 12), 3);
  EXPECT_EQ(getPixel(s, 2 + 21, 16 + 10), 12);  // top row
  EXPECT_EQ(getPixel(s, 2 + 21, 16 + 17), 12);  // bottom row
  EXPECT_EQ(getPixel(s, 2 + 24, 16 + 11), 12);  // fourth column, second row

  // The same through the map's world window: the glyph sits right of the place's pixel.
  Screen m;
  MapView v;
  applyMapView(m, v);
  drawChar(m, f, 'A', 51.15f, 10.6f);  // the place's pixel is (180, 247)
  EXPECT_EQ(getPixel(m, 181, 247), 12);
  EXPECT_EQ(getPixel(m, 181, 254), 12);
  EXPECT_EQ(getPixel(m, 180, 247), 0);
}

TEST(MapFont, TextAdvancesFivePixelsACharacterAndIsClippedAtTheEdge) {
  Screen s;
  MapView v;
  applyMapView(s, v);
  MapFont f = fontWith('X', {0xFF, 0xFF, 0xFF, 0xFF});
  const struct {
    std::string text;
    int pixels;  // of colour 12
  } cases[] = {{"", 0}, {" ", 0}, {"X", 32}, {"X X", 64}, {std::string("\x01X", 2), 32}};
  for (auto& c : cases) {
    clearScreen(s);
    float x = 8.1234f;
    const double before = worldToExactPixel(s.view, x, 50.0f).x;
    drawText(s, f, c.text, 50.0f, x);
    EXPECT_NEAR(worldToExactPixel(s.view, x, 50.0f).x - before, 5.0 * double(c.text.size()), 1e-3)
        << c.text;
    EXPECT_EQ(countColour(s, 12), c.pixels) << c.text;
  }

  // Starting 3 pixels left of the right edge: only columns up to 358 are drawn.
  clearScreen(s);
  float x = screenToWorld(v, 355, 100).lon;
  const float y = screenToWorld(v, 355, 100).lat;
  drawText(s, f, "XX", y, x);
  for (int yy = 100; yy < 108; ++yy) {
    EXPECT_EQ(getPixel(s, 356, yy), 12);
    EXPECT_EQ(getPixel(s, 358, yy), 12);
    EXPECT_EQ(getPixel(s, 359, yy), 0);
  }
  EXPECT_EQ(countColour(s, 12), 3 * 8);
}

}  // namespace
}  // namespace vemo
