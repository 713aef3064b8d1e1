// The colour dialog "Farben": ten number fields of 16 positions under two rows of colour
// samples, with a preview block beside each field in its current colour.
//
//   open with the record's colours --OK--> values stored, end
//        ^          |               --cancel--> end, record unchanged
//        |          +--help--> values stored, help topic "Farben"
//        +------------------------------+
#include "map/colourdialog.h"

#include <array>

#include "help/help.h"

namespace vemo {

namespace {

struct ColourItem {
  int column, row;
  const char* label;
  int16_t ProgramSettings::*field;
};

// Fields 1-10; the labels are padded so that every row's 16 positions stand under the
// colour samples of columns 35-50.
constexpr std::array<ColourItem, 10> kItems{{
    {1, 1, "Orte auf der karte              ", &ProgramSettings::colourPlaces},
    {1, 2, "Orte auf der karte hervorgehoben", &ProgramSettings::colourPlacesHighlighted},
    {1, 3, "Orte aus datei                  ", &ProgramSettings::colourFilePlaces},
    {1, 4, "Orte aus datei     hervorgehoben", &ProgramSettings::colourFilePlacesHighlighted},
    {22, 5, "Grenzen    ", &ProgramSettings::colourBorders},
    {22, 6, "Land       ", &ProgramSettings::colourLand},
    {22, 7, "Meer       ", &ProgramSettings::colourSea},
    {22, 8, "Fluesse    ", &ProgramSettings::colourRivers},
    {22, 9, "Autobahnen ", &ProgramSettings::colourRoads},
    {22, 10, "Text       ", &ProgramSettings::colourText},
}};

constexpr int kTextItem = 10;
enum ColourButton { kOk = 11, kCancel, kHelp, kColourFieldCount = kHelp };

constexpr int kSampleColumn = 35;
constexpr int kPreviewColumn = 53;
constexpr char kFullBlock = '\xDB';

uint8_t blockAttribute(int colour) {
  return static_cast<uint8_t>(0x70 | (colour & 15));
}

void printSamples(WindowKit& kit, int handle) {
  for (int c = 0; c < 16; ++c) {
    printText(kit, handle, kSampleColumn + c, 0, blockAttribute(c), std::string(1, kFullBlock));
    printText(kit, handle, kSampleColumn + c, 11, blockAttribute(c), std::string(1, kFullBlock));
  }
}

void printPreview(WindowKit& kit, int handle, int item) {
  const int colour = fieldValue(kit, item) - 1;
  printText(kit, handle, kPreviewColumn, kItems[static_cast<size_t>(item - 1)].row,
            blockAttribute(colour), std::string(1, kFullBlock));
}

void storeColours(ProgramState& st) {
  for (int item = 1; item <= static_cast<int>(kItems.size()); ++item) {
    const int16_t colour = static_cast<int16_t>(fieldValue(st.kit, item) - 1);
    st.settings.*kItems[static_cast<size_t>(item - 1)].field = colour;
    if (item == kTextItem) st.font.textColour = static_cast<uint8_t>(colour & 15);
  }
}

// Shows the dialog and waits for a button; the values are read before the window closes.
int runDialog(ProgramState& st) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 12, 6, 69, 21, 49, 0x70, "Farben", handle, &st.saveBuffer);
  beginForm(kit, handle, kColourFieldCount, 1);
  int id = 0;
  for (const ColourItem& item : kItems)
    addNumberField(kit, ++id, item.column, item.row, 16, (st.settings.*item.field & 15) + 1, 0x70,
                   item.label);
  addPictureButton(kit, kOk, 4, 6, kOkPictures);
  addPictureButton(kit, kCancel, 4, 8, kCancelPictures);
  addButton(kit, kHelp, 4, 10, 0, 0, kHelpPictures);
  printSamples(kit, handle);
  for (int item = 1; item <= static_cast<int>(kItems.size()); ++item)
    printPreview(kit, handle, item);
  FormEvent e;
  for (;;) {
    e = waitEvent(kit);
    if (e.field >= 1 && e.field <= static_cast<int>(kItems.size()))
      printPreview(kit, handle, e.field);
    if (e.activated && e.field >= kOk && e.field <= kHelp) break;
  }
  if (e.field != kCancel) storeColours(st);
  closeWindow(kit, handle);
  return e.field;
}

}  // namespace

void colourDialog(ProgramState& st) {
  while (runDialog(st) == kHelp) showHelp(st, "Farben");
}

}  // namespace vemo
