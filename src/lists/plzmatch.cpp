// The lookup of one postal code for the list imports, the markers, the places window,
// the result window and the hit counters.
#include "lists/plzmatch.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/viewport.h"
#include "state/currentplace.h"

namespace vemo {

namespace {

constexpr int kCell = 8;  // pixels of a grid cell
constexpr uint64_t kFrameMs = 16;
constexpr int kNearbyRow = 19;  // names are written here after each scroll

uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int gridColumns(const Viewport& v) {
  return (v.right - v.left) / kCell + 1;
}
int gridRows(const Viewport& v) {
  return (v.bottom - v.top) / kCell + 1;
}

// The pixels a marker can touch: its circle's bounding box with a pixel to spare, within
// the viewport (empty when it lies wholly outside).
void markerBox(const Screen& s, ImportPlace& p, float lon, float lat, float radius) {
  const Viewport& v = s.view;
  const PixelPoint c = worldToPixel(v, lon, lat);
  double r = radius;
  if (v.hasWindow) r = radius * double(v.right - v.left) / (double(v.east) - v.west);
  const double reach = std::min(std::ceil(std::fabs(r)) + 1.0, 1e6);
  p.left = static_cast<int>(std::max<double>(v.left, c.x - reach));
  p.right = static_cast<int>(std::min<double>(v.right, c.x + reach));
  p.top = static_cast<int>(std::max<double>(v.top, c.y - reach));
  p.bottom = static_cast<int>(std::min<double>(v.bottom, c.y + reach));
}

bool overlap(const ImportPlace& a, const ImportPlace& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

template <typename F>
void forCells(const ListImport& run, const ImportPlace& p, F&& f) {
  if (p.right < p.left || p.bottom < p.top) return;
  const Viewport& v = run.st.platform.screen.view;
  const int columns = gridColumns(v);
  for (int gy = (p.top - v.top) / kCell; gy <= (p.bottom - v.top) / kCell; ++gy)
    for (int gx = (p.left - v.left) / kCell; gx <= (p.right - v.left) / kCell; ++gx)
      f(static_cast<size_t>(gy * columns + gx));
}

// Draws the place's marker: a circle of radius F6 / 90 in map units, filled from its
// centre. A marker that stands as it was drawn is left alone, since drawing it again
// would change no pixel; a marker of one colour spoils those of other colours it
// overlaps.
void drawMarker(ListImport& run, int index) {
  ImportPlace& p = run.places[static_cast<size_t>(index)];
  if (p.drawn && p.clean) return;
  Screen& screen = run.st.platform.screen;
  const float lon = fixedToSingle(p.row.F3), lat = fixedToSingle(p.row.F4);
  const float radius = static_cast<float>(p.row.F6) / 90.0f;
  if (!p.drawn) {
    const ProgramSettings& s = run.st.settings;
    p.colour = static_cast<uint8_t>(
        (p.row.F5 != 0 ? s.colourFilePlacesHighlighted : s.colourFilePlaces) & 0x0F);
    markerBox(screen, p, lon, lat, radius);
    forCells(run, p, [&](size_t cell) { run.grid[cell].push_back(index); });
    p.drawn = true;
    ++run.drawnOfColour[p.colour];
  }
  worldCircle(screen, lon, lat, radius, p.colour);
  worldPaint(screen, lon, lat, p.colour, p.colour);
  p.clean = true;
  int others = 0;
  for (size_t c = 0; c < run.drawnOfColour.size(); ++c)
    if (c != p.colour) others += run.drawnOfColour[c];
  if (others == 0) return;
  forCells(run, p, [&](size_t cell) {
    for (int j : run.grid[cell]) {
      ImportPlace& q = run.places[static_cast<size_t>(j)];
      if (q.colour != p.colour && q.clean && overlap(p, q)) q.clean = false;
    }
  });
}

// The first row of the code, or -1; a row whose latitude is 0 has no position and
// counts as not found.
int findPositioned(const ListImport& run, const char* code6) {
  const int i = run.codes.find(code6);
  if (i < 0 || run.places[static_cast<size_t>(i)].row.F4 == 0) return -1;
  return i;
}

// One lookup of a trimmed text: the text itself, and a 4-digit text as "0" + text when
// the table holds 5-digit codes (spreadsheets drop the leading zero of 01067).
int lookUp(const ListImport& run, const char* text, size_t length) {
  char code[6];
  std::memset(code, ' ', sizeof code);
  std::memcpy(code, text, length);
  int i = findPositioned(run, code);
  if (i >= 0 || !run.leadingZero || length != 4 || !allDigits({text, length})) return i;
  code[0] = '0';
  std::memcpy(code + 1, text, length);
  return findPositioned(run, code);
}

void recordHit(ListImport& run, int index, bool rounded) {
  ImportPlace& p = run.places[static_cast<size_t>(index)];
  run.st.placeRecord = p.row;
  drawMarker(run, index);
  (rounded ? run.rounded : run.exact) += 1;
  run.lines[run.lineCount % run.lines.size()] = {index,
                                                 static_cast<uint8_t>(rounded ? 0x74 : 0x70)};
  ++run.lineCount;
  ++p.hits;
  run.pending = true;
  if ((run.lineCount & 255) == 0) paintImport(run);
}

}  // namespace

uint64_t CodeTable::keyOf(const char* code6) {
  uint64_t k = 0;
  std::memcpy(&k, code6, 6);
  return k | (uint64_t{1} << 56);  // never 0, the mark of an empty slot
}

void CodeTable::build(const std::vector<ImportPlace>& places) {
  const uint64_t size = std::bit_ceil(std::max<uint64_t>(16, places.size() * 2));
  keys_.assign(size, 0);
  rows_.assign(size, -1);
  mask_ = size - 1;
  for (size_t i = 0; i < places.size(); ++i) {
    const uint64_t key = keyOf(places[i].row.F1.data());
    prefixes_[prefixOf(places[i].row.F1.data())] = true;
    uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask_;
    while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & mask_;
    if (keys_[slot] == 0) {  // the first row of a code is the one a seek finds
      keys_[slot] = key;
      rows_[slot] = static_cast<int>(i);
    }
  }
}

int CodeTable::find(const char* code6) const {
  if (keys_.empty() || !prefixes_[prefixOf(code6)]) return -1;
  const uint64_t key = keyOf(code6);
  for (uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask_;; slot = (slot + 1) & mask_) {
    if (keys_[slot] == key) return rows_[slot];
    if (keys_[slot] == 0) return -1;
  }
}

void beginImport(ListImport& run) {
  TableStore& t = run.st.tables;
  // Stored order is rowid order, so the first row of a code met here is also the first
  // in the "PLZ" order (code, then rowid) that a seek by code finds.
  setIndex(t, kPlaceTable, "");
  ImportPlace p;
  for (moveFirst(t, kPlaceTable); !eof(t, kPlaceTable); moveNext(t, kPlaceTable)) {
    retrieve(t, kPlaceTable, p.row);
    run.places.push_back(p);
  }
  run.codes.build(run.places);
  run.lookedUp = {};
  run.lookedUp[4] = run.lookedUp[6] = true;
  for (const ImportPlace& q : run.places) {
    const std::string code = trimmedText(q.row.F1);
    if (code.empty()) continue;
    run.lookedUp[code.size()] = true;
    if (code.size() == 5 && allDigits(code)) run.leadingZero = true;
  }
  const Viewport& v = run.st.platform.screen.view;
  run.grid.assign(static_cast<size_t>(std::max(gridColumns(v) * gridRows(v), 1)), {});
  run.lastPaintMs = nowMs();
}

void openImportWindows(ListImport& run, const std::string& nearbyTitle) {
  WindowKit& kit = run.st.kit;
  setTitle(kit, kNearbyWindow, 1, 0x70, nearbyTitle);
  clearWindow(kit, kNearbyWindow);
  openWindow(kit, 46, 29, 80, 34, 2, 0x74, "", run.resultWindow, &run.st.saveBuffer);
  printText(kit, run.resultWindow, 1, 1, 0x70, "gefunden:");
  printText(kit, run.resultWindow, 1, 2, 0x74, "gerundet:");
}

void matchPlz(ListImport& run, std::string_view text) {
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return;
  text = text.substr(b, text.find_last_not_of(' ') - b + 1);
  if (text.size() >= run.lookedUp.size() || !run.lookedUp[text.size()]) return;
  char code[6];
  std::memcpy(code, text.data(), text.size());
  const size_t length = text.size();
  bool rounded = false;
  for (int s = 0; s <= run.st.settings.roundPlz; ++s) {
    const int i = lookUp(run, code, length);
    if (i >= 0) {
      recordHit(run, i, rounded);
      return;
    }
    const size_t replaced = std::min(static_cast<size_t>(s) + 1, length);
    std::memset(code + length - replaced, '0', replaced);
    rounded = true;
  }
}

void paintImport(ListImport& run, bool now) {
  if (!run.pending) return;
  const uint64_t t = nowMs();
  if (!now && t - run.lastPaintMs < kFrameMs) return;
  WindowKit& kit = run.st.kit;
  clearWindow(kit, kNearbyWindow);
  const uint64_t shown = std::min<uint64_t>(run.lineCount, run.lines.size());
  for (uint64_t age = 0; age < shown; ++age) {
    const NearbyLine& line = run.lines[(run.lineCount - 1 - age) % run.lines.size()];
    printText(kit, kNearbyWindow, 1, kNearbyRow - static_cast<int>(age), line.colour,
              getText(run.places[static_cast<size_t>(line.place)].row.F2));
  }
  if (run.exact + run.rounded > 0) {
    printText(kit, run.resultWindow, 11, 1, 0x70, " " + std::to_string(run.exact));
    printText(kit, run.resultWindow, 11, 2, 0x74, " " + std::to_string(run.rounded));
  }
  refreshDisplay(run.st.platform);
  run.lastPaintMs = t;
  run.pending = false;
}

void writeHitCounters(ListImport& run, const std::function<void(int)>& afterRow) {
  if (run.st.settings.countHits != 1) return;
  TableStore& t = run.st.tables;
  checkpoint(t);  // whatever came before is not part of this change
  setIndex(t, kPlaceTable, "");
  PlaceRecord row;
  size_t i = 0;
  try {
    for (moveFirst(t, kPlaceTable); !eof(t, kPlaceTable); moveNext(t, kPlaceTable), ++i) {
      retrieve(t, kPlaceTable, row);
      if (i >= run.places.size() || row.F1 != run.places[i].row.F1) raiseError(kErrNoCurrentRecord);
      const uint64_t hits = run.places[i].hits;
      FixedText<10> counter;
      setText(counter, hits == 0 ? std::string() : " " + std::to_string(hits));
      if (row.F7 == counter) continue;
      row.F7 = counter;
      update(t, kPlaceTable, row);
      if (afterRow) afterRow(static_cast<int>(i));
    }
  } catch (...) {
    // Half the counters must never reach the file, not even through the tables being
    // closed on the way to the error report.
    rollback(t);
    throw;
  }
  checkpoint(t);
}

void finishImport(ListImport& run, const PlaceRecord& saved, bool waitForOk) {
  ProgramState& st = run.st;
  WindowKit& kit = st.kit;
  paintImport(run, true);
  if (waitForOk) {
    beginForm(kit, run.resultWindow, 1, 1);
    addButton(kit, 1, 22, 3, 0, 0, 8, 8, 9);
    while (!waitEvent(kit).activated) {
    }
  }
  st.textLines.assign(602, std::string());
  setTitle(kit, kNearbyWindow, 0, 0x70, "in der Gegend sind auch:");
  clearWindow(kit, kNearbyWindow);
  closeWindow(kit, run.resultWindow);
  run.resultWindow = 0;
  // The place that was current before is current again, in the table too, so that
  // browsing goes on from it.
  restoreCurrentPlace(st, saved);
}

}  // namespace vemo
