// The place-table editor.
//
//   first dialog --" bearbeiten " (a place found)--> data screen of the row
//        ^       --"    neu     "-----------------> data screen of a new place
//        |       --"   abbruch  "--> checkpoint, end
//        |                 data screen --fixieren--> position from the mouse --> data screen
//        +-- " speichern " (insert or update) / "   Abbruch   " / Shift+F10 (delete) --+
//
// Each insert, update and delete is followed by a checkpoint, so that a run killed while
// the editor is open loses no saved change.
#include "places/editor.h"

#include <algorithm>
#include <cmath>

#include "places/numbertext.h"
#include "places/placesearch.h"
#include "platform/viewport.h"

namespace vemo {

namespace {

enum FirstField { kLookupText = 1, kEdit, kNew, kQuit, kFirstFieldCount = kQuit };
enum DataField {
  kPlz = 1,
  kName,
  kLongitude,
  kLatitude,
  kHighlight,
  kMarkerSize,
  kFix,
  kSave,
  kAbort,
  kDataFieldCount = kAbort
};

constexpr int kCoordinateWidth = 6;
constexpr uint8_t kDataColour = 0x7E;

// What the data screen edits: a stored row or a new place, with the coordinate texts as
// they were filled, so that untouched fields keep the stored value exactly.
struct EditedPlace {
  bool isNew = false;
  PlaceRecord stored;
  std::string filledLongitude, filledLatitude;
  bool longitudeTaken = false, latitudeTaken = false;  // by "fixieren"
};

std::string fitted(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

int16_t roundedInteger(std::string_view text) {
  const double v = std::round(numberValue(text));
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// ---- fixieren ----------------------------------------------------------------------

// The text of a map coordinate as "fixieren" shows it: cut to 6 characters, without the
// leading blank (13.40532 gives 13.40).
std::string pointerText(float degrees) {
  return trimBlanks(singleDecimalText(degrees).substr(0, kCoordinateWidth));
}

void showPointerPosition(ProgramState& st, int handle) {
  printText(st.kit, handle, 12, 1, 0x72, std::string(kCoordinateWidth, ' '));
  printText(st.kit, handle, 12, 3, 0x72, std::string(kCoordinateWidth, ' '));
  printText(st.kit, handle, 12, 1, 0x72, st.editTexts[3]);
  printText(st.kit, handle, 12, 3, 0x72, st.editTexts[4]);
}

// Follows the pointer over the map until a mouse button is pressed (or a key, the only
// way out without a mouse); with the left button a disc of the chosen diameter marks the
// position. The row is not changed. A press counts once every button was seen up: the
// button that clicked "fixieren" may still be held when the window opens.
void fixPosition(ProgramState& st, EditedPlace& place) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 47, 13, 79, 23, 1, 0x72, "fixieren", handle, &st.saveBuffer);
  printText(kit, handle, 2, 1, 0x72, "Laenge :");
  printText(kit, handle, 2, 3, 0x72, "Breite :");
  hideMouse(kit);
  showMouse(kit);
  limitMouseX(kit, 0, 357);
  MouseState last = mouseStatus(kit);
  bool buttonsUp = last.buttons == 0;
  int buttons = 0;
  for (;;) {
    const MouseState m = mouseStatus(kit);
    if (m.x != last.x || m.y != last.y) {
      last = m;
      const WorldPoint w = screenToWorld(st.view, m.x, m.y);
      st.editTexts[3] = pointerText(w.lon);
      st.editTexts[4] = pointerText(w.lat);
      place.longitudeTaken = place.latitudeTaken = true;
      showPointerPosition(st, handle);
    }
    if (m.buttons == 0) {
      buttonsUp = true;
    } else if (buttonsUp) {
      buttons = m.buttons;
      break;
    }
    if (pollKey(st.platform) != 0) break;
    waitInput(st.platform);
  }
  limitMouseX(kit, 0, 639);
  if (buttons & 1) {
    st.editTexts[3] = fitted(st.editTexts[3], kCoordinateWidth);
    st.editTexts[4] = fitted(st.editTexts[4], kCoordinateWidth);
    const float radius = static_cast<float>(fieldValue(kit, kMarkerSize)) * 0.01f;
    const auto lon = static_cast<float>(numberValue(st.editTexts[3]));
    const auto lat = static_cast<float>(numberValue(st.editTexts[4]));
    const auto colour = static_cast<uint8_t>(st.settings.colourPlaces & 15);
    hideMouse(kit);
    worldCircle(st.platform.screen, lon, lat, radius, colour);
    worldPaint(st.platform.screen, lon, lat, colour, colour);
  }
  showMouse(kit);
  closeWindow(kit, handle);
  // The fields show the texts again (the window covered the latitude).
  setFieldText(kit, kLongitude, st.editTexts[3]);
  setFieldText(kit, kLatitude, st.editTexts[4]);
}

int64_t savedCoordinate(const std::string& text, const std::string& filled, bool taken, bool isNew,
                        int64_t stored) {
  if (!isNew && !taken && text == filled) return stored;
  return fixedValue(text);
}

// ---- another program's lock ---------------------------------------------------------

// The write lock of the place table; the table store asks the user while another program
// keeps it: false when the user gives up.
bool reservePlaces(ProgramState& st) {
  return reserveForWriting(st.tables, kPlaceTable);
}

// The change on the disk; the table store asks the user while another program's reading
// holds it up: false, with the change dropped and the edited row (`rowId`, 0 for none)
// current again, when the user gives up.
bool commitPlaces(ProgramState& st, int64_t rowId) {
  if (tryCheckpoint(st.tables)) return true;
  rollback(st.tables);
  if (rowId != 0) seekRowId(st.tables, kPlaceTable, rowId);
  return false;
}

// ---- the data screen ---------------------------------------------------------------

// Saves the data screen's row: false when another program's lock kept it from the disk
// and the user gave up, with the texts as typed.
bool savePlace(ProgramState& st, const EditedPlace& place) {
  WindowKit& kit = st.kit;
  auto& texts = st.editTexts;
  const size_t flagWidth = texts[5].size();
  texts[5] = integerText(fieldValue(kit, kHighlight)).substr(0, flagWidth);
  texts[5].resize(flagWidth, ' ');
  texts[6] = integerText(fieldValue(kit, kMarkerSize));
  PlaceRecord& row = st.placeRecord;
  row = place.stored;
  if (place.isNew) {
    setText(row.F7, "");
    setText(row.F8, "");
  }
  setText(row.F1, texts[1]);
  setText(row.F2, texts[2]);
  row.F3 = savedCoordinate(texts[3], place.filledLongitude, place.longitudeTaken, place.isNew,
                           place.stored.F3);
  row.F4 = savedCoordinate(texts[4], place.filledLatitude, place.latitudeTaken, place.isNew,
                           place.stored.F4);
  row.F5 = roundedInteger(texts[5]);
  row.F6 = roundedInteger(texts[6]);
  if (!reservePlaces(st)) return false;
  if (place.isNew)
    insert(st.tables, kPlaceTable, row);
  else
    update(st.tables, kPlaceTable, row);
  return commitPlaces(st, place.isNew ? 0 : place.stored.rowId);
}

void addDataInput(ProgramState& st, int id, int row, const char* label, int text) {
  std::string& bound = st.editTexts[static_cast<size_t>(text)];
  addInputField(st.kit, id, 1, row, label, kDataColour, kDataColour, "", bound, &bound);
}

// The data screen until save, cancel or Shift+F10.
void editData(ProgramState& st, EditedPlace& place) {
  WindowKit& kit = st.kit;
  const int highlight = roundedInteger(st.editTexts[5]);
  int size = roundedInteger(st.editTexts[6]);
  if (size == 0) size = 1;
  int handle = 0;
  openWindow(kit, 46, 7, 80, 28, 2, 0x70, "Daten der Orte bearbeiten", handle, &st.saveBuffer);
  beginForm(kit, handle, kDataFieldCount, kPlz);
  addDataInput(st, kPlz, 2, "PLZ    :", 1);
  addDataInput(st, kName, 3, "Ort    :", 2);
  addDataInput(st, kLongitude, 4, "Laenge :", 3);
  addDataInput(st, kLatitude, 5, "Breite :", 4);
  addCheckBox(kit, kHighlight, 9, 7, kDataColour, "hervorheben", kDataColour, highlight != 0);
  addNumberField(kit, kMarkerSize, 3, 8, 10, size, kDataColour, "Durchmesser");
  addTextButton(kit, kFix, 2, 11, kDataColour, "          fixieren          ", 0x74);
  addTextButton(kit, kSave, 2, 14, kDataColour, " speichern ", 0x74);
  addTextButton(kit, kAbort, 17, 14, kDataColour, "   Abbruch   ", 0x74);
  for (;;) {
    const FormEvent e = waitEvent(kit);
    if (e.key == key::ShiftF1 + (9 << 8)) {
      // A new place has no row of its own: nothing is deleted.
      if (!place.isNew) {
        if (!reservePlaces(st)) continue;
        deleteCurrent(st.tables, kPlaceTable);
        if (!commitPlaces(st, place.stored.rowId)) continue;
      }
      break;
    }
    if (!e.activated) continue;
    if (e.field == kFix) fixPosition(st, place);
    // A save another program's lock kept from the disk leaves the data screen as typed.
    if (e.field == kSave && !savePlace(st, place)) continue;
    if (e.field == kSave || e.field == kAbort) break;
  }
  closeWindow(kit, handle);
}

// ---- the first dialog --------------------------------------------------------------

// Shows the first dialog and waits for an activated field; the typed text with it.
int askFirst(ProgramState& st, std::string& typed) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 14, 10, 65, 20, 49, 0x74, "Orte-Datei bearbeiten", handle, &st.saveBuffer);
  beginForm(kit, handle, kFirstFieldCount, kLookupText);
  addInputField(kit, kLookupText, 8, 2, "Ort / PLZ :", 0x71, 0x71, "", std::string(20, ' '));
  addTextButton(kit, kEdit, 3, 5, 0x71, " bearbeiten ", 0x74);
  addTextButton(kit, kNew, 19, 5, 0x71, "    neu     ", 0x74);
  addTextButton(kit, kQuit, 34, 5, 0x71, "   abbruch  ", 0x74);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!(e.activated && e.field >= kLookupText && e.field <= kQuit));
  typed = fieldText(kit, kLookupText);
  closeWindow(kit, handle);
  return e.field;
}

}  // namespace

void fillEditTexts(std::array<std::string, 11>& texts, const PlaceRecord& row) {
  texts[1] = getText(row.F1);
  texts[2] = getText(row.F2);
  texts[3] = fitted(fixedDecimalText(row.F3) + "      ", kCoordinateWidth);
  texts[4] = fitted(fixedDecimalText(row.F4) + "      ", kCoordinateWidth);
  texts[5] = integerText(row.F5);
  texts[6] = integerText(row.F6);
}

void fillNewEditTexts(std::array<std::string, 11>& texts) {
  texts[1] = std::string(6, ' ');
  texts[2] = std::string(20, ' ');
  for (size_t i = 3; i <= 6; ++i) texts[i] = std::string(6, ' ');
}

void editPlaces(ProgramState& st) {
  TableStore& tables = st.tables;
  for (;;) {
    moveFirst(tables, kPlaceTable);
    std::string typed;
    const int field = askFirst(st, typed);
    if (field == kQuit) {
      checkpoint(tables);
      return;
    }
    const std::string text = preparedSearchText(typed);
    if (text.empty() && field != kNew) continue;
    EditedPlace place;
    if (field == kEdit) {
      seekSearchKey(tables, kPlaceTable, text, searchIndexIn(tables, kPlaceTable, text));
      if (eof(tables, kPlaceTable)) continue;
      retrieve(tables, kPlaceTable, st.placeRecord);
      fillEditTexts(st.editTexts, st.placeRecord);
      place.stored = st.placeRecord;
    } else if (field == kNew) {
      fillNewEditTexts(st.editTexts);
      place.isNew = true;
      place.stored = st.placeRecord;
    } else {
      return;  // the input field itself activated with a text
    }
    place.filledLongitude = st.editTexts[3];
    place.filledLatitude = st.editTexts[4];
    editData(st, place);
  }
}

}  // namespace vemo
