// The print job: printer check, the choice of orientation and colours, the covered side
// windows and the raster output.
//
//   printer status --not ready--> "Achtung !!!" --OK--> printer status
//        | ready                        | cancel: end, nothing printed
//        v
//   "Karte drucken" --abbruch--> end, nothing printed
//        | ok
//        v
//   side windows covered -> raster output, or the map window as one PDF page for a
//        printer of pages (a print queue with a driver) -> cover closed
//        -> "Druck abgebrochen !" when the printer stopped the transfer
//        -> else the printer's notice of a job it left to the print service, if any
//
// "Farben schwarz" prints a dot for every colour but 0. The land, the largest area of the
// screen, would print solid black and whatever is drawn in colour 0 (the place names)
// would be lost in it; so the raster output is given a copy of the screen in which the
// land colour and colour 0 are exchanged: the land and the covering area are paper, what
// is drawn in black is ink.
#include "print/printmap.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "data/records.h"
#include "print/mappage.h"
#include "print/rasterprint.h"
#include "state/boxes.h"

namespace vemo {

namespace {

enum PrintField { kPortrait = 1, kLandscape = 2, kPatterns = 3, kBlack = 4, kOk = 5, kCancel = 6 };

// The widest reason the warning shows under its first line.
constexpr size_t kReasonWidth = 38;

// Asks the user to make the printer ready: true for OK, false for cancel. `reason` (the
// queue and why it is not ready) goes under the warning.
bool askForPrinter(ProgramState& st, const std::string& reason) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 20, 12, 62, 21, 182, 0x71, "Achtung !!!", handle, &st.saveBuffer);
  printText(kit, handle, 5, 1, 0x71, "Drucker nicht betriebsbereit !!!");
  if (!reason.empty()) printText(kit, handle, 2, 2, 0x71, reason.substr(0, kReasonWidth));
  beginForm(kit, handle, 2, 1);
  addPictureButton(kit, 1, 8, 4, kOkPictures);
  addPictureButton(kit, 2, 24, 4, kCancelPictures);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!(e.activated && (e.field == 1 || e.field == 2)) && e.key != key::Esc);
  closeWindow(kit, handle);
  // Esc closes the warning as cancel does.
  return e.activated && e.field == 1;
}

struct PrintChoice {
  bool print = false;
  bool landscape = true;
  bool patterns = false;
};

// The dialog "Karte drucken"; "quer" and "Farben schwarz" are preselected every time.
PrintChoice askForFormat(ProgramState& st) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 23, 11, 57, 23, 50, 0x34, "Karte drucken", handle, &st.saveBuffer);
  setWindowColour(kit, handle, 0x30);
  clearWindow(kit, handle);
  printText(kit, handle, 4, 1, 0x30, "Format:");
  printText(kit, handle, 4, 4, 0x30, "Farben:");
  beginForm(kit, handle, 6, 1);
  addOption(kit, kPortrait, 14, 1, 0x31, "hoch", 0x31, 1, 0);
  addOption(kit, kLandscape, 14, 2, 0x31, "quer", 0x31, 1, 1);
  addOption(kit, kPatterns, 14, 4, 0x35, "als Muster", 0x35, 2, 0);
  addOption(kit, kBlack, 14, 5, 0x35, "Farben schwarz", 0x35, 2, 1);
  addTextButton(kit, kOk, 3, 8, 0x70, "   ok   ", 0x7C);
  addTextButton(kit, kCancel, 18, 8, 0x70, " abbruch ", 0x7C);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!(e.activated && (e.field == kOk || e.field == kCancel)));
  PrintChoice c;
  c.print = e.field == kOk;
  c.landscape = fieldValue(kit, kPortrait) != 1;
  c.patterns = fieldValue(kit, kPatterns) == 1;
  closeWindow(kit, handle);
  return c;
}

// Blanks mean the dot-matrix printer (the empty text); a laser resolution keeps all
// three characters (" 75" with its blank), since three characters select the laser.
std::string resolutionText(const ProgramSettings& s) {
  return trimmedText(s.printResolution).empty() ? std::string() : getText(s.printResolution);
}

// The frame as "Farben schwarz" prints it: the land colour and colour 0 exchanged.
std::vector<uint8_t> landAsPaper(const FrameBuffer& frame, uint8_t land) {
  std::vector<uint8_t> pixels(frame.pixels.begin(), frame.pixels.end());
  for (uint8_t& p : pixels) {
    if (p == land) {
      p = 0;
    } else if (p == 0) {
      p = land;
    }
  }
  return pixels;
}

// The title of the print job: the program and the map window.
std::string jobTitle(const MapView& view) {
  char title[80];
  std::snprintf(title, sizeof title, "Vemo Karte %.2f-%.2f O, %.2f-%.2f N",
                static_cast<double>(view.west), static_cast<double>(view.east),
                static_cast<double>(view.south), static_cast<double>(view.north));
  return title;
}

// The caption under the map of a page: the map window as in the title, and the date
// (code page 437 as the title, which is plain ASCII).
std::string pageCaption(const MapView& view) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%d.%m.%Y", &local);
  return jobTitle(view) + ", " + date;
}

// The dots an inch of the chosen printer: the laser's resolution, else the dot-matrix
// printer's 120.
int chosenDpi(const std::string& resolution) {
  constexpr int kDotMatrixDpi = 120;
  const int dpi = std::atoi(resolution.c_str());
  return dpi > 0 ? dpi : kDotMatrixDpi;
}

// The map window as one PDF page on `port`; false when it did not go through.
bool printPage(ProgramState& st, PrinterPort& printer, int port, uint8_t land,
               const PageTarget& target, const MapPageChoice& choice, const std::string& title) {
  std::vector<uint8_t> pdf;
  if (!writeMapPage(screenFrame(st.platform.screen), land, target, choice, pageCaption(st.view),
                    title, pdf))
    return false;
  printer.setDocumentFormat(kPdfDocument);
  printer.beginJob(port);
  size_t sent = 0;
  const bool complete = printerReady(printer.sendBlock(port, pdf, sent)) && sent == pdf.size();
  const bool finished = printer.endJob(port, complete);
  printer.setDocumentFormat(kRawDocument);
  return complete && finished;
}

}  // namespace

void waitForPrinter(ProgramState& st, int& port) {
  while (!printerAvailable(printerStatus(st.kit, port))) {
    if (!askForPrinter(st, printerStatusReason(st.kit, port))) {
      port = 0;
      return;
    }
  }
}

void printMap(ProgramState& st) {
  int port = st.settings.printerPort;
  waitForPrinter(st, port);
  if (port == 0) return;
  const std::string resolution = resolutionText(st.settings);
  const PrintChoice choice = askForFormat(st);
  if (!choice.print) return;

  // The side windows are hidden behind the land colour; the map and the top line stay.
  const uint8_t land = static_cast<uint8_t>(st.settings.colourLand & 0x0F);
  int cover = 0;
  openWindow(st.kit, 46, 2, 80, 34, 0, static_cast<uint8_t>(land << 4 | land), "", cover,
             &st.saveBuffer);
  clearWindow(st.kit, cover);
  presentNow(st.platform);

  PrinterPort& printer = attachedPrinter(st.platform.printer);
  const std::string title = jobTitle(st.view);
  printer.setJobTitle(title);
  int jobPort = st.settings.printerPort;  // a copy: a stopped transfer changes it
  if (const PageTarget target = printer.pageTarget(jobPort); target.page) {
    const MapPageChoice page{choice.landscape, choice.patterns, chosenDpi(resolution)};
    if (!printPage(st, printer, jobPort, land, target, page, title)) jobPort = kPrintStopped;
  } else {
    FrameBuffer frame = screenFrame(st.platform.screen);
    std::vector<uint8_t> blackPrint;
    if (!choice.patterns) {
      blackPrint = landAsPaper(frame, land);
      frame.pixels = blackPrint;
    }
    printScreen(printer, frame, resolution, jobPort, choice.patterns ? 1 : 0, 1, 1,
                choice.landscape ? 1 : 0);
  }
  closeWindow(st.kit, cover);

  if (jobPort == kPrintStopped) {
    showMessage(st, "Druck abgebrochen !");
  } else if (const std::string notice = printer.jobNotice(jobPort); !notice.empty()) {
    showMessage(st, notice);
  }
}

}  // namespace vemo
