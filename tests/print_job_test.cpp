// The printer dialog and the print job: what OK stores for each choice, the printer check
// with its warning, the choices handed to the raster output, the side windows restored
// and the message after a transfer the printer stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "places_rig.h"
#include "print/mappage.h"
#include "print/printerselect.h"
#include "print/printmap.h"
#include "print_rig.h"

namespace vemo {
namespace {

using testing::CapturingPrinter;
using testing::PlacesRig;

// Keys that activate the given fields in turn (Tab to each, Space on it), starting with
// the focus on field 1, and end with Enter on the last one.
std::string activate(std::vector<int> fields) {
  std::string keys;
  int focus = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    for (; focus < fields[i]; ++focus) keys += "key Tab\n";
    keys += i + 1 < fields.size() ? "key Space\n" : "key Enter\n";
  }
  return keys;
}

constexpr int kOk = 10, kCancel = 11;
constexpr int kEpson = 1, kLaser = 2, k75 = 3, k150 = 5, kLpt1 = 7, kLpt2 = 8;

TEST(SelectPrinter, WhatOkAndCancelStore) {
  const struct Case {
    const char* what;
    const char* resolution;
    int16_t port;
    std::vector<int> fields;
    const char* storedResolution;
    int16_t storedPort;
  } cases[] = {
      {"HP at 75 DPI keeps the blank", "   ", 1, {kLaser, k75, kOk}, " 75", 1},
      {"reopened, HP at 75 DPI is preselected", " 75", 1, {kOk}, " 75", 1},
      {"150 DPI and LPT 2", " 75", 1, {k150, kLpt2, kOk}, "150", 2},
      {"another text preselects 300 DPI", "12x", 3, {kOk}, "300", 3},
      {"HP without a resolution stays blank", "   ", 1, {kLaser, kOk}, "   ", 1},
      {"Epson drops the resolution", "150", 2, {kEpson, k150, kOk}, "   ", 2},
      {"a port outside 1-3 preselects LPT 3", "   ", 7, {kOk}, "   ", 3},
      {"cancel after changes", "150", 2, {kEpson, kLpt1, kCancel}, "150", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlacesRig rig(activate(c.fields));
    setText(rig.st->settings.printResolution, c.resolution);
    rig.st->settings.printerPort = c.port;
    std::string before = rig.textCells();
    selectPrinter(*rig.st);
    EXPECT_EQ(rig.display.linesLeft(), 0u);
    EXPECT_EQ(getText(rig.st->settings.printResolution), c.storedResolution);
    EXPECT_EQ(rig.st->settings.printerPort, c.storedPort);
    EXPECT_NE(rig.recorder.firstShowing("Drucker-Auswahl"), nullptr);
    EXPECT_EQ(rig.textCells(), before);
  }
}

// A rig with a map-like screen, the permanent windows and a printer in memory.
struct PrintRig : PlacesRig {
  explicit PrintRig(std::string_view script) : PlacesRig(script), printer(platform) {
    platform.printer = &printer;
    for (int y = 16; y < 479; ++y)
      for (int x = 2; x < 359; ++x)
        platform.screen.pixels[pixelIndex(x, y)] = (x / 7 + y / 5) % 16 ? 7 : 0;
    printText(st->kit, kNearbyWindow, 1, 1, 0x70, "01662 Meissen");
    setText(st->settings.printResolution, "150");
    st->settings.printerPort = 2;
    st->settings.colourLand = 7;
  }
  CapturingPrinter printer;
};

const char* const kCancelWarning = "expect Drucker nicht betriebsbereit !!!\nkey Tab\nkey Enter\n";
const char* const kOkWarning = "expect Drucker nicht betriebsbereit !!!\nkey Enter\n";

TEST(WaitForPrinter, OnlyErrorAndPaperBitsCount) {
  const struct {
    uint8_t status;
    bool ready;
  } cases[] = {
      {0x90, true},  {0x00, true},  {0x01, true},  {0x50, true},
      {0x08, false}, {0x20, false}, {0x98, false}, {0x29, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    PrintRig rig(c.ready ? "" : kCancelWarning);
    rig.printer.statusNow = c.status;
    int port = 3;
    waitForPrinter(*rig.st, port);
    EXPECT_EQ(port, c.ready ? 3 : 0);
    EXPECT_EQ(rig.printer.lastPort, 3);
    EXPECT_EQ(rig.display.linesLeft(), 0u);
  }
}

TEST(WaitForPrinter, EscClosesTheWarningAsCancel) {
  PrintRig rig("expect Drucker nicht betriebsbereit !!!\nkey Esc\n");
  rig.printer.statusNow = kPrinterNoPaper;
  int port = 3;
  waitForPrinter(*rig.st, port);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

TEST(PrintMap, PrinterOffThenOn) {
  // Off: OK twice; then switched on and OK: the dialog "Karte drucken" follows.
  std::string script =
      std::string(kOkWarning) + kOkWarning + kOkWarning + "expect Karte drucken\n" + activate({6});
  PrintRig rig(script);
  rig.printer.statusAnswers = {kPrinterFailed, kPrinterFailed, kPrinterFailed};
  printMap(*rig.st);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
  EXPECT_EQ(rig.printer.statusQueries, 4);
  EXPECT_EQ(rig.printer.lastPort, 2);
  EXPECT_TRUE(rig.printer.bytes.empty());
}

TEST(PrintMap, CancelSendsNothingAndLeavesTheScreen) {
  for (bool atWarning : {true, false}) {
    SCOPED_TRACE(atWarning ? "Achtung !!!" : "Karte drucken");
    PrintRig rig(
        atWarning
            ? kCancelWarning
            : "expect Karte drucken\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n");
    if (atWarning) rig.printer.statusNow = kPrinterNoPaper;
    std::vector<uint8_t> pixels = rig.platform.screen.pixels;
    std::string text = rig.textCells();
    printMap(*rig.st);
    EXPECT_EQ(rig.display.linesLeft(), 0u);
    EXPECT_EQ(rig.printer.jobsBegun, 0);
    EXPECT_TRUE(rig.printer.bytes.empty());
    EXPECT_EQ(rig.platform.screen.pixels, pixels);
    EXPECT_EQ(rig.textCells(), text);
    EXPECT_EQ(rig.st->settings.printerPort, 2);
  }
}

TEST(PrintMap, TheChoicesReachTheRasterOutput) {
  enum { kHoch = 1, kQuer = 2, kMuster = 3, kSchwarz = 4, kPrint = 5 };
  const struct Case {
    std::vector<int> fields;
    const char* resolution;
    int landscape, patterns;
    uint8_t land = 7;
  } cases[] = {
      {{kPrint}, "150", 1, 0},  // preselected: "quer", "Farben schwarz"
      {{kHoch, kPrint}, "150", 0, 0},
      {{kMuster, kPrint}, " 75", 1, 1},
      {{kHoch, kQuer, kMuster, kSchwarz, kPrint}, "   ", 1, 0},
      {{kHoch, kMuster, kPrint}, "   ", 0, 1},
      {{kPrint}, "150", 1, 0, 2},  // the sea's colour as the land colour
      {{kMuster, kPrint}, "150", 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fields) + " at \"" + c.resolution + "\", land " +
                 std::to_string(c.land));
    PrintRig rig("expect Karte drucken\n" + activate(c.fields));
    setText(rig.st->settings.printResolution, c.resolution);
    rig.st->settings.colourLand = c.land;
    std::vector<uint8_t> pixels = rig.platform.screen.pixels;
    std::string text = rig.textCells();
    printMap(*rig.st);
    EXPECT_EQ(rig.display.linesLeft(), 0u);

    // The raster output read the screen with the side windows covered in the land
    // colour, the map and the top line as they were.
    ASSERT_EQ(rig.printer.jobsBegun, 1);
    EXPECT_EQ(rig.printer.lastPort, 2);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const uint8_t shown = rig.printer.screen[pixelIndex(x, y)];
        if (x >= 360 && y >= 14 && y < 476) {  // text rows 2-34, columns 46-80
          ASSERT_EQ(shown, c.land) << x << ", " << y;
        } else {
          ASSERT_EQ(shown, pixels[pixelIndex(x, y)]) << x << ", " << y;
        }
      }
    }
    // "Farben schwarz" prints that screen with the land colour and colour 0 exchanged,
    // "als Muster" as it is.
    std::vector<uint8_t> printed = rig.printer.screen;
    if (!c.patterns) {
      for (uint8_t& p : printed) p = p == c.land ? 0 : p == 0 ? c.land : p;
    }
    MemoryPrinterPort expected;
    int port = 2;
    std::string resolution = c.resolution == std::string("   ") ? "" : c.resolution;
    printScreen(expected, {printed, kScreenWidth, rig.printer.rows}, resolution, port, c.patterns,
                1, 1, c.landscape);
    EXPECT_EQ(rig.printer.bytes, expected.bytes);
    EXPECT_EQ(rig.printer.jobTitle, "Vemo Karte 5.70-15.50 O, 47.00-55.30 N");

    // The side windows are back exactly as they were.
    EXPECT_EQ(rig.platform.screen.pixels, pixels);
    EXPECT_EQ(rig.textCells(), text);
  }
}

TEST(PrintMap, AStoppedTransferIsReported) {
  PrintRig rig("expect Karte drucken\n" + activate({5}) +
               "expect Druck abgebrochen !\nkey Enter\n");
  rig.printer.failAfter = 5000;
  std::vector<uint8_t> pixels = rig.platform.screen.pixels;
  std::string text = rig.textCells();
  printMap(*rig.st);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
  EXPECT_EQ(rig.printer.bytes.size(), 5000u);
  const testing::ScreenShot* box = rig.recorder.firstShowing("Druck abgebrochen !");
  ASSERT_NE(box, nullptr);
  bool button = false;
  for (int r = 1; r <= kTextRows; ++r) button |= box->row(r).find("  OK  ") != std::string::npos;
  EXPECT_TRUE(button);
  EXPECT_NE(box->row(9).find("01662 Meissen"), std::string::npos);  // the cover is gone
  // After OK the screen is as before, and the setting keeps its port.
  EXPECT_EQ(rig.platform.screen.pixels, pixels);
  EXPECT_EQ(rig.textCells(), text);
  EXPECT_EQ(rig.st->settings.printerPort, 2);
}

// A printer that prints pages gets the map window as one PDF page, lying across for
// "quer"; what the printer says of the job that went through is shown.
TEST(PrintMap, APagePrinterGetsOnePdfPage) {
  enum { kHoch = 1, kPrint = 5 };
  const struct Case {
    std::vector<int> fields;
    const char* mediaBox;
    const char* notice;
  } cases[] = {
      {{kHoch, kPrint}, "/MediaBox [ 0 0 595.28 841.89 ]", ""},
      {{kPrint}, "/MediaBox [ 0 0 841.89 595.28 ]", "Away: Drucker nicht erreichbar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mediaBox);
    std::string script = "expect Karte drucken\n" + activate(c.fields);
    if (*c.notice) script += std::string("expect ") + c.notice + "\nkey Enter\n";
    PrintRig rig(script);
    rig.printer.target = PageTarget{true, true, 595.28, 841.89, 18, 18, 36, 36};
    rig.printer.notice = c.notice;
    printMap(*rig.st);
    EXPECT_EQ(rig.display.linesLeft(), 0u);
    ASSERT_EQ(rig.printer.jobsEnded, 1);
    EXPECT_TRUE(rig.printer.lastJobComplete);
    EXPECT_EQ(rig.printer.jobFormat, kPdfDocument);
    EXPECT_EQ(rig.printer.documentFormat, kRawDocument);  // the next job is the port's own
    const std::string pdf(rig.printer.bytes.begin(), rig.printer.bytes.end());
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find(c.mediaBox), std::string::npos);
  }
}

// The map fills the printable area as far as its shape allows, the caption below it,
// every pixel of both at least the chosen dots an inch.
TEST(MapPage, TheMapFillsThePrintableArea) {
  const PageTarget a4{true, true, 595.28, 841.89, 18, 18, 36, 36};
  for (bool landscape : {false, true}) {
    for (int dpi : {75, 300}) {
      SCOPED_TRACE(std::string(landscape ? "quer" : "hoch") + " at " + std::to_string(dpi));
      const MapPageLayout l = mapPageLayout(a4, {landscape, true, dpi}, kMapWindowWidth, 480, 52);
      const PdfImage &map = l.map, &caption = l.caption;
      const double left = landscape ? 36 : 18, top = landscape ? 18 : 36;
      const double areaWidth = l.pageWidth - 2 * left, areaHeight = l.pageHeight - 2 * top;
      EXPECT_EQ(l.pageWidth > l.pageHeight, landscape);
      EXPECT_NEAR(map.width / map.height, 360.0 / 480.0, 1e-9);
      EXPECT_GE(std::max(map.width / areaWidth, map.height / areaHeight), 0.9);
      EXPECT_GE(map.x, left - 1e-9);
      EXPECT_LE(map.x + map.width, l.pageWidth - left + 1e-9);
      EXPECT_GE(map.y, top - 1e-9);
      EXPECT_GT(caption.y, map.y + map.height);
      EXPECT_LE(caption.y + caption.height, l.pageHeight - top + 1e-9);
      EXPECT_LE(caption.x + caption.width, l.pageWidth - left + 1e-9);
      EXPECT_GE(map.repeat * kMapWindowWidth / (map.width / 72), dpi);
      EXPECT_GE(caption.repeat * 52 * 8 / (caption.width / 72), dpi);
    }
  }
}

TEST(PrintMap, NoPrinterAttachedIsNotReady) {
  PrintRig rig(kCancelWarning);
  rig.platform.printer = nullptr;
  printMap(*rig.st);
  EXPECT_EQ(rig.display.linesLeft(), 0u);
}

}  // namespace
}  // namespace vemo
