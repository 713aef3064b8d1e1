// Raster primitives: the fast line and PCX pictures written and read back.
#include "mapmodel/raster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/draw.h"
#include "platform/errors.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

Screen busyScreen(int rows = kScreenHeight) {
  Screen s;
  s.rows = rows;
  uint32_t v = 99;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      v = v * 1664525u + 1013904223u;
      // long plain stretches and noise, so that runs and single bytes both occur
      s.pixels[pixelIndex(x, y)] =
          (x / 37 + y / 11) % 3 ? uint8_t((x / 64 + y) & 15) : uint8_t((v >> 24) & 15);
    }
  return s;
}

using testing::readFile;
using testing::writeFile;

// A 128-byte header of a one-row picture with the given encoding and bits per pixel.
std::string smallHeader(int encoding, int bitsPerPixel = 1, int yMax = 0) {
  std::string h(128, '\0');
  h[0] = 0x0A, h[1] = 5, h[2] = char(encoding), h[3] = char(bitsPerPixel);
  h[8] = char(0x7F), h[9] = 2;  // x max 639
  h[10] = char(yMax);
  h[65] = 4, h[66] = 80;
  return h;
}

TEST(FastLine, ColourWordSelectsOperationAndXorTwiceRestores) {
  Screen s = busyScreen();
  const auto before = s.pixels;
  fastLine(s, 639, 479, 0, 0, kXorPointer);
  fastLine(s, 639, 479, 0, 0, kXorPointer);
  EXPECT_EQ(s.pixels, before);

  Screen t;
  fastLine(t, 5, 5, 5, 5, 0x0009);
  fastLine(t, 5, 5, 5, 5, 0x1006);  // OR
  EXPECT_EQ(getPixel(t, 5, 5), 0x0F);
  fastLine(t, 5, 5, 5, 5, 0x0803);  // AND
  EXPECT_EQ(getPixel(t, 5, 5), 0x03);
}

TEST(FastLine, OffScreenCoordinatesRaiseError5) {
  Screen s;
  for (const auto& end : {std::pair{-1, 0}, {640, 0}, {0, 480}, {0, -1}}) {
    const int x = end.first, y = end.second;  // plain names: lambdas capture them
    EXPECT_EQ(testing::errorOf([&] { fastLine(s, 10, 10, x, y, 0x000F); }), 5) << x << "," << y;
  }
  s.rows = 350;
  EXPECT_THROW(fastLine(s, 0, 350, 0, 0, 0x000F), CriticalError);
}

TEST(Pcx, WrittenPictureReadsBackExactlyWithTheListedHeader) {
  for (int rows : {480, 350}) {
    testing::TempDir dir;
    const fs::path p = dir / "roundtrip.pcx";
    PcxState state;
    Screen s = busyScreen(rows);
    ASSERT_EQ(saveScreenPcx(state, s, p.string()), kPcxSaved);
    const std::string file = readFile(p);
    ASSERT_GT(file.size(), 128u);
    const auto* h = reinterpret_cast<const uint8_t*>(file.data());
    EXPECT_EQ(h[0], 0x0A);
    EXPECT_EQ(h[1], 5);
    EXPECT_EQ(h[2], 1);
    EXPECT_EQ(h[3], 1);
    EXPECT_EQ(h[8] | h[9] << 8, 639);
    EXPECT_EQ(h[10] | h[11] << 8, rows - 1);
    EXPECT_EQ(h[12] | h[13] << 8, 640);
    EXPECT_EQ(h[14] | h[15] << 8, rows);
    EXPECT_EQ(h[16 + 3 * 6 + 1], 0x55);  // brown's green
    EXPECT_EQ(h[65], 4);
    EXPECT_EQ(h[66] | h[67] << 8, 80);

    std::string header(836, ' ');
    Screen back;
    ASSERT_EQ(openPcx(state, p.string(), header), kPcxReady);
    EXPECT_EQ(header.substr(0, 68), file.substr(0, 68));
    EXPECT_EQ(header.substr(68), std::string(768, ' '));
    decodePcxToScreen(state, back, 0);
    EXPECT_FALSE(state.file);
    if (rows == 480) {
      EXPECT_EQ(back.pixels, s.pixels);
    } else {
      EXPECT_TRUE(
          std::equal(s.pixels.begin(), s.pixels.begin() + 350 * kScreenWidth, back.pixels.begin()));
      EXPECT_EQ(getPixel(back, 100, 350), 0);  // rows past y max stay untouched
    }
  }
}

TEST(Pcx, RunsNeverCrossALineAndHighBytesAreEscaped) {
  const struct {
    std::vector<uint8_t> line;
    std::vector<uint8_t> encoded;
  } cases[] = {
      {std::vector<uint8_t>(64, 0x11), {0xFF, 0x11, 0x11}},  // 63-run, then a single byte
      {{0xC5}, {0xC1, 0xC5}},
      {{0xC0, 0xBF}, {0xC1, 0xC0, 0xBF}},
      {{0x00, 0x00, 0xFF}, {0xC2, 0x00, 0xC1, 0xFF}},
      {std::vector<uint8_t>(126, 0xEE), {0xFF, 0xEE, 0xFF, 0xEE}},
  };
  for (auto& c : cases) {
    std::string out;
    encodePcxLine(c.line.data(), int(c.line.size()), out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), c.encoded) << c.line.size();
  }
  // A whole screen of one colour: each plane line of 80 bytes is a 63-run and a 17-run.
  testing::TempDir dir;
  const fs::path p = dir / "plain.pcx";
  PcxState state;
  Screen s;
  clearScreen(s, 5);
  ASSERT_EQ(saveScreenPcx(state, s, p.string()), kPcxSaved);
  const std::string file = readFile(p);
  EXPECT_EQ(file.size(), 128u + 480 * 4 * 4);
  EXPECT_EQ(file.substr(128, 8), std::string("\xFF\xFF\xD1\xFF\xFF\x00\xD1\x00", 8));
}

TEST(Pcx, ReaderLetsRunsCrossPlaneLinesAndTakesC0AsData) {
  testing::TempDir dir;
  const fs::path p = dir / "fixture.pcx";
  // Plane 0: 63 + 18 bytes of 0xFF, the last one spilling into plane 1's first byte; then
  // 0xC0 as plane 1's second byte, and zero runs to the end of plane 3.
  std::string data = "\xFF\xFF\xD2\xFF";
  data += '\xC0';
  data += std::string("\xFF\x00\xFF\x00\xFF\x00\xF1\x00", 8);  // 3 x 63 + 49 zeros
  writeFile(p, smallHeader(1) + data);
  PcxState state;
  std::string header(836, ' ');
  ASSERT_EQ(openPcx(state, p.string(), header), kPcxReady);
  Screen s;
  fillBox(s, {0, 1, 639, 1}, 7);  // row 1 lies past y max = 0
  decodePcxToScreen(state, s, 0);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(getPixel(s, x, 0), 3) << x;   // planes 0 and 1
  for (int x = 8; x < 10; ++x) EXPECT_EQ(getPixel(s, x, 0), 3) << x;  // 0xC0 in plane 1
  for (int x = 10; x < 16; ++x) EXPECT_EQ(getPixel(s, x, 0), 1) << x;
  EXPECT_EQ(getPixel(s, 639, 0), 1);
  EXPECT_EQ(getPixel(s, 0, 1), 7);
}

// Pictures of other shapes land as in video memory: planes the picture lacks keep their
// bits, a fifth plane is dropped, and a plane line longer than the screen row goes on at
// the start of the next row.
TEST(Pcx, OtherPlaneCountsAndLineLengthsLandAsInVideoMemory) {
  const struct {
    int planes, bytesPerLine;
    std::vector<int> fullPlanes;  // planes whose bytes are all 0xFF, the others 0
    int row0, row1;               // pixels of row 0, and the first of row 1, afterwards
  } cases[] = {
      {1, 80, {0}, 7, 6},     // planes 1 to 3 keep the 6 of the screen
      {5, 80, {4}, 0, 6},     // the fifth plane lands nowhere
      {4, 81, {0, 1}, 3, 3},  // each line's 81st byte is the next row's first
  };
  testing::TempDir dir;
  const fs::path p = dir / "shape.pcx";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.planes * 1000 + c.bytesPerLine);
    std::string h = smallHeader(1);
    h[65] = char(c.planes);
    h[66] = char(c.bytesPerLine & 0xFF), h[67] = char(c.bytesPerLine >> 8);
    std::string data;
    for (int plane = 0; plane < c.planes; ++plane) {
      const bool full =
          std::find(c.fullPlanes.begin(), c.fullPlanes.end(), plane) != c.fullPlanes.end();
      const std::vector<uint8_t> line(size_t(c.bytesPerLine), full ? 0xFF : 0x00);
      encodePcxLine(line.data(), c.bytesPerLine, data);
    }
    writeFile(p, h + data);
    PcxState state;
    std::string header(kPcxHeaderBufferSize, ' ');
    ASSERT_EQ(openPcx(state, p.string(), header), kPcxReady);
    Screen s;
    fillBox(s, {0, 0, 639, 1}, 6);
    decodePcxToScreen(state, s, 0);
    EXPECT_EQ(getPixel(s, 0, 0), c.row0);
    EXPECT_EQ(getPixel(s, 639, 0), c.row0);
    EXPECT_EQ(getPixel(s, 7, 1), c.row1);
    EXPECT_EQ(getPixel(s, 8, 1), 6);
  }
}

TEST(Pcx, RefusesBadPicturesAndKeepsHeaderValuesForTheNextWrite) {
  testing::TempDir dir;
  const fs::path p = dir / "bad.pcx";
  PcxState state;
  std::string header(836, ' ');
  EXPECT_EQ(openPcx(state, (dir / "no_such.pcx").string(), header), kPcxNotReady);
  writeFile(p, smallHeader(0) + std::string(400, '\0'));
  EXPECT_EQ(openPcx(state, p.string(), header), kPcxNotReady);  // encoding 0
  EXPECT_FALSE(state.file);
  writeFile(p, smallHeader(1).substr(0, 100));
  EXPECT_EQ(openPcx(state, p.string(), header), kPcxNotReady);  // header cut short
  std::string shortBuffer(835, ' ');
  writeFile(p, smallHeader(1) + std::string(400, '\0'));
  EXPECT_EQ(openPcx(state, p.string(), shortBuffer), kPcxNotReady);

  // 8 bits per pixel: the last 768 bytes of the file follow the 68 header bytes.
  std::string h = smallHeader(1, 8);
  h[4] = 3, h[6] = 2;  // x min 3, y min 2
  std::string palette(768, '\0');
  for (size_t i = 0; i < 768; ++i) palette[i] = char(i * 7);
  writeFile(p, h + std::string(50, '\x01') + '\x0C' + palette);
  ASSERT_EQ(openPcx(state, p.string(), header), kPcxReady);
  EXPECT_EQ(header.substr(68), palette);
  EXPECT_EQ(state.bitsPerPixel, 8);
  Screen s;
  decodePcxToScreen(state, s, 0);  // the data ends early: no error, the part read stays
  EXPECT_FALSE(state.file);

  // The next picture written carries x min and y min of the one read.
  Screen plain;
  ASSERT_EQ(saveScreenPcx(state, plain, p.string()), kPcxSaved);
  const std::string written = readFile(p);
  EXPECT_EQ(written[4], 3);
  EXPECT_EQ(written[6], 2);
  EXPECT_EQ(written[3], 1);
  EXPECT_EQ(saveScreenPcx(state, plain, "/nonexistent-dir/x.pcx"), kPcxSaveFailed);
}

TEST(Pcx, OtherProgramsReadTheWrittenPicture) {
  ASSERT_EQ(std::system("command -v pcxtoppm >/dev/null 2>&1"), 0)
      << "pcxtoppm missing: tools/setup.sh installs it (Debian's netpbm)";
  testing::TempDir dir;
  const fs::path pcx = dir / "netpbm.pcx", ppm = dir / "netpbm.ppm";
  PcxState state;
  Screen s = busyScreen();
  ASSERT_EQ(saveScreenPcx(state, s, pcx.string()), kPcxSaved);
  const std::string cmd = "pcxtoppm " + pcx.string() + " > " + ppm.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string image = readFile(ppm);
  const std::string head = "P6\n640 480\n255\n";
  ASSERT_EQ(image.substr(0, head.size()), head);
  ASSERT_EQ(image.size(), head.size() + 640 * 480 * 3);
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    const Rgb c = kPalette[s.pixels[i]];
    const auto* px = reinterpret_cast<const uint8_t*>(image.data() + head.size() + 3 * i);
    ASSERT_TRUE(px[0] == c.r && px[1] == c.g && px[2] == c.b) << i;
  }
}

}  // namespace
}  // namespace vemo
