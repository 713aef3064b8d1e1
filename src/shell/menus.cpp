// The menus: each a pop-up of picture buttons with labels. Choosing an entry closes the
// menu, records the entry and runs its command; a sub-menu's help entry shows its help
// topic and opens the sub-menu again.
#include "shell/menus.h"

#include <array>
#include <vector>

#include "data/placeseek.h"
#include "help/help.h"
#include "map/layers.h"
#include "map/places_draw.h"
#include "map/zoom.h"
#include "mapfiles/mapload.h"
#include "platform/cp437.h"
#include "shell/boxes.h"

namespace vemo {

namespace {

struct MenuEntry {
  int column, row;
  std::array<int, 3> pictures;
  const char* label;  // UTF-8; nullptr: no label
  int labelDx, labelDy;
  bool opensMenu = false;  // a sub-menu, not a command: not part of the menu history
};

struct Menu {
  const char* title;
  int left, top, right, bottom;
  std::vector<MenuEntry> entries;  // entry i has field id i + 1
};

constexpr std::array<int, 3> kEntryPictures{6, 6, 7};
constexpr std::array<int, 3> kHelpPictures{29, 29, 30};
constexpr std::array<int, 3> kCancelPictures{10, 10, 11};

const Menu kMainMenu{
    "Haupt-Menü",
    10,
    7,
    60,
    27,
    {
        {1, 0, {22, 22, 23}, "Orte suchen und anzeigen, Tourenplanung", 7, 1, true},
        {1, 4, {18, 18, 28}, "Karte gestalten, weitere Funktionen", 7, 1, true},
        {1, 8, {24, 24, 25}, "Orte aus Dateien anzeigen", 7, 1, true},
        {1, 12, kHelpPictures, "Handbuch (Hilfe)", 7, 1},
        {1, 16, {20, 20, 21}, "Ende", 7, 1},
        {23, 16, {26, 26, 27}, nullptr, 0, 0},
        {40, 17, kCancelPictures, ".", 7, 0},
    }};

const Menu kPlacesMenu{"Orte-Menü",
                       20,
                       10,
                       60,
                       23,
                       {
                           {1, 2, kEntryPictures, "Ort suchen", 4, 0},
                           {1, 4, kEntryPictures, "Ort aussuchen", 4, 0},
                           {1, 6, kEntryPictures, "Tourenplanung", 4, 0},
                           {1, 8, kEntryPictures, "Orte eingeben", 4, 0},
                           {25, 3, kHelpPictures, "Hilfe", 7, 1},
                           {25, 8, kCancelPictures, ".", 7, 0},
                       }};

// The map menu carries the places menu's title.
const Menu kMapMenu{"Orte-Menü",
                    20,
                    7,
                    60,
                    30,
                    {
                        {1, 2, kEntryPictures, "Karte neu zeichnen", 4, 0},
                        {1, 4, kEntryPictures, "Orte einzeichnen", 4, 0},
                        {1, 6, kEntryPictures, "Flüsse", 4, 0},
                        {1, 8, kEntryPictures, "Straßen", 4, 0},
                        {1, 10, kEntryPictures, "Karte zurücksetzen", 4, 0},
                        {1, 12, kEntryPictures, "Karte zoomen", 4, 0},
                        {1, 15, kEntryPictures, "Karte speichern", 4, 0},
                        {1, 17, kEntryPictures, "Karte laden", 4, 0},
                        {1, 20, kEntryPictures, "Karte drucken", 4, 0},
                        {28, 15, kHelpPictures, nullptr, 0, 0},
                        {28, 20, kCancelPictures, ".", 7, 0},
                    }};

const Menu kFileMenu{"Datei-Menü",
                     20,
                     10,
                     60,
                     27,
                     {
                         {1, 2, kEntryPictures, "ASCII-Datei anzeigen", 4, 0},
                         {1, 4, kEntryPictures, "DBF-Datei anzeigen", 4, 0},
                         {1, 6, kEntryPictures, "Statistik", 4, 0},
                         {1, 10, kEntryPictures, "Parameter", 4, 0},
                         {1, 12, kEntryPictures, "Farben", 4, 0},
                         {1, 14, kEntryPictures, "Drucker", 4, 0},
                         {25, 10, kHelpPictures, "Hilfe", 7, 1},
                         {25, 14, kCancelPictures, ".", 7, 0},
                     }};

void addEntry(WindowKit& kit, int id, const MenuEntry& e) {
  addButton(kit, id, e.column, e.row, 0, 0, e.pictures[0], e.pictures[1], e.pictures[2]);
  if (e.label == nullptr) return;
  std::string label = e.label;
  bool pictureOnly = label == ".";
  addLabel(kit, id, e.labelDx, e.labelDy, pictureOnly ? 0x77 : 0x71, pictureOnly ? 0x7F : 0x7C,
           cp(label));
}

// Opens the menu, waits for an activated entry, closes the menu and records the entry.
// Returns the chosen field id.
int runMenu(ProgramState& st, const Menu& menu) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, menu.left, menu.top, menu.right, menu.bottom, 49, 0x70, cp(menu.title), handle,
             &st.saveBuffer);
  int count = static_cast<int>(menu.entries.size());
  beginForm(kit, handle, count, 1);
  for (int id = 1; id <= count; ++id) addEntry(kit, id, menu.entries[id - 1]);
  FormEvent event;
  do {
    event = waitEvent(kit);
  } while (!event.activated || event.field < 1 || event.field > count);
  closeWindow(kit, handle);
  const MenuEntry& chosen = menu.entries[event.field - 1];
  if (chosen.label != nullptr && std::string(chosen.label) != "." && !chosen.opensMenu) {
    recordMenuItem(st, cp(chosen.label));
  }
  return event.field;
}

// Map redraws keep the current place: drawing walks the place table, so the place is
// saved first and sought again by its postal code afterwards.
void restoreCurrentPlace(ProgramState& st) {
  setIndex(st.tables, kPlaceTable, "PLZ");
  st.placeRecord = st.placeRecordSaved;
  seekPlace(st.tables, kPlaceTable, st.placeRecord);
}

void redrawLayer(ProgramState& st, const char* table, int colour) {
  st.placeRecordSaved = st.placeRecord;
  busyBox(st);
  drawLayer(st, table, colour);
  busyBox(st);
  restoreCurrentPlace(st);
}

void redrawPlaces(ProgramState& st) {
  st.placeRecordSaved = st.placeRecord;
  busyBox(st);
  drawPlaces(st);
  busyBox(st);
  restoreCurrentPlace(st);
}

void informationBox(ProgramState& st) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 14, 10, 66, 24, 181, 0xC1, "Vemo V 3.00 Info", handle, &st.saveBuffer);
  static const char* const kLines[] = {
      "Vemo V 3.00: Orte nach Postleitzahlen",
      "Karte Deutschlands mit Orten, Listen und Touren",
      "Orte: GeoNames (CC BY 4.0)",
      "PLZ: OpenStreetMap-Mitwirkende (ODbL)",
      "Küsten, Grenzen, Flüsse: GSHHG (LGPL)",
      "Autobahnen: schematisch, aus den Orten",
  };
  for (int i = 0; i < 6; ++i) printText(kit, handle, 4, 2 + i, 0xF1, cp(kLines[i]));
  beginForm(kit, handle, 1, 1);
  addButton(kit, 1, 22, 11, 0, 0, 8, 8, 9);
  while (!waitEvent(kit).activated) {
  }
  closeWindow(kit, handle);
}

}  // namespace

void recordMenuItem(ProgramState& st, const std::string& label) {
  st.lastMenuItems[3] = st.lastMenuItems[2];
  st.lastMenuItems[2] = st.lastMenuItems[1];
  st.lastMenuItems[1] = label;
}

void mainMenu(ProgramState& st, int& result) {
  switch (runMenu(st, kMainMenu)) {
    case 1:
      placesMenu(st);
      break;
    case 2:
      mapMenu(st);
      break;
    case 3:
      fileMenu(st);
      break;
    case 4:
      showHelp(st, "Hauptmenu");
      break;
    case 5:
      result = -1;
      break;
    case 6:
      informationBox(st);
      break;
    default:
      break;
  }
}

void placesMenu(ProgramState& st) {
  for (;;) {
    switch (runMenu(st, kPlacesMenu)) {
      case 5:
        showHelp(st, "OrteMenu");
        continue;
      default:
        // Search, choice, routes and the place editor come with their own commands.
        return;
    }
  }
}

void mapMenu(ProgramState& st) {
  for (;;) {
    switch (runMenu(st, kMapMenu)) {
      case 1:
        redrawLayer(st, "DLand", st.settings.colourBorders);
        return;
      case 2:
        redrawPlaces(st);
        return;
      case 3:
        redrawLayer(st, "DRiver", st.settings.colourRivers);
        return;
      case 4:
        redrawLayer(st, "DRoad", st.settings.colourRoads);
        return;
      case 5:
        st.placeRecordSaved = st.placeRecord;
        resetMapView(st);
        return;
      case 6:
        zoomMap(st);
        redrawLayer(st, "DLAND", st.settings.colourBorders);
        return;
      case 8:
        loadMap(st, 1);
        return;
      case 10:
        showHelp(st, "KarteMenu");
        continue;
      default:
        // Saving and printing maps come with their own commands.
        return;
    }
  }
}

void fileMenu(ProgramState& st) {
  for (;;) {
    switch (runMenu(st, kFileMenu)) {
      case 7:
        showHelp(st, "DateiMenu");
        continue;
      default:
        // List imports, statistics and the settings, colour and printer dialogs come with
        // their own commands.
        return;
    }
  }
}

}  // namespace vemo
