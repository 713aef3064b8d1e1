// The raster printer output byte for byte: colour masks, the four streams on the 640 x 480
// and 640 x 350 screens, the other frame sizes, where one pixel lands in each output, and
// the stop at a failing printer status.
#include "print/rasterprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

const std::string kEsc = "\x1b";

struct Frame {
  Frame(int w, int h, uint8_t colour = 0)
      : pixels(static_cast<size_t>(w * h), colour), width(w), height(h) {}
  void set(int x, int y, uint8_t c) { pixels[static_cast<size_t>(y * width + x)] = c; }
  FrameBuffer buffer() const { return {pixels, width, height}; }
  std::vector<uint8_t> pixels;
  int width, height;
};

struct Job {
  std::string resolution;  // "" dot-matrix
  int landscape = 0;
  int patterns = 0;
  int rowRepeat = 1, dotRepeat = 1;
};

std::string print(const Frame& f, const Job& job, MemoryPrinterPort& printer, int& port) {
  printScreen(printer, f.buffer(), job.resolution, port, job.patterns, job.rowRepeat, job.dotRepeat,
              job.landscape);
  return std::string(printer.bytes.begin(), printer.bytes.end());
}

std::string print(const Frame& f, const Job& job) {
  MemoryPrinterPort printer;
  int port = 1;
  std::string out = print(f, job, printer, port);
  EXPECT_EQ(port, 1);
  EXPECT_EQ(printer.lastPort, 1);
  EXPECT_EQ(printer.jobsBegun, 1);
  EXPECT_EQ(printer.jobsEnded, 1);
  EXPECT_TRUE(printer.lastJobComplete);
  return out;
}

const Job kLaserPortrait{"150", 0};
const Job kLaserLandscape{"150", 1};
const Job kDotPortrait{"", 0};
const Job kDotLandscape{"", 1};

std::string laserStart(const std::string& resolution) {
  return kEsc + "*t" + resolution + "R" + kEsc + "*r1A";
}

// The data byte of laser portrait row y, byte i (each row is ESC *b80W + 80 bytes).
uint8_t laserPortraitByte(const std::string& s, int y, int i) {
  return static_cast<uint8_t>(s[static_cast<size_t>(12 + y * 86 + 6 + i)]);
}

TEST(RasterPrint, ColourMasksPerRowGroup) {
  // Rows 0-3 of a screen in one colour: the groups run 3, 2, 1, 0 from the top.
  struct Case {
    uint8_t colour;
    int patterns;
    std::array<uint8_t, 4> rows;
  } cases[] = {
      {15, 1, {0xFF, 0xFF, 0xFF, 0xFF}},  // solid
      {4, 1, {0x77, 0xBB, 0xDD, 0xEE}},   // red: three of four in shifting diagonals
      {1, 1, {0x40, 0x04, 0x10, 0x01}},   // blue: one in eight
      {8, 1, {0x00, 0x40, 0x00, 0x00}},   // dark grey: one in 32
      {2, 1, {0x8A, 0x15, 0x2A, 0x54}},   // green
      {12, 1, {0x77, 0xFB, 0xDD, 0xEE}},  // light red: red and intensity
      {0, 1, {0, 0, 0, 0}},
      {0, 0, {0, 0, 0, 0}},
      {8, 0, {0xFF, 0xFF, 0xFF, 0xFF}},  // "Farben schwarz": every colour but 0
      {7, 0, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.colour) + " patterns " + std::to_string(c.patterns));
    Job job = kLaserPortrait;
    job.patterns = c.patterns;
    std::string s = print(Frame(640, 480, c.colour), job);
    for (int y = 0; y < 8; ++y) {
      for (int i = 0; i < 80; ++i) {
        ASSERT_EQ(laserPortraitByte(s, y, i), c.rows[static_cast<size_t>(y % 4)])
            << "row " << y << " byte " << i;
      }
    }
  }
}

TEST(RasterPrint, PixelsWithinAGroupKeepTheirPositions) {
  Frame f(640, 480);
  for (int x = 0; x < 640; x += 2) f.set(x, 0, 9);  // every other pixel of row 0
  // Row 1 is group 2, whose blue pattern is 04h: pixel 5 prints blue, pixel 3 does not.
  f.set(3, 1, 1);
  f.set(5, 1, 1);
  std::string black = print(f, kLaserPortrait);
  EXPECT_EQ(laserPortraitByte(black, 0, 0), 0xAA);
  EXPECT_EQ(laserPortraitByte(black, 0, 79), 0xAA);
  EXPECT_EQ(laserPortraitByte(black, 1, 0), 0x14);
  Job patterns = kLaserPortrait;
  patterns.patterns = 1;
  EXPECT_EQ(laserPortraitByte(print(f, patterns), 1, 0), 0x04);
}

TEST(RasterPrint, LaserStartSequence) {
  for (const char* resolution : {" 75", "100", "150", "300"}) {
    std::string s = print(Frame(640, 480), Job{resolution, 0});
    EXPECT_EQ(s.substr(0, 12), laserStart(resolution)) << resolution;
  }
  EXPECT_EQ(laserStart("300"), "\x1b*t300R\x1b*r1A");
  EXPECT_EQ(laserStart("300").size(), 12u);
}

TEST(RasterPrint, LaserPortrait640x480) {
  std::string s = print(Frame(640, 480, 15), kLaserPortrait);
  ASSERT_EQ(s.size(), 12u + 480u * (6 + 80) + 4);
  for (int y = 0; y < 480; ++y) {
    ASSERT_EQ(s.substr(static_cast<size_t>(12 + y * 86), 6), kEsc + "*b80W") << "row " << y;
    ASSERT_EQ(s.substr(static_cast<size_t>(12 + y * 86 + 6), 80), std::string(80, '\xFF'));
  }
  EXPECT_EQ(s.substr(s.size() - 4), kEsc + "*rB");
}

TEST(RasterPrint, LaserLandscape640x480) {
  std::string s = print(Frame(640, 480, 15), kLaserLandscape);
  ASSERT_EQ(s.size(), 12u + 640u * (6 + 90) + 4);
  for (int row = 0; row < 640; ++row) {
    size_t at = static_cast<size_t>(12 + row * 96);
    ASSERT_EQ(s.substr(at, 6), kEsc + "*b90W") << "row " << row;
    // 480 dots carry the screen, the other 240 of the 720 stay empty.
    ASSERT_EQ(s.substr(at + 6, 60), std::string(60, '\xFF')) << "row " << row;
    ASSERT_EQ(s.substr(at + 66, 30), std::string(30, '\0')) << "row " << row;
  }
  EXPECT_EQ(s.substr(s.size() - 4), kEsc + "*rB");
}

TEST(RasterPrint, DotMatrixLandscape640x480) {
  std::string s = print(Frame(640, 480, 15), kDotLandscape);
  ASSERT_EQ(s.size(), 3u + 80u * (6 + 480));
  EXPECT_EQ(s.substr(0, 3), "\x1b\x33\x18");
  for (int line = 0; line < 80; ++line) {
    size_t at = static_cast<size_t>(3 + line * 486);
    ASSERT_EQ(s.substr(at, 6), std::string("\x0D\x0A\x1B\x4B\xE0\x01", 6)) << "line " << line;
    ASSERT_EQ(s.substr(at + 6, 480), std::string(480, '\xFF')) << "line " << line;
  }
}

TEST(RasterPrint, DotMatrixPortrait) {
  const std::string header("\x0D\x0A\x1B\x4C\xD0\x02", 6);
  // 480 rows: 60 full bands and nothing after them.
  std::string s = print(Frame(640, 480, 15), kDotPortrait);
  ASSERT_EQ(s.size(), 3u + 60u * (6 + 720));
  EXPECT_EQ(s.substr(0, 3), "\x1b\x33\x18");
  for (int line = 0; line < 60; ++line) {
    size_t at = static_cast<size_t>(3 + line * 726);
    ASSERT_EQ(s.substr(at, 6), header) << "line " << line;
    // The screen's 640 columns, then zero columns up to 720.
    ASSERT_EQ(s.substr(at + 6, 640), std::string(640, '\xFF')) << "line " << line;
    ASSERT_EQ(s.substr(at + 646, 80), std::string(80, '\0')) << "line " << line;
  }
  // 350 rows: 44 lines, the last from the 6 remaining rows in the low bits.
  s = print(Frame(640, 350, 15), kDotPortrait);
  ASSERT_EQ(s.size(), 3u + 44u * (6 + 720));
  size_t last = 3 + 43 * 726;
  EXPECT_EQ(s.substr(last, 6), header);
  EXPECT_EQ(s.substr(last + 6, 640), std::string(640, '\x3F'));
  EXPECT_EQ(s.substr(last + 646, 80), std::string(80, '\0'));
  EXPECT_EQ(s.substr(last - 720, 640), std::string(640, '\xFF'));
}

TEST(RasterPrint, OtherFrameSizes) {
  struct Case {
    int width, height;
    std::string rowCommand;  // laser portrait
    std::string landscapeHeader;
    int byteRepeat;
  } cases[] = {
      {640, 350, kEsc + "*b80W", std::string("\x0D\x0A\x1B\x4B\x5E\x01", 6), 1},
      {640, 200, kEsc + "*b80W", std::string("\x0D\x0A\x1B\x4B\x90\x01", 6), 2},
      {320, 200, kEsc + "*b40W", std::string("\x0D\x0A\x1B\x4B\xC8\x00", 6), 1},
      {720, 350, kEsc + "*b90W", std::string("\x0D\x0A\x1B\x4B\x5E\x01", 6), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Frame f(c.width, c.height);
    f.set(0, c.height - 1, 15);  // bottom-left pixel: first byte of the first landscape line
    const size_t rowBytes = static_cast<size_t>(c.width / 8);
    std::string laser = print(f, kLaserPortrait);
    EXPECT_EQ(laser.size(),
              12 + static_cast<size_t>(c.height) * (c.rowCommand.size() + rowBytes) + 4);
    EXPECT_EQ(laser.substr(12, c.rowCommand.size()), c.rowCommand);

    std::string dots = print(f, kDotLandscape);
    const size_t n = static_cast<size_t>(c.height * c.byteRepeat);
    EXPECT_EQ(dots.size(), 3 + rowBytes * (6 + n));
    EXPECT_EQ(dots.substr(3, 6), c.landscapeHeader);
    EXPECT_EQ(dots.substr(9, static_cast<size_t>(c.byteRepeat)),
              std::string(static_cast<size_t>(c.byteRepeat), '\x80'));
    EXPECT_EQ(dots[9 + static_cast<size_t>(c.byteRepeat)], '\0');
  }
  // The monochrome frame ignores the patterns: every colour but 0 is a dot.
  Job patterns = kLaserPortrait;
  patterns.patterns = 1;
  EXPECT_EQ(static_cast<uint8_t>(print(Frame(720, 350, 1), patterns)[12 + 6]), 0xFF);
}

TEST(RasterPrint, UnsupportedFrameSendsNothing) {
  for (Frame f : {Frame(100, 100, 15), Frame(640, 0), Frame(640, 479, 15)}) {
    MemoryPrinterPort printer;
    int port = 2;
    printScreen(printer, f.buffer(), "150", port, 0, 1, 1, 0);
    EXPECT_TRUE(printer.bytes.empty());
    EXPECT_EQ(printer.jobsBegun, 0);
    EXPECT_EQ(port, 2);
  }
}

TEST(RasterPrint, WhereOnePixelLandsInEachOutput) {
  // Pixel (13, 21): the sixth pixel (bit 04h) of 8-pixel column 1, in row 21.
  Frame f(640, 480);
  f.set(13, 21, 15);
  auto at = [](const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); };

  std::string s = print(f, kLaserPortrait);  // row 21, byte 1
  EXPECT_EQ(laserPortraitByte(s, 21, 1), 0x04);

  // Turned clockwise: raster row 8 * 1 + 5, dot 479 - 21 = 458 (byte 57, bit 20h).
  s = print(f, kLaserLandscape);
  EXPECT_EQ(at(s, 12 + 13 * 96 + 6 + 57), 0x20);

  // Band 2 (rows 16-23), column 13; row 21 is the band's sixth row: bit 04h.
  s = print(f, kDotPortrait);
  EXPECT_EQ(at(s, 3 + 2 * 726 + 6 + 13), 0x04);

  // Line 1, byte 479 - 21 = 458; the top pin is the leftmost pixel: bit 04h.
  s = print(f, kDotLandscape);
  EXPECT_EQ(at(s, 3 + 1 * 486 + 6 + 458), 0x04);
}

TEST(RasterPrint, LaserLandscapeRepeats) {
  // Each buffer row twice and each screen row on two neighbouring dots: 1280 raster rows,
  // and 960 dots of which a row keeps the first 720.
  Frame f(640, 480);
  f.set(13, 400, 15);  // column 1, buffer row 5; the 80th row read: dots 158 and 159
  f.set(13, 0, 15);    // the 480th row read: dots 958 and 959, beyond the row
  Job job = kLaserLandscape;
  job.rowRepeat = 2;
  job.dotRepeat = 2;
  std::string s = print(f, job);
  ASSERT_EQ(s.size(), 12u + 1280u * 96 + 4);
  for (int row = 26; row <= 27; ++row) {  // column 1 starts at raster row 16
    std::string expected(90, '\0');
    expected[19] = '\x03';
    EXPECT_EQ(s.substr(static_cast<size_t>(12 + row * 96 + 6), 90), expected) << "row " << row;
  }
}

TEST(RasterPrint, AFailingStatusStopsAfterThatByte) {
  // The status after each byte, with bit 7 forced on and bit 6 off, must be 90h.
  struct Case {
    uint8_t status;
    bool goesOn;
  } cases[] = {
      {0x90, true},  {0x10, true},  {0xD0, true},  {0x50, true},  {0xB0, false},
      {0x98, false}, {0x91, false}, {0x80, false}, {0x00, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    MemoryPrinterPort printer;
    printer.failAfter = 1000;
    printer.failStatus = c.status;
    int port = 3;
    std::string s = print(Frame(640, 480, 4), kDotLandscape, printer, port);
    EXPECT_EQ(printer.jobsEnded, 1);
    if (c.goesOn) {
      EXPECT_EQ(s.size(), 3u + 80u * 486);
      EXPECT_EQ(port, 3);
      EXPECT_TRUE(printer.lastJobComplete);
    } else {
      EXPECT_EQ(s.size(), 1000u);
      EXPECT_EQ(port, kPrintStopped);
      EXPECT_FALSE(printer.lastJobComplete);
    }
  }
  // A printer that is off takes the first byte and answers with an error.
  MemoryPrinterPort off;
  off.statusNow = kPrinterFailed;
  int port = 1;
  EXPECT_EQ(print(Frame(640, 480), kLaserPortrait, off, port).size(), 1u);
  EXPECT_EQ(port, kPrintStopped);
}

// A port whose job cannot be finished (a file that cannot be put in place).
class UnfinishedJob : public MemoryPrinterPort {
 public:
  bool endJob(int port, bool complete) override {
    MemoryPrinterPort::endJob(port, complete);
    return false;
  }
};

TEST(RasterPrint, AJobThatCannotBeFinishedIsAFailure) {
  UnfinishedJob printer;
  int port = 1;
  print(Frame(640, 480), kDotPortrait, printer, port);
  EXPECT_EQ(port, kPrintStopped);
}

}  // namespace
}  // namespace vemo
