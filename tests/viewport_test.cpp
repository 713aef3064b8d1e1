// World-coordinate drawing: lines clipped to the viewport along their own pixels, points,
// circles and the fill bounded by the viewport.
#include "platform/viewport.h"

#include <gtest/gtest.h>

#include <random>

#include "fixtures.h"

namespace vemo {
namespace {

using testing::countColour;

bool inside(Rect r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

TEST(ClippedLine, SetsExactlyThePixelsOfTheWholeLineInsideTheClip) {
  const Rect clip{2, 16, 358, 478};
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-700, 1300);
  for (int n = 0; n < 2000; ++n) {
    int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    if (n % 5 == 0) y2 = y1;  // horizontal lines too
    // The reference: the unclipped line on a screen big enough for it, cut afterwards.
    Screen whole, clipped;
    drawLine(whole, x1, y1, x2, y2, 7);
    drawClippedLine(clipped, x1, y1, x2, y2, 7, RasterOp::Replace, clip);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (!inside(clip, x, y)) whole.pixels[pixelIndex(x, y)] = 0;
    ASSERT_EQ(clipped.pixels, whole.pixels) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST(WorldLine, CrossingTheEdgeDrawsUpToTheEdgeAndFarEndsStillDraw) {
  Screen s;
  setViewport(s, {2, 16, 358, 478});
  setWorldWindow(s, 5.7f, 55.3f, 15.5f, 47.0f);
  worldLine(s, 10.0f, 51.0f, 30.0f, 51.0f, 4);  // leaves through the right edge
  int row = worldToPixel(s.view, 10.0f, 51.0f).y;
  EXPECT_EQ(getPixel(s, 358, row), 4);
  EXPECT_EQ(getPixel(s, 359, row), 0);
  EXPECT_EQ(countColour(s, 4), 358 - worldToPixel(s.view, 10.0f, 51.0f).x + 1);

  // Both ends a million degrees away: the visible part is the whole width of the viewport.
  Screen far;
  setViewport(far, {2, 16, 358, 478});
  setWorldWindow(far, 5.7f, 55.3f, 15.5f, 47.0f);
  worldLine(far, -1e6f, 50.0f, 1e6f, 50.0f, 9);
  EXPECT_EQ(countColour(far, 9), 357);
  worldLine(far, 10.5f - 1e6f, 51.0f - 1e6f, 10.5f + 1e6f, 51.0f + 1e6f, 10);  // diagonal
  EXPECT_EQ(getPixel(far, 177, 255), 10);  // the ideal line crosses row 255 at x = 176.6
  EXPECT_GT(countColour(far, 10), 300);
  worldLine(far, 100.0f, 100.0f, 200.0f, 300.0f, 11);  // wholly outside
  EXPECT_EQ(countColour(far, 11), 0);
}

TEST(WorldDrawing, PointsCirclesAndFillStayInTheViewport) {
  Screen s;
  setViewport(s, {10, 20, 109, 119}, 1, 15);
  EXPECT_EQ(countColour(s, 1), 100 * 100);
  EXPECT_EQ(countColour(s, 15), 4 * 101);  // frame just outside the viewport
  EXPECT_EQ(getPixel(s, 9, 19), 15);
  // Without a world window coordinates are pixels from the viewport's corner.
  worldPset(s, 0, 0, 3);
  worldPset(s, -1, 0, 3);
  EXPECT_EQ(getPixel(s, 10, 20), 3);
  EXPECT_EQ(getPixel(s, 9, 20), 15);

  setWorldWindow(s, 0.0f, 10.0f, 10.0f, 0.0f);  // 10 pixels (rounded: 9.9) a unit
  worldCircle(s, 0.0f, 5.0f, 2.0f, 4);          // radius 20 pixels, half cut off
  EXPECT_EQ(getPixel(s, 10 + 20, worldToPixel(s.view, 0.0f, 5.0f).y), 4);
  EXPECT_EQ(getPixel(s, 10 - 20, worldToPixel(s.view, 0.0f, 5.0f).y), 0);

  worldPaint(s, 50.0f, 50.0f, 6, 4);  // outside the viewport: nothing
  EXPECT_EQ(countColour(s, 6), 0);
  worldPaint(s, 8.0f, 8.0f, 6, 4);  // outside the circle: the rest of the viewport
  EXPECT_EQ(getPixel(s, 109, 119), 6);
  EXPECT_EQ(getPixel(s, 9, 50), 15);
  EXPECT_EQ(getPixel(s, 12, worldToPixel(s.view, 0.0f, 5.0f).y), 1);  // inside the circle
}

}  // namespace
}  // namespace vemo
