// Pixel primitives: lines and raster operations, the bounded flood fill, saved areas and
// the plane view.
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures.h"

namespace vemo {
namespace {

using testing::countColour;

// A busy, deterministic picture so that raster operations meet every colour.
Screen noisyScreen() {
  Screen s;
  uint32_t v = 12345;
  for (auto& p : s.pixels) {
    v = v * 1103515245u + 12345u;
    p = (v >> 16) & 0x0F;
  }
  return s;
}

TEST(DrawLine, XorDrawnTwiceRestoresTheScreen) {
  Screen s = noisyScreen();
  const auto before = s.pixels;
  const int lines[][4] = {{0, 0, 639, 479}, {639, 0, 0, 479}, {10, 10, 300, 11},
                          {5, 400, 5, 20},  {600, 3, 2, 3},   {-50, -20, 700, 500}};
  for (auto& l : lines) {
    drawLine(s, l[0], l[1], l[2], l[3], 0x0F, RasterOp::Xor);
    EXPECT_NE(s.pixels, before);
    drawLine(s, l[0], l[1], l[2], l[3], 0x0F, RasterOp::Xor);
    EXPECT_EQ(s.pixels, before) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
}

TEST(DrawLine, RasterOperationsCombineColourIndices) {
  Screen s;
  const struct {
    RasterOp op;
    uint8_t expect;
  } cases[] = {{RasterOp::Replace, 0x3},
               {RasterOp::And, 0xA & 0x3},
               {RasterOp::Or, 0xA | 0x3},
               {RasterOp::Xor, 0xA ^ 0x3}};
  for (auto& c : cases) {
    setPixel(s, 7, 7, 0xA);
    drawLine(s, 7, 7, 7, 7, 0x3, c.op);
    EXPECT_EQ(getPixel(s, 7, 7), c.expect);
  }
}

TEST(DrawLine, HorizontalRightToLeftSetsSamePixelsAndOnePointSetsOne) {
  Screen a, b;
  drawLine(a, 10, 20, 300, 20, 5);
  drawLine(b, 300, 20, 10, 20, 5);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(countColour(a, 5), 291);

  Screen one;
  drawLine(one, 100, 200, 100, 200, 9);
  EXPECT_EQ(countColour(one, 9), 1);
  EXPECT_EQ(getPixel(one, 100, 200), 9);
}

TEST(DrawLine, PathHasMajorPlusOnePixelsOneAStepAndBothEnds) {
  Screen s;
  drawLine(s, 3, 4, 23, 11, 1);  // x-major: 21 pixels, one per column
  EXPECT_EQ(countColour(s, 1), 21);
  EXPECT_EQ(getPixel(s, 3, 4), 1);
  EXPECT_EQ(getPixel(s, 23, 11), 1);
  for (int x = 3; x <= 23; ++x) {
    int inColumn = 0;
    for (int y = 0; y < 20; ++y) inColumn += getPixel(s, x, y) == 1;
    EXPECT_EQ(inColumn, 1) << x;
  }
  Screen t;
  drawLine(t, 50, 90, 41, 10, 2);  // y-major going up-left
  EXPECT_EQ(countColour(t, 2), 81);
  EXPECT_EQ(getPixel(t, 50, 90), 2);
  EXPECT_EQ(getPixel(t, 41, 10), 2);
}

TEST(FloodFill, StaysInsideAClosedOnePixelOutline) {
  Screen s;
  // A diamond drawn with diagonal lines: a 4-connected fill must not slip between the
  // diagonal steps.
  drawLine(s, 100, 50, 150, 100, 4);
  drawLine(s, 150, 100, 100, 150, 4);
  drawLine(s, 100, 150, 50, 100, 4);
  drawLine(s, 50, 100, 100, 50, 4);
  floodFill(s, 100, 100, 6, 4, {0, 0, 639, 479});
  EXPECT_EQ(getPixel(s, 100, 100), 6);
  EXPECT_EQ(getPixel(s, 0, 0), 0);
  EXPECT_EQ(getPixel(s, 100, 49), 0);
  EXPECT_EQ(getPixel(s, 151, 100), 0);
  // Deep inside is filled, and nothing beyond the outline is.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      int d = std::abs(x - 100) + std::abs(y - 100);
      if (d <= 48) {
        ASSERT_EQ(getPixel(s, x, y), 6) << x << "," << y;
      } else if (d > 50) {
        ASSERT_EQ(getPixel(s, x, y), 0) << x << "," << y;
      }
    }
}

TEST(FloodFill, SpreadsOverOtherColoursAndStopsAtClipAndFillColour) {
  Screen s;
  fillBox(s, {10, 10, 40, 40}, 3);  // other colours are filled over
  fillBox(s, {60, 10, 70, 40}, 6);  // already fill colour: counts as done
  drawLine(s, 80, 0, 80, 479, 4);   // border
  floodFill(s, 20, 20, 6, 4, {0, 0, 200, 479});
  EXPECT_EQ(getPixel(s, 10, 10), 6);
  EXPECT_EQ(getPixel(s, 79, 479), 6);
  EXPECT_EQ(getPixel(s, 81, 5), 0);   // beyond the border
  EXPECT_EQ(getPixel(s, 300, 5), 0);  // beyond the clip too

  Screen c;
  floodFill(c, 5, 5, 2, 15, {2, 3, 20, 30});
  EXPECT_EQ(countColour(c, 2), 19 * 28);
  Screen outside;
  floodFill(outside, 50, 50, 2, 15, {2, 3, 20, 30});  // seed outside the clip
  EXPECT_EQ(countColour(outside, 2), 0);
  // A seed on the fill colour already is skipped: the land layer's many sea seeds in one
  // water area cost one fill.
  const std::vector<uint8_t> before = s.pixels;
  floodFill(s, 20, 20, 6, 4, {0, 0, 639, 479});
  EXPECT_EQ(s.pixels, before);
}

TEST(FloodFill, ReachesEveryPocketBetweenWalls) {
  // A comb of walls with gaps forces spans to be re-entered from above and below.
  Screen s;
  for (int x = 20; x < 200; x += 6)
    drawLine(s, x, (x / 6) % 2 ? 20 : 25, x, (x / 6) % 2 ? 175 : 180, 4);
  drawBox(s, {10, 10, 210, 190}, 4);
  floodFill(s, 15, 15, 9, 4, {0, 0, 639, 479});
  for (int y = 11; y < 190; ++y)
    for (int x = 11; x < 210; ++x) ASSERT_NE(getPixel(s, x, y), 0) << x << "," << y;
  EXPECT_EQ(getPixel(s, 5, 5), 0);
}

TEST(SavedArea, RestoresExactlyAndPlaneRowsRoundTrip) {
  Screen s = noisyScreen();
  const Rect r{-5, 470, 30, 485};  // partly off the screen
  const auto before = s.pixels;
  auto saved = saveArea(s, r);
  fillBox(s, r, 0);
  restoreArea(s, r, saved);
  EXPECT_EQ(s.pixels, before);

  uint8_t planes[4][kPlaneBytes];
  for (int p = 0; p < 4; ++p) readPlaneRow(s, 33, p, planes[p]);
  EXPECT_EQ((planes[0][0] >> 7) & 1, getPixel(s, 0, 33) & 1);  // bit 7 = leftmost pixel
  EXPECT_EQ(planes[3][79] & 1, (getPixel(s, 639, 33) >> 3) & 1);
  Screen t;
  for (int p = 0; p < 4; ++p) writePlaneRow(t, 33, p, planes[p]);
  for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(getPixel(t, x, 33), getPixel(s, x, 33));
}

}  // namespace
}  // namespace vemo
