// The small map font: loading the font file, glyph placement, advancing and clipping.
#include "mapmodel/mapfont.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/tablestore.h"
#include "fixtures.h"
#include "mapmodel/mapfonttext.h"
#include "mapmodel/mapview.h"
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

// The glyph drawing as the font's description gives it: every set bit through the world
// point of its exact pixel, set and clipped there.
void referenceText(Screen& s, const MapFont& font, std::string_view text, float y, float x) {
  const Viewport& v = s.view;
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    const ExactPixel e = worldToExactPixel(v, x, y);
    const double px = e.x - v.left, py = e.y - v.top;
    for (int j = 1; code >= 32 && j <= 4; ++j) {
      const uint8_t b = font.glyphs[size_t(4 * (code - 32) + j)];
      for (int r = 0; r < 8; ++r) {
        if (!(b & (0x80 >> r))) continue;
        float wx, wy;
        pixelToWorld(v, v.left + px + j, v.top + py + r, wx, wy);
        worldPset(s, wx, wy, font.textColour);
      }
    }
    float wy;
    pixelToWorld(v, v.left + px + kMapFontCellWidth, v.top + py, x, wy);
  }
}

TEST(MapFont, GlyphsCopiedFromTheCellsPixelAreThoseSetThroughWorldCoordinates) {
  // Every bundled place's name at the home window and in two zoom windows whose edges
  // cut through names, pixel for pixel.
  TableStore tables;
  open(tables, (fs::path(VEMO_RUN_DIR) / "C1.MDB").string(), "DORTE", Layout::Place, 1);
  std::vector<PlaceRecord> places;
  for (moveFirst(tables, 1); !eof(tables, 1); moveNext(tables, 1))
    retrieve(tables, 1, places.emplace_back());
  ASSERT_GT(places.size(), 10000u);
  MapFont font;
  loadFont(font, (fs::path(VEMO_RUN_DIR) / "VEMO3.FNT").string());
  font.textColour = 0;
  const struct {
    float west, north, east, south;
  } windows[] = {{5.7f, 55.3f, 15.5f, 47.0f},
                 {6.4123f, 51.9377f, 8.1017f, 50.5069f},
                 {13.2311f, 52.6123f, 13.5171f, 52.3702f}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.west);
    MapView v;
    v.west = w.west;
    v.north = w.north;
    v.east = w.east;
    v.south = w.south;
    Screen fast, reference;
    applyMapView(fast, v, 7);
    applyMapView(reference, v, 7);
    for (const PlaceRecord& p : places) {
      const std::string name = trimmedText(p.F2);
      const float lon = fixedToSingle(p.F3), lat = fixedToSingle(p.F4);
      float x = lon;
      drawText(fast, font, name, lat, x);
      referenceText(reference, font, name, lat, lon);
    }
    EXPECT_LT(countColour(fast, 0), kScreenWidth * kScreenHeight);
    EXPECT_GT(countColour(fast, 0), 1000);
    EXPECT_TRUE(fast.pixels == reference.pixels);
  }

  // Cells on exact half pixels, where rounding halves to even folds neighbouring columns
  // and rows onto one pixel: the same there too.
  const MapFont full = fontWith('X', {0xFF, 0xFF, 0xFF, 0xFF});
  for (float x : {10.5f, 11.5f, 11.25f, 351.5f}) {
    for (float y : {20.5f, 21.5f, 457.5f}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      Screen fast, reference;
      setViewport(fast, {2, 16, 358, 478});
      setViewport(reference, {2, 16, 358, 478});
      float advanced = x;
      drawText(fast, full, "XX", y, advanced);
      referenceText(reference, full, "XX", y, x);
      EXPECT_TRUE(fast.pixels == reference.pixels);
    }
  }
  // On the home window, cells a few millionths of a pixel from a half, where a column's
  // single-precision world point rounds the other way than its exact position.
  for (float x : {5.71376371f, 5.741292f, 5.82387638f}) {
    SCOPED_TRACE(x);
    MapView v;
    Screen fast, reference;
    applyMapView(fast, v);
    applyMapView(reference, v);
    float advanced = x;
    drawText(fast, full, "XXX", 50.0f, advanced);
    referenceText(reference, full, "XXX", 50.0f, x);
    EXPECT_TRUE(fast.pixels == reference.pixels);
  }
}

}  // namespace
}  // namespace vemo
