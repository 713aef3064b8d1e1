// Reading printer streams back: a print of the home map in each of the four outputs shows
// the screen turned as printed, the land colour and colour 0 exchanged, the streams the reader
// refuses, and the black-and-white PNG of a preview.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/headless_display.h"
#include "platform/png.h"
#include "print/prnstream.h"
#include "print_rig.h"
#include "shell/program.h"
#include "state/settings.h"

namespace vemo {
namespace {

using testing::CapturingPrinter;

PrintPreview decode(const std::vector<uint8_t>& bytes) {
  PrintPreview p;
  std::string error;
  EXPECT_TRUE(decodePrinterStream(bytes, p, error)) << error;
  return p;
}

PrintPreview decode(const std::string& bytes) {
  return decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The whole program on the bundled data in a scratch directory: places drawn on the home
// map, then "Karte drucken" with the keys given, then "Ende".
class HomeMapPrint : public ::testing::Test {
 protected:
  void SetUp() override { dir_.copyFromRunDir({"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"}); }

  // Prints with `resolution` and the dialog keys; returns the printer with the stream and
  // the screen it read.
  void print(const char* resolution, const std::string& dialogKeys, Platform& platform,
             CapturingPrinter& printer) {
    ProgramSettings s = defaultSettings();
    setText(s.printResolution, resolution);
    writeSettingsFile("C1.PDT", s);
    const std::string tabs8 =
        "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n";
    HeadlessDisplay display(
        "expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\n"
        "expect Karte neu zeichnen\nkey Tab\nkey Enter\n"  // "Orte einzeichnen"
        "expect Orte anzeigen\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n"
        "expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\n"
        "expect Karte neu zeichnen\n" +
        tabs8 + "key Enter\nexpect Karte drucken\n" + dialogKeys +
        "expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\n"
        "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
    display.attach(platform.screen, platform.text);
    platform.display = &display;
    platform.printer = &printer;
    EXPECT_EQ(runProgram(platform), 0);
    EXPECT_EQ(display.linesLeft(), 0u);
  }

  testing::TempDir dir_{testing::WorkingDir::Enter};
};

const char* const kPortrait = "key Space\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n";
const char* const kLandscape = "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n";

TEST_F(HomeMapPrint, EachOutputShowsTheScreenTurnedAsPrinted) {
  // Which screen pixel a preview dot shows, or none (-1) for the dots beyond the screen.
  struct Case {
    const char* what;
    const char* resolution;
    const char* keys;
    int width, height;
    // screen x, y of preview dot (px, py)
    std::pair<int, int> (*source)(int px, int py);
  } cases[] = {
      {"laser portrait", "150", kPortrait, 640, 480,
       [](int px, int py) { return std::pair(px, py); }},
      {"laser landscape", "150", kLandscape, 720, 640,
       [](int px, int py) { return px < 480 ? std::pair(py, 479 - px) : std::pair(-1, -1); }},
      {"dot-matrix portrait", "", kPortrait, 720, 480,
       [](int px, int py) { return px < 640 ? std::pair(px, py) : std::pair(-1, -1); }},
      {"dot-matrix landscape", "", kLandscape, 480, 640,
       [](int px, int py) { return std::pair(py, 479 - px); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform platform;
    CapturingPrinter printer(platform);
    print(c.resolution, c.keys, platform, printer);
    ASSERT_EQ(printer.jobsBegun, 1);
    // The screen printed shows the places in black (colour 0) and the cover.
    int black = 0;
    for (uint8_t p : printer.screen) black += p == 0;
    EXPECT_GT(black, 1000);
    EXPECT_EQ(printer.screen[pixelIndex(500, 200)], 7);

    // "Farben schwarz" prints that screen with the land colour (7) and colour 0
    // exchanged: a dot for every colour but the land colour.
    std::vector<uint8_t> exchanged = printer.screen;
    for (uint8_t& p : exchanged) p = p == 7 ? 0 : p == 0 ? 7 : p;
    PrintPreview preview = decode(printer.bytes);
    ASSERT_EQ(preview.width, c.width);
    ASSERT_EQ(preview.height, c.height);
    int wrong = 0;
    for (int py = 0; py < preview.height; ++py) {
      for (int px = 0; px < preview.width; ++px) {
        auto [x, y] = c.source(px, py);
        bool expected = x >= 0 && exchanged[pixelIndex(x, y)] != 0;
        wrong += preview.dot(px, py) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PrinterStream, ThePictureOfA350RowScreenPrintedUpright) {
  // The last band holds 6 rows in its low pins: they print 2 dots lower than on screen.
  std::vector<uint8_t> pixels(640 * 350, 0);
  pixels[pixelIndex(10, 0)] = 1;
  pixels[pixelIndex(11, 349)] = 1;
  MemoryPrinterPort printer;
  int port = 1;
  printScreen(printer, {pixels, 640, 350}, "", port, 0, 1, 1, 0);
  PrintPreview p = decode(printer.bytes);
  ASSERT_EQ(p.width, 720);
  ASSERT_EQ(p.height, 352);
  int dots = 0;
  for (uint8_t d : p.dots) dots += d;
  EXPECT_EQ(dots, 2);
  EXPECT_TRUE(p.dot(10, 0));
  EXPECT_TRUE(p.dot(11, 351));
}

TEST(PrinterStream, ResolutionWithItsBlank) {
  const std::string row = "\x1b*b1W\x81";
  PrintPreview p = decode("\x1b*t 75R\x1b*r1A" + row + row + "\x1b*rB");
  EXPECT_EQ(p.language, PrintPreview::Language::Pcl);
  EXPECT_EQ(p.resolution, 75);
  EXPECT_EQ(p.width, 8);
  EXPECT_EQ(p.height, 2);
  EXPECT_TRUE(p.dot(0, 1));
  EXPECT_FALSE(p.dot(1, 1));
  EXPECT_TRUE(p.dot(7, 1));
}

TEST(PrinterStream, StreamsItRefuses) {
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "empty"},
      {"plain text", "Hallo\r\n", "byte 48h"},
      {"a printer reset", "\x1b@\x1b\x33\x18", "ESC 40h"},
      {"cut off bit-image data", std::string("\x1b\x33\x18\r\n\x1bK\x05\x00\x01\x02", 11),
       "ends inside bit-image data"},
      {"cut off raster row", "\x1b*r1A\x1b*b4W\x01", "ends inside raster data"},
      {"no end of raster graphics", "\x1b*r1A\x1b*b1W\x01", "no ESC *rB"},
      {"a raster row outside raster graphics", "\x1b*b1W\x01", "outside raster graphics"},
      {"a PCL command of another kind", "\x1b*r1A\x1b*p100X\x1b*rB", "ESC *p100X"},
      {"ESC/P and PCL mixed", "\x1b\x33\x18\x1b*r1A", "mixes ESC/P and PCL"},
      {"60 and 120 dpi mixed", std::string("\x1bK\x01\x00\x01\x1bL\x01\x00\x01", 10),
       "mixes ESC K"},
      {"a line spacing between pin rows", "\x1b\x33\x19", "25/216"},
      {"set-up alone", "\x1b\x33\x18\r\n", "no graphics"},
      {"a line too wide", std::string("\x1bK\xFF\xFF", 4) + std::string(65535, '\0'), "wider"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrintPreview p;
    std::string error;
    std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_FALSE(decodePrinterStream(bytes, p, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(BitmapPng, OneBitGreyRowsWithBlackDots) {
  // 10 x 2: dots at (0, 0), (9, 0) and (4, 1).
  std::vector<uint8_t> dots(20, 0);
  dots[0] = dots[9] = dots[14] = 1;
  std::vector<uint8_t> png = encodeBitmapPng(10, 2, dots);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(png[24], 1);  // bit depth
  EXPECT_EQ(png[25], 0);  // greyscale
  const size_t idat = 33;
  EXPECT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
  uLong length = uLong(png[idat]) << 24 | uLong(png[idat + 1]) << 16 | uLong(png[idat + 2]) << 8 |
                 png[idat + 3];
  std::vector<uint8_t> raw(64);
  uLongf rawLength = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawLength, png.data() + idat + 8, length), Z_OK);
  raw.resize(rawLength);
  // Each row: filter byte 0, then 2 bytes, 0 bits for black.
  EXPECT_EQ(raw, (std::vector<uint8_t>{0, 0x7F, 0xBF, 0, 0xF7, 0xFF}));
}

}  // namespace
}  // namespace vemo
