// The alphabetical place chooser.
//
//   letter A, list filled --show--> list filled for the chosen letter (again)
//        ^          |     --OK--> the chosen name shown by name, chosen = true
//        |          |     --cancel--> chosen = false
//        |          +--help--> help topic "Ortaussuchen"
//        +------------------------+
#include "places/chooser.h"

#include <limits>

#include "data/namekey.h"
#include "help/help.h"
#include "places/placesearch.h"

namespace vemo {

namespace {

enum ChooserField { kLetter = 1, kShow, kNames, kOk, kCancel, kHelp, kChooserFieldCount = kHelp };

constexpr char kFirstLetter = 'A';

// Opens the chooser over a list filled for A and waits for OK, cancel or help; the field
// chosen and, for OK, the line (from 1) of the pick list.
int runChooser(ProgramState& st, int& line) {
  WindowKit& kit = st.kit;
  setIndex(st.tables, kPlaceTable, "ORT");
  fillNameList(st, kFirstLetter);
  int handle = 0;
  openWindow(kit, 10, 4, 70, 19, 49, 0x71, "Aussuchen", handle, &st.saveBuffer);
  printText(kit, handle, 9, 1, 0x71, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  beginForm(kit, handle, kChooserFieldCount, kLetter);
  addNumberField(kit, kLetter, 1, 2, 26, 1, 0x71, "Zeige:");
  addPictureButton(kit, kShow, 40, 2, kShowPictures);
  // Every entry of the list: the pick list scrolls over all the names of a letter.
  addPickList(kit, kNames, st.textLines,
              {.column = 1,
               .row = 4,
               .columnWidth = 11,
               .rows = 4,
               .columns = 5,
               .first = 0,
               .count = std::numeric_limits<int>::max(),
               .colour = 0x74});
  addPictureButton(kit, kOk, 8, 12, kOkPictures);
  addPictureButton(kit, kCancel, 22, 12, kCancelPictures);
  addButton(kit, kHelp, 40, 11, 0, 0, kHelpPictures);
  for (;;) {
    const FormEvent e = waitEvent(kit);
    if (!e.activated) continue;
    if (e.field == kShow) {
      const char letter = static_cast<char>(fieldValue(kit, kLetter) + 64);
      fillNameList(st, letter);
      resetPickList(kit, kNames);
    } else if (e.field == kOk || e.field == kCancel || e.field == kHelp) {
      line = fieldValue(kit, kNames);
      closeWindow(kit, handle);
      return e.field;
    }
  }
}

}  // namespace

int fillNameList(ProgramState& st, char letter) {
  std::vector<std::string>& list = st.textLines;
  for (std::string& entry : list) entry.clear();
  TableStore& tables = st.tables;
  seekGe(tables, kPlaceTable, std::string(1, letter));
  size_t count = 0;
  PlaceRecord row;
  while (!eof(tables, kPlaceTable)) {
    retrieve(tables, kPlaceTable, row);
    if (nameInitial(std::string_view(row.F2.data(), row.F2.size())) != letter) break;
    if (row.F3 != 0) {
      if (count == list.size()) list.emplace_back();
      list[count++] = " " + getText(row.F2);
    }
    moveNext(tables, kPlaceTable);
  }
  return static_cast<int>(count);
}

void choosePlace(ProgramState& st, bool& chosen, std::string& name) {
  const size_t sharedLength = st.textLines.size();
  int field = kHelp, line = 1;
  while ((field = runChooser(st, line)) == kHelp) showHelp(st, "Ortaussuchen");
  if (field == kOk) {
    name = trimBlanks(st.textLines[static_cast<size_t>(line - 1)]);
    // By name whatever the name looks like ("Oy-Mittelberg" would be a postal code key).
    showPlaceIn(st, name, SearchIndex::Ort);
    chosen = true;
  } else {
    chosen = false;
  }
  st.textLines.resize(sharedLength);
}

}  // namespace vemo
