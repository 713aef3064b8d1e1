// The menus: each a pop-up of picture buttons with labels. Every entry is one row of its
// menu's table: position, pictures, label and what it does. Choosing an entry closes the
// menu, records the entry and runs its command, then the map screen is back; a sub-menu's
// help entry shows its help topic and opens the sub-menu again.
//
// Adding a command: write it as a free function `void f(ProgramState&)` in its
// subsystem's folder and put it in the `command` column of its row.
#include "shell/menus.h"

#include <vector>

#include "help/help.h"
#include "lists/asciilist.h"
#include "lists/dbflist.h"
#include "map/colourdialog.h"
#include "map/places_draw.h"
#include "map/redraw.h"
#include "mapfiles/mapload.h"
#include "mapfiles/mapsave.h"
#include "places/editor.h"
#include "places/placesmenu.h"
#include "places/settingsdialog.h"
#include "places/statistics.h"
#include "platform/cp437.h"
#include "print/printerselect.h"
#include "print/printmap.h"
#include "routes/routes.h"
#include "state/currentplace.h"

namespace vemo {

namespace {

using MenuCommand = void (*)(ProgramState&);

enum class EntryKind {
  kCommand,  // records the label, runs the command, back to the map screen
  kSubMenu,  // runs the sub-menu (its `command`); not part of the menu history
  kHelp,     // shows the menu's help topic; a sub-menu then opens again
  kEnd,      // "Ende": the map screen loop ends the program
  kCancel,   // back to the map screen
};

// What the menu does after a command, before the map screen is back.
enum class Refresh {
  kNone,
  // The current place read again from the place table's position and shown in the
  // place panel with its neighbours (commands that may change the current place).
  kCurrentPlace,
};

struct MenuEntry {
  int column, row;
  ButtonPictures pictures;
  const char* label;  // UTF-8; nullptr: no label
  int labelDx, labelDy;
  EntryKind kind;
  MenuCommand command = nullptr;  // kCommand and kSubMenu
  Refresh refresh = Refresh::kNone;
};

struct WindowFrame {
  int left, top, right, bottom;
};

enum class AfterHelp { kMapScreen, kMenuAgain };

struct Menu {
  const char* title;
  WindowFrame frame;
  const char* helpTopic;
  AfterHelp afterHelp;             // sub-menus open again after their help entry
  std::vector<MenuEntry> entries;  // entry i has field id i + 1
};

constexpr EntryKind kCommand = EntryKind::kCommand;
constexpr EntryKind kSubMenu = EntryKind::kSubMenu;
constexpr EntryKind kHelp = EntryKind::kHelp;
constexpr EntryKind kEnd = EntryKind::kEnd;
constexpr EntryKind kCancel = EntryKind::kCancel;
constexpr Refresh kShowPlace = Refresh::kCurrentPlace;

void informationBox(ProgramState& st);

const Menu kPlacesMenu{
    "Orte-Menü",
    {20, 10, 60, 23},
    "OrteMenu",
    AfterHelp::kMenuAgain,
    {
        {1, 2, kMenuEntryPictures, "Ort suchen", 4, 0, kCommand, searchPlaceFromMenu, kShowPlace},
        {1, 4, kMenuEntryPictures, "Ort aussuchen", 4, 0, kCommand, choosePlaceFromMenu,
         kShowPlace},
        {1, 6, kMenuEntryPictures, "Tourenplanung", 4, 0, kCommand, measureRoute},
        {1, 8, kMenuEntryPictures, "Orte eingeben", 4, 0, kCommand, editPlaces},
        {25, 3, kHelpPictures, "Hilfe", 7, 1, kHelp},
        {25, 8, kCancelPictures, ".", 7, 0, kCancel},
    }};

// The map menu carries the places menu's title.
const Menu kMapMenu{
    "Orte-Menü",
    {20, 7, 60, 30},
    "KarteMenu",
    AfterHelp::kMenuAgain,
    {
        {1, 2, kMenuEntryPictures, "Karte neu zeichnen", 4, 0, kCommand, redrawLand},
        {1, 4, kMenuEntryPictures, "Orte einzeichnen", 4, 0, kCommand, redrawPlaces},
        {1, 6, kMenuEntryPictures, "Flüsse", 4, 0, kCommand, redrawRivers},
        {1, 8, kMenuEntryPictures, "Straßen", 4, 0, kCommand, redrawRoads},
        {1, 10, kMenuEntryPictures, "Karte zurücksetzen", 4, 0, kCommand, resetMap},
        {1, 12, kMenuEntryPictures, "Karte zoomen", 4, 0, kCommand, zoomAndRedraw},
        {1, 15, kMenuEntryPictures, "Karte speichern", 4, 0, kCommand, saveMap},
        {1, 17, kMenuEntryPictures, "Karte laden", 4, 0, kCommand,
         [](ProgramState& st) { loadMap(st, kLoadMapAsking); }},
        {1, 20, kMenuEntryPictures, "Karte drucken", 4, 0, kCommand, printMap},
        {28, 15, kHelpPictures, nullptr, 0, 0, kHelp},
        {28, 20, kCancelPictures, ".", 7, 0, kCancel},
    }};

const Menu kFileMenu{
    "Datei-Menü",
    {20, 10, 60, 27},
    "DateiMenu",
    AfterHelp::kMenuAgain,
    {
        {1, 2, kMenuEntryPictures, "ASCII-Datei anzeigen", 4, 0, kCommand, importAsciiList},
        {1, 4, kMenuEntryPictures, "DBF-Datei anzeigen", 4, 0, kCommand, importDbfList},
        {1, 6, kMenuEntryPictures, "Statistik", 4, 0, kCommand, showGroupStatistics},
        {1, 10, kMenuEntryPictures, "Parameter", 4, 0, kCommand, editSettings},
        {1, 12, kMenuEntryPictures, "Farben", 4, 0, kCommand, colourDialog},
        {1, 14, kMenuEntryPictures, "Drucker", 4, 0, kCommand, selectPrinter},
        {25, 10, kHelpPictures, "Hilfe", 7, 1, kHelp},
        {25, 14, kCancelPictures, ".", 7, 0, kCancel},
    }};

const Menu kMainMenu{
    "Haupt-Menü",
    {10, 7, 60, 27},
    "Hauptmenu",
    AfterHelp::kMapScreen,
    {
        {1, 0, kPlacesPictures, "Orte suchen und anzeigen, Tourenplanung", 7, 1, kSubMenu,
         placesMenu},
        {1, 4, kMapPictures, "Karte gestalten, weitere Funktionen", 7, 1, kSubMenu, mapMenu},
        {1, 8, kFilesPictures, "Orte aus Dateien anzeigen", 7, 1, kSubMenu, fileMenu},
        {1, 12, kHelpPictures, "Handbuch (Hilfe)", 7, 1, kHelp},
        {1, 16, kEndPictures, "Ende", 7, 1, kEnd},
        {23, 16, kInformationPictures, nullptr, 0, 0, kCommand, informationBox},
        {40, 17, kCancelPictures, ".", 7, 0, kCancel},
    }};

void addEntry(WindowKit& kit, int id, const MenuEntry& e) {
  addButton(kit, id, e.column, e.row, 0, 0, e.pictures);
  if (e.label == nullptr) return;
  std::string label = e.label;
  bool pictureOnly = label == ".";
  addLabel(kit, id, e.labelDx, e.labelDy, pictureOnly ? 0x77 : 0x71, pictureOnly ? 0x7F : 0x7C,
           cp(label));
}

bool recordsLabel(const MenuEntry& e) {
  return e.label != nullptr && std::string(e.label) != "." && e.kind != kSubMenu;
}

// Opens the menu, waits for an activated entry, closes the menu and records the entry.
const MenuEntry& chooseEntry(ProgramState& st, const Menu& menu) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, menu.frame.left, menu.frame.top, menu.frame.right, menu.frame.bottom, 49, 0x70,
             cp(menu.title), handle, &st.saveBuffer);
  int count = static_cast<int>(menu.entries.size());
  beginForm(kit, handle, count, 1);
  int id = 0;
  for (const MenuEntry& entry : menu.entries) addEntry(kit, ++id, entry);
  FormEvent event;
  do {
    event = waitEvent(kit);
  } while (!event.activated || event.field < 1 || event.field > count);
  closeWindow(kit, handle);
  const MenuEntry& chosen = menu.entries[static_cast<size_t>(event.field - 1)];
  if (recordsLabel(chosen)) recordMenuItem(st, cp(chosen.label));
  return chosen;
}

void refreshCurrentPlace(ProgramState& st) {
  readCurrentPlace(st);
  showCurrentPlace(st);
  listNeighbours(st);
}

// Runs a menu until one of its entries leads back to the map screen; true when the user
// chose "Ende".
bool runMenu(ProgramState& st, const Menu& menu) {
  for (;;) {
    const MenuEntry& chosen = chooseEntry(st, menu);
    switch (chosen.kind) {
      case EntryKind::kHelp:
        showHelp(st, menu.helpTopic);
        if (menu.afterHelp == AfterHelp::kMenuAgain) continue;
        return false;
      case EntryKind::kEnd:
        return true;
      case EntryKind::kCancel:
        return false;
      case EntryKind::kCommand:
      case EntryKind::kSubMenu:
        chosen.command(st);
        if (chosen.refresh == Refresh::kCurrentPlace) refreshCurrentPlace(st);
        return false;
    }
  }
}

void informationBox(ProgramState& st) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 14, 10, 66, 24, 181, 0xC1, "Vemo V 3.00 Info", handle, &st.saveBuffer);
  static const char* const kLines[] = {
      "Vemo V 3.00: Orte nach Postleitzahlen",
      "Deutschlandkarte mit Orten, Listen und Touren",
      "Orte: GeoNames (CC BY 4.0)",
      "PLZ: OpenStreetMap-Mitwirkende (ODbL)",
      "Küsten, Grenzen, Flüsse: GSHHG (LGPL)",
      "Autobahnen: schematisch, aus den Orten",
  };
  int row = 2;
  for (const char* line : kLines) printText(kit, handle, 4, row++, 0xF1, cp(line));
  beginForm(kit, handle, 1, 1);
  addButton(kit, 1, 22, 11, 0, 0, kOkPictures);
  waitForActivation(kit);
  closeWindow(kit, handle);
}

}  // namespace

void recordMenuItem(ProgramState& st, const std::string& label) {
  st.lastMenuItems[3] = st.lastMenuItems[2];
  st.lastMenuItems[2] = st.lastMenuItems[1];
  st.lastMenuItems[1] = label;
}

void mainMenu(ProgramState& st, int& result) {
  if (runMenu(st, kMainMenu)) result = kMainMenuEnd;
}

void placesMenu(ProgramState& st) {
  runMenu(st, kPlacesMenu);
}

void mapMenu(ProgramState& st) {
  runMenu(st, kMapMenu);
}

void fileMenu(ProgramState& st) {
  runMenu(st, kFileMenu);
}

}  // namespace vemo
