// "Orte einzeichnen", the place panel, the places nearby and the place pointer.
#include "map/places_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/viewport.h"
#include "state/currentplace.h"

namespace vemo {
namespace {

constexpr unsigned kPlacesPerClockRead = 32;

// Field ids of the "Orte anzeigen" dialog.
enum DialogField { kDiscs = 1, kDiscMin, kNames, kNameMin, kOk, kCancel, kHelp, kFieldCount = 7 };

// A world edge in the tables' fixed-point form, rounded to the nearest 1/10000 degree.
int64_t toFixed(float degrees) {
  return std::llround(static_cast<double>(degrees) * 10000.0);
}

// Runs the dialog from the values in `options`; false when it was cancelled (the
// options then stay as they were).
bool askPlaceDrawOptions(ProgramState& st, PlaceDrawOptions& options) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 18, 6, 63, 18, 49, 0x71, "Orte anzeigen", handle, &st.saveBuffer);
  beginForm(kit, handle, kFieldCount, 1);
  addCheckBox(kit, kDiscs, 3, 2, 0x71, "Orte", 0x71, options.discs ? 1 : 0);
  addNumberField(kit, kDiscMin, 22, 2, 10, options.discMinimum, 0x71, cp("größe"));
  addCheckBox(kit, kNames, 3, 4, 0x71, cp("Größe"), 0x71, options.names ? 1 : 0);
  addNumberField(kit, kNameMin, 22, 4, 10, options.nameMinimum, 0x71, cp("größe"));
  addButton(kit, kOk, 4, 8, 0, 0, kOkPictures);
  addButton(kit, kCancel, 18, 8, 0, 0, kCancelPictures);
  addButton(kit, kHelp, 32, 7, 0, 0, kHelpPictures);
  int chosen = 0;
  while (chosen == 0) {
    const FormEvent e = waitEvent(kit);
    if (e.activated && (e.field == kOk || e.field == kCancel || e.field == kHelp)) {
      chosen = e.field;
    }
  }
  if (chosen != kCancel) {
    options.discs = fieldValue(kit, kDiscs) != 0;
    options.discMinimum = fieldValue(kit, kDiscMin);
    options.names = fieldValue(kit, kNames) != 0;
    options.nameMinimum = fieldValue(kit, kNameMin);
  }
  closeWindow(kit, handle);
  return chosen != kCancel;
}

void drawDisc(ProgramState& st, float lon, float lat, int sizeClass, uint8_t colour) {
  if (st.settings.markerScale == 0) raiseError(kErrDivisionByZero);  // the radius divides by it
  const float radius = static_cast<float>(sizeClass) / st.settings.markerScale;
  Screen& screen = st.platform.screen;
  worldCircle(screen, lon, lat, radius, colour);
  worldPaint(screen, lon, lat, colour, colour);
}

}  // namespace

void drawPlaces(ProgramState& st) {
  if (!askPlaceDrawOptions(st, st.placeDrawOptions)) return;
  drawPlacesWith(st, st.placeDrawOptions);
}

void drawPlacesWith(ProgramState& st, const PlaceDrawOptions& options) {
  TableStore& tables = st.tables;
  const MapView& v = st.view;
  const std::string rememberedIndex = currentIndex(tables, kPlaceTable);
  const int64_t north = toFixed(v.north);
  setIndex(tables, kPlaceTable, "BREITE");
  seekGe(tables, kPlaceTable, toFixed(v.south));
  PlaceRecord row;
  unsigned inside = 0;
  FixedText<20> lastName{};  // of the last place inside, as the progress line shows it
  bool lastShown = true;
  while (!eof(tables, kPlaceTable)) {
    retrieve(tables, kPlaceTable, row);
    if (row.F4 > north) break;
    const float lon = fixedToSingle(row.F3);
    const float lat = fixedToSingle(row.F4);
    if (directionText(v, lon, lat).empty()) {
      // The progress display: the name of the place at hand whenever a frame is shown
      // (the clock is read every few dozen places).
      lastName = row.F2;
      lastShown = ++inside % kPlacesPerClockRead == 0 && frameDue(st.platform);
      if (lastShown) {
        printText(st.kit, kPlaceInfoWindow, 2, 2, 0x75, getText(lastName));
        refreshDisplay(st.platform);
      }
      const uint8_t colour = screenColour(row.F5 == 0 ? st.settings.colourPlaces
                                                      : st.settings.colourPlacesHighlighted);
      if (row.F3 != 0) {
        if (options.discs && row.F6 >= options.discMinimum) drawDisc(st, lon, lat, row.F6, colour);
        if (options.names && row.F6 >= options.nameMinimum) {
          const std::string name = trimmedText(row.F2);
          float x = lon;
          if (!name.empty()) drawText(st.platform.screen, st.font, name, lat, x);
        }
      }
    }
    moveNext(tables, kPlaceTable);
  }
  setIndex(tables, kPlaceTable, rememberedIndex);
  // The line ends as if every name had been shown: the last one, its start blanked.
  if (!lastShown) printText(st.kit, kPlaceInfoWindow, 2, 2, 0x75, getText(lastName));
  printText(st.kit, kPlaceInfoWindow, 2, 2, 0x71, std::string(16, ' '));
}

void showCurrentPlace(ProgramState& st) {
  const PlaceRecord& p = st.placeRecord;
  printText(st.kit, kPlaceInfoWindow, 2, 0, 0x71, getText(p.F1));
  printText(st.kit, kPlaceInfoWindow, 2, 1, 0x71, getText(p.F2));
  std::string status;
  if (isNoPlace(p)) {
    status = std::string(20, ' ');  // a table without places: nothing to say
  } else if (p.F3 == 0) {
    status = "nicht fixiert";
  } else {
    status = directionText(st.view, fixedToSingle(p.F3), fixedToSingle(p.F4));
    if (status.empty()) status = std::string(20, ' ');
  }
  printText(st.kit, kPlaceInfoWindow, 2, 2, 0x71, status);
}

void listNeighbours(ProgramState& st) {
  if (st.settings.showNeighbours == 0 || st.placeRecord.F4 == 0) return;
  TableStore& tables = st.tables;
  const PlaceRecord saved = st.placeRecord;
  constexpr int64_t r = 3000;  // 0.3 degrees
  const int64_t lat0 = saved.F4, lon0 = saved.F3;
  clearWindow(st.kit, kNearbyWindow);
  // A place beyond any real position (a table changed by another tool) has no
  // neighbours; within these limits the window's sums below cannot overflow.
  constexpr int64_t kLatitudeLimit = 900000, kLongitudeLimit = 1800000;  // degrees x 10000
  if (lat0 < -kLatitudeLimit || lat0 > kLatitudeLimit || lon0 < -kLongitudeLimit ||
      lon0 > kLongitudeLimit)
    return;
  // Each neighbour is written on the window's row 19 after the window has scrolled up a
  // line, so that only the last 20 stay; the cleared window with those 20 written on
  // rows 0 to 19 is the very same, without scrolling the window for every neighbour.
  constexpr int kLastRow = 19;
  std::array<std::pair<FixedText<6>, FixedText<20>>, kLastRow + 1> last{};
  size_t count = 0;
  forEachPlaceInBand(tables, kPlaceTable, lat0 - r, lat0 + r, [&](const PlaceInBand& row) {
    if (lon0 - r <= row.F3 && row.F3 <= lon0 + r) last[count++ % last.size()] = {row.F1, row.F2};
  });
  const size_t shown = std::min(count, last.size());
  for (size_t k = 0; k < shown; ++k) {
    const auto& [code, name] = last[(count - shown + k) % last.size()];
    const int y = kLastRow - static_cast<int>(shown - 1 - k);
    printText(st.kit, kNearbyWindow, 0, y, 0x70, getText(code));
    printText(st.kit, kNearbyWindow, 6, y, 0x70, getText(name));
  }
  restoreCurrentPlace(st, saved);
}

void drawPlacePointer(ProgramState& st, int x, int y) {
  fastLine(st.platform.screen, x, y, 345, 35, 0x180C);
  fastLine(st.platform.screen, 345, 35, 365, 35, 0x180C);
}

}  // namespace vemo
