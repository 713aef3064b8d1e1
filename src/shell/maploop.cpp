// The map screen loop: the button bar beside the map (main menu, previous and next place
// in the current order, help page), the place pointer toggled by the right mouse button
// or the space bar, the help page of the map screen, and Ctrl+C copying the current
// place.
#include "shell/maploop.h"

#include "map/places_draw.h"
#include "platform/cp437.h"
#include "shell/menus.h"
#include "state/boxes.h"
#include "state/currentplace.h"

namespace vemo {

namespace {

enum ButtonBarField { kMenuButton = 1, kPreviousButton = 2, kNextButton = 3, kHelpButton = 4 };

void buildButtonBar(ProgramState& st) {
  WindowKit& kit = st.kit;
  beginForm(kit, kButtonBarWindow, 4, 1);
  addButton(kit, kMenuButton, 1, 1, 0, 0, kMenuPictures);
  addLabel(kit, kMenuButton, 7, 0, 0x77, 0x7F, ".");
  addButton(kit, kPreviousButton, 14, 0, 0, 0, kPreviousPictures);
  addLabel(kit, kPreviousButton, 3, 0, 0x77, 0x7F, ".");
  addButton(kit, kNextButton, 14, 2, 0, 0, kNextPictures);
  addLabel(kit, kNextButton, 3, 0, 0x77, 0x7F, ".");
  addButton(kit, kHelpButton, 25, 0, 0, 0, kHelpPictures);
  addLabel(kit, kHelpButton, 7, 0, 0x77, 0x7F, ".");
  // The space bar points at the current place instead of pressing a button.
  reserveSpaceKey(kit);
}

void showPlaceAndNeighbours(ProgramState& st) {
  showCurrentPlace(st);
  listNeighbours(st);
}

void browseNext(ProgramState& st) {
  moveNext(st.tables, kPlaceTable);
  if (eof(st.tables, kPlaceTable)) moveFirst(st.tables, kPlaceTable);
  readCurrentPlace(st);
  showPlaceAndNeighbours(st);
}

void browsePrevious(ProgramState& st) {
  movePrevious(st.tables, kPlaceTable);
  if (bof(st.tables, kPlaceTable)) moveLast(st.tables, kPlaceTable);
  readCurrentPlace(st);
  showPlaceAndNeighbours(st);
}

void showHelpPage(ProgramState& st) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 10, 7, 60, 28, 49, 0x70, cp("Hilfe Haupt-Menü"), handle, &st.saveBuffer);
  drawPicture(kit, handle, 8, 8, 31);
  printMarked(kit, handle, 8, 2, 0x70, cp("zeigt das Hauptmenü"));
  drawPicture(kit, handle, 8, 64, 3);
  printMarked(kit, handle, 5, 5, 0x70, cp("zeigt den Ort mit der nächst kleineren PLZ"));
  drawPicture(kit, handle, 8, 96, 4);
  printMarked(kit, handle, 5, 7, 0x70, cp("zeigt den Ort mit der nächst höheren PLZ"));
  printMarked(kit, handle, 3, 10, 0x70, cp("Die rechte Maustaste oder die Leertaste"));
  printMarked(kit, handle, 3, 11, 0x70, cp("läßt einen Pfeil auf den Ort deuten."));
  printMarked(kit, handle, 3, 13, 0x70, cp("Erneutes Drücken läßt den Pfeil wieder"));
  printMarked(kit, handle, 3, 14, 0x70, cp("verschwinden."));
  beginForm(kit, handle, 1, 1);
  addButton(kit, 1, 21, 19, 0, 0, kOkPictures);
  // OK, Esc or a click beside the window close it, as they close the other help windows.
  reportClicksOutside(kit);
  waitForActivation(kit);
  closeWindow(kit, handle);
}

// Ctrl+C on the map screen: the current place as "01067 Dresden" on the clipboard.
void copyCurrentPlace(ProgramState& st) {
  const std::string code = trimmedText(st.placeRecord.F1);
  const std::string name = trimmedText(st.placeRecord.F2);
  if (code.empty() || st.platform.display == nullptr) return;
  st.platform.display->setClipboardText(cp437ToUtf8(code + " " + name));
}

// The pointer stays until a key or the right button; a left click leaves it.
void waitForKeyOrRightButton(ProgramState& st) {
  for (;;) {
    if (pollKey(st.platform) != 0) return;
    if (mouseStatus(st.kit).buttons == 2) return;
    waitInput(st.platform);
  }
}

void togglePlacePointer(ProgramState& st) {
  float lon = fixedToSingle(st.placeRecord.F3);
  float lat = fixedToSingle(st.placeRecord.F4);
  if (st.placeRecord.F3 == 0 || !directionText(st.view, lon, lat).empty()) return;
  auto [x, y] = worldToScreen(st.view, lon, lat);
  drawPlacePointer(st, x, y);
  waitForButtonsUp(st.kit);
  waitForKeyOrRightButton(st);
  drawPlacePointer(st, x, y);
  waitForButtonsUp(st.kit);
}

// Runs the activated button's action; true when the user chose "Ende".
bool runButton(ProgramState& st, int field) {
  switch (field) {
    case kNextButton:
      browseNext(st);
      break;
    case kPreviousButton:
      browsePrevious(st);
      break;
    case kHelpButton:
      saveForm(st.kit, st.formStateBuffer);
      showHelpPage(st);
      restoreForm(st.kit, st.formStateBuffer);
      break;
    case kMenuButton: {
      saveForm(st.kit, st.formStateBuffer);
      int result = 0;
      mainMenu(st, result);
      restoreForm(st.kit, st.formStateBuffer);
      if (result == kMainMenuEnd) return true;
      break;
    }
    default:
      break;
  }
  return false;
}

// The place of the last run: "Ende" leaves its postal code in characters 20-25 of the
// delimiter text. The first row of that code when the table has it, else the first place.
void seekStartPlace(ProgramState& st) {
  const std::string_view stored(st.settings.delimiterText.data() + 19, 6);
  const std::string code = trimBlanks(stored);
  if (!code.empty()) {
    seekEq(st.tables, kPlaceTable, stored);
    if (!eof(st.tables, kPlaceTable)) return;
  }
  moveFirst(st.tables, kPlaceTable);
}

// A command the user stopped while another program held the database (the table store
// asked and the answer was "Abbruch"): what it changed in the tables is dropped, its
// windows are closed and the map screen's button bar is back. The table positions are
// undefined then: the next browse starts from the first place.
void backToMapScreen(ProgramState& st) {
  rollback(st.tables);
  hideBusyBox(st);
  for (int handle = kMaxWindows; handle >= 1; --handle) {
    const bool permanent = handle == kNearbyWindow || handle == kPlaceInfoWindow ||
                           handle == kButtonBarWindow || handle == kTopLineWindow;
    if (!permanent && windowOpen(st.kit, handle)) closeWindow(st.kit, handle);
  }
  st.formStateBuffer.forms.clear();
  buildButtonBar(st);
}

}  // namespace

void mapScreenLoop(ProgramState& st) {
  applyMapView(st.platform.screen, st.view);
  setIndex(st.tables, kPlaceTable, "PLZ");
  seekStartPlace(st);
  readCurrentPlace(st);
  showPlaceAndNeighbours(st);
  buildButtonBar(st);

  for (;;) {
    FormEvent event = waitEvent(st.kit);
    if (event.activated) {
      bool end = false;
      try {
        end = runButton(st, event.field);
        // Whatever a command changed in the tables is on disk when the map screen is back.
        checkpoint(st.tables);
      } catch (const TablesBusy&) {
        backToMapScreen(st);
      }
      if (end) return;
    }
    if (event.key == key::CtrlC) copyCurrentPlace(st);
    if (mouseStatus(st.kit).buttons == 2 || event.key == key::Space) togglePlacePointer(st);
  }
}

}  // namespace vemo
