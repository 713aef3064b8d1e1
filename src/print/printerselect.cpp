// The printer dialog: three groups of option buttons (printer, resolution, port) and OK
// and cancel. The printer type is not stored on its own: blanks in printResolution mean
// the Epson FX.
//
//   +- Drucker-Auswahl ---------------------+
//   |   [x] Epson FX        [ ] HP Laser Jet |
//   |                                        |
//   |                                        |
//   |   [x] LPT 1            [ ]  75 DPI     |
//   |                        [ ] 100 DPI     |
//   |   [ ] LPT 2            [ ] 150 DPI     |
//   |                        [ ] 300 DPI     |
//   |   [ ] LPT 3                            |
//   |                                        |
//   |   [OK]     [cancel]                    |
//   +----------------------------------------+
#include "print/printerselect.h"

#include <array>

#include "data/records.h"

namespace vemo {

namespace {

enum Field {
  kEpson = 1,
  kLaser = 2,
  kFirstResolution = 3,  // 3-6: 75, 100, 150, 300 DPI
  kFirstPort = 7,        // 7-9: LPT 1-3
  kOk = 10,
  kCancel = 11,
};

constexpr int kPrinterGroup = 1, kResolutionGroup = 2, kPortGroup = 3;

struct OptionRow {
  int column, row, group;
  const char* label;
};

// Fields 1-9 by id.
constexpr std::array<OptionRow, 9> kOptions{{
    {4, 1, kPrinterGroup, "Epson FX"},
    {20, 1, kPrinterGroup, "HP Laser Jet"},
    {21, 4, kResolutionGroup, " 75 DPI"},
    {21, 5, kResolutionGroup, "100 DPI"},
    {21, 6, kResolutionGroup, "150 DPI"},
    {21, 7, kResolutionGroup, "300 DPI"},
    {4, 4, kPortGroup, "LPT 1"},
    {4, 6, kPortGroup, "LPT 2"},
    {4, 8, kPortGroup, "LPT 3"},
}};

// The stored text of each resolution button, in field order.
constexpr std::array<const char*, 4> kResolutions{" 75", "100", "150", "300"};

struct Choice {
  bool laser = false;
  int resolution = 0;  // field of the resolution button that is on; 0 none
  int port = 0;        // field of the port button that is on
};

Choice preselection(const ProgramSettings& s) {
  Choice c;
  const std::string resolution = trimmedText(s.printResolution);
  if (!resolution.empty()) {
    c.laser = true;
    c.resolution = kFirstResolution + 3;  // "300" for any text but the three below
    for (int i = 0; i < 3; ++i) {
      if (resolution == trimBlanks(kResolutions[static_cast<size_t>(i)]))
        c.resolution = kFirstResolution + i;
    }
  }
  c.port = s.printerPort == 1 ? kFirstPort : s.printerPort == 2 ? kFirstPort + 1 : kFirstPort + 2;
  return c;
}

int initialState(const Choice& c, int field) {
  if (field == kEpson) return c.laser ? 0 : 1;
  if (field == kLaser) return c.laser ? 1 : 0;
  return field == c.resolution || field == c.port ? 1 : 0;
}

void buildForm(WindowKit& kit, int handle, const Choice& c) {
  beginForm(kit, handle, kCancel, 1);
  for (int id = 1; id <= 9; ++id) {
    const OptionRow& o = kOptions[static_cast<size_t>(id - 1)];
    addButton(kit, id, o.column, o.row, o.group, initialState(c, id), kCheckBoxPictures);
    addLabel(kit, id, 4, 0, 0x71, 0x7C, o.label);
  }
  addPictureButton(kit, kOk, 4, 12, kOkPictures);
  addPictureButton(kit, kCancel, 14, 12, kCancelPictures);
}

void storeChoice(const WindowKit& kit, ProgramSettings& s) {
  if (fieldValue(kit, kLaser) == 1) {
    for (int i = 0; i < 4; ++i) {
      if (fieldValue(kit, kFirstResolution + i) == 1)
        setText(s.printResolution, kResolutions[static_cast<size_t>(i)]);
    }
  } else {
    setText(s.printResolution, "");
  }
  for (int i = 0; i < 3; ++i) {
    if (fieldValue(kit, kFirstPort + i) == 1) s.printerPort = static_cast<int16_t>(i + 1);
  }
}

}  // namespace

void selectPrinter(ProgramState& st) {
  WindowKit& kit = st.kit;
  const Choice choice = preselection(st.settings);
  int handle = 0;
  openWindow(kit, 21, 12, 59, 27, 55, 0x70, "Drucker-Auswahl", handle, &st.saveBuffer);
  clearWindow(kit, handle);
  buildForm(kit, handle, choice);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!(e.activated && (e.field == kOk || e.field == kCancel)));
  if (e.field == kOk) storeChoice(kit, st.settings);
  closeWindow(kit, handle);
}

}  // namespace vemo
