// The settings dialog "Einstellungen".
//
//   open afresh from the record --OK--> values written, end
//        ^        |           --cancel--> end, record unchanged
//        |        +--help--> help topic "Parameter"
//        +--------------------------------+
#include "places/settingsdialog.h"

#include <cstdlib>
#include <string>

#include "help/help.h"

namespace vemo {

namespace {

enum SettingsField {
  kMarkerSize = 1,
  kNeighbours,
  kDelimiter,
  kRound,
  kCountHits,
  kOk,
  kCancel,
  kHelp,
  kSettingsFieldCount = kHelp
};

constexpr int kDelimiterWidth = 16;
constexpr int kMarkerPositions = 9;
constexpr int kDefaultMarkerPosition = 5;  // for a marker size no position gives

// The position of the number field whose marker size is the stored one, so that OK keeps
// it; the middle position when none gives it.
int markerPositionFor(int16_t markerScale) {
  for (int position = 1; position <= kMarkerPositions; ++position)
    if (markerScaleForPosition(position) == markerScale) return position;
  return kDefaultMarkerPosition;
}

struct ChosenSettings {
  int markerPosition = kDefaultMarkerPosition;
  int neighbours = 0, round = 0, countHits = 0;
  std::string delimiter;
};

// Shows the dialog for the record and waits for OK, cancel or help; the field chosen.
int runDialog(ProgramState& st, ChosenSettings& chosen) {
  WindowKit& kit = st.kit;
  const ProgramSettings& s = st.settings;
  int handle = 0;
  openWindow(kit, 10, 4, 70, 21, 50, 0x70, "Einstellungen", handle, &st.saveBuffer);
  setWindowColour(kit, handle, 0x71);
  clearWindow(kit, handle);
  printText(kit, handle, 1, 1, 0x71, "Programm:");
  printText(kit, handle, 4, 6, 0x71, "Datei:");
  beginForm(kit, handle, kSettingsFieldCount, kMarkerSize);
  addNumberField(kit, kMarkerSize, 21, 1, kMarkerPositions, markerPositionFor(s.markerScale), 0x74,
                 "Groesse der Orte:");
  addCheckBox(kit, kNeighbours, 21, 3, 0x71, "Orte aus der Gegend anzeigen", 0x7C,
              s.showNeighbours != 0);
  setWindowColour(kit, handle, 0x74);
  std::string delimiter = getText(s.delimiterText).substr(0, kDelimiterWidth);
  addInputField(kit, kDelimiter, 21, 6, "Begrenzer:", 0x74, 0x74, "", delimiter);
  addCheckBox(kit, kRound, 21, 8, 0x74, "runden", 0x7C, s.roundPlz != 0);
  addCheckBox(kit, kCountHits, 21, 10, 0x74, "Statistik", 0x7C, s.countHits != 0);
  addPictureButton(kit, kOk, 7, 13, kOkPictures);
  addPictureButton(kit, kCancel, 25, 13, kCancelPictures);
  addButton(kit, kHelp, 45, 12, 0, 0, kHelpPictures);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!(e.field >= kOk && e.activated));
  chosen.markerPosition = fieldValue(kit, kMarkerSize);
  chosen.neighbours = fieldValue(kit, kNeighbours);
  chosen.round = fieldValue(kit, kRound);
  chosen.countHits = fieldValue(kit, kCountHits);
  chosen.delimiter = fieldText(kit, kDelimiter);
  closeWindow(kit, handle);
  return e.field;
}

void store(ProgramSettings& s, const ChosenSettings& c) {
  s.markerScale = markerScaleForPosition(c.markerPosition);
  s.showNeighbours = static_cast<int32_t>(c.neighbours);
  setText(s.delimiterText, c.delimiter.substr(0, kDelimiterWidth));
  s.roundPlz = static_cast<int16_t>(c.round);
  s.countHits = static_cast<int16_t>(c.countHits);
}

}  // namespace

int16_t markerScaleForPosition(int position) {
  return static_cast<int16_t>(18 * (std::abs(position - 10) + 1));
}

void editSettings(ProgramState& st) {
  for (;;) {
    ChosenSettings chosen;
    const int field = runDialog(st, chosen);
    if (field == kOk) {
      store(st.settings, chosen);
      return;
    }
    if (field != kHelp) return;
    showHelp(st, "Parameter");
  }
}

}  // namespace vemo
