// A program state for in-process tests of the map commands: a headless display with a
// script of input, the window kit, the four permanent windows, the home map window and
// a small "C1.MDB" of the test's own in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "data/tablestore.h"
#include "fixtures.h"
#include "platform/draw.h"
#include "platform/headless_display.h"
#include "state/settings.h"
#include "state/state.h"

namespace vemo::testing {

namespace fs = std::filesystem;

inline MapPoint point(double lon, double lat, char typ) {
  MapPoint p;
  p.LAENGE = std::llround(lon * 10000);
  p.BREITE = std::llround(lat * 10000);
  p.TYP[0] = typ;
  return p;
}

inline PlaceRecord place(std::string_view plz, std::string_view name, double lon, double lat,
                         int size = 1, int highlight = 0) {
  PlaceRecord r;
  setText(r.F1, plz);
  setText(r.F2, name);
  r.F3 = std::llround(lon * 10000);
  r.F4 = std::llround(lat * 10000);
  r.F5 = static_cast<int16_t>(highlight);
  r.F6 = static_cast<int16_t>(size);
  setText(r.F7, "");
  setText(r.F8, "");
  return r;
}

// Works in a directory of its own for the test's lifetime (the layers open "C1.MDB" in
// the working directory).
class MapRig {
 public:
  explicit MapRig(std::string_view script = "", bool mouse = true)
      : display(script, HeadlessOptions{mouse}) {
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    st->settings = defaultSettings();
    st->settings.homeWest = 5.7f;
    st->settings.homeNorth = 55.3f;
    st->settings.homeEast = 15.5f;
    st->settings.homeSouth = 47.0f;
    st->settings.showNeighbours = 1;
    st->view.west = 5.7f;
    st->view.north = 55.3f;
    st->view.east = 15.5f;
    st->view.south = 47.0f;
    recentre(st->view);
    st->mousePresent = mouse ? -1 : 0;
    int h = kNearbyWindow;
    openWindow(st->kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", h);
    h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
  }
  ~MapRig() { st.reset(); }  // closes the tables before the directory goes

  // Creates "C1.MDB" with DORTE (open on handle 1, "PLZ" order) and the layer tables.
  void createPlaces(std::initializer_list<PlaceRecord> places) {
    createDatabase("C1.MDB", {"DORTE", "DLand", "DRiver", "DRoad"});
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    for (const PlaceRecord& p : places) insert(st->tables, kPlaceTable, p);
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
  }
  void fillLayer(std::string_view table, std::initializer_list<MapPoint> rows) {
    const int h = nextFreeHandle(st->tables);
    open(st->tables, "C1.MDB", table, Layout::MapPoint, h);
    for (const MapPoint& p : rows) insert(st->tables, h, p);
    close(st->tables, h);
  }

  uint8_t pixel(int x, int y) const { return platform.screen.pixels[pixelIndex(x, y)]; }
  // The characters and attributes of the whole text screen, for comparisons.
  std::string textCells() const {
    std::string s;
    for (const TextCell& c : platform.text.cells)
      s += {static_cast<char>(c.ch), static_cast<char>(c.attr)};
    return s;
  }
  int count(uint8_t colour) const { return countColour(platform.screen, colour); }

  TempDir dir{WorkingDir::Enter};  // first made, last gone
  Platform platform;
  HeadlessDisplay display;
  std::unique_ptr<ProgramState> st;
};

}  // namespace vemo::testing

namespace vemo::testing {

// `length` characters of the text screen from a window's interior cell (column, row);
// (left, top) is the window's frame cell.
inline std::string textAt(const Platform& p, int left, int top, int column, int row, int length) {
  std::string s;
  for (int i = 0; i < length; ++i)
    s += static_cast<char>(p.text.at(left + 1 + column + i, top + 1 + row).ch);
  return s;
}

// The hit counter ("F7") of the first place with the postal code `code`.
inline std::string counterOf(TableStore& t, std::string_view code) {
  setIndex(t, kPlaceTable, "PLZ");
  seekEq(t, kPlaceTable, code);
  PlaceRecord r;
  retrieve(t, kPlaceTable, r);
  return getText(r.F7);
}

}  // namespace vemo::testing
