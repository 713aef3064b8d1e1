// One postal code of a list import looked up (plzlookup.h), marked, listed and counted;
// the places window, the result window and the hit counters.
#include "lists/plzmatch.h"

#include <algorithm>
#include <charconv>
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

int gridColumns(const Viewport& v) {
  return (v.right - v.left) / kCell + 1;
}
int gridRows(const Viewport& v) {
  return (v.bottom - v.top) / kCell + 1;
}

// The pixels a marker can touch: its circle's bounding box with a pixel to spare, within
// the viewport (empty when it lies wholly outside).
void markerBox(const Screen& s, MarkerBox& p, float lon, float lat, float radius) {
  const Viewport& v = s.view;
  const PixelPoint c = worldToPixel(v, lon, lat);
  double r = radius;
  if (v.hasWindow) r = radius * double(v.right - v.left) / (double(v.east) - v.west);
  const double reach = std::min(std::ceil(std::fabs(r)) + 1.0, 1e6);
  const double left = std::max<double>(v.left, c.x - reach),
               right = std::min<double>(v.right, c.x + reach),
               top = std::max<double>(v.top, c.y - reach),
               bottom = std::min<double>(v.bottom, c.y + reach);
  if (right < left || bottom < top) {
    p.left = p.top = 0;
    p.right = p.bottom = -1;
    return;
  }
  p.left = static_cast<int16_t>(left);
  p.right = static_cast<int16_t>(right);
  p.top = static_cast<int16_t>(top);
  p.bottom = static_cast<int16_t>(bottom);
}

bool overlap(const MarkerBox& a, const MarkerBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

template <typename F>
void forCells(const ListImport& run, const MarkerBox& p, F&& f) {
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
  MarkerBox& box = run.boxes[static_cast<size_t>(index)];
  const PlaceRecord& row = run.table.rows[static_cast<size_t>(index)];
  const float lon = fixedToSingle(row.F3), lat = fixedToSingle(row.F4);
  const float radius = static_cast<float>(row.F6) / 90.0f;
  if (!p.drawn) {
    const ProgramSettings& s = run.st.settings;
    p.colour = static_cast<uint8_t>(
        (row.F5 != 0 ? s.colourFilePlacesHighlighted : s.colourFilePlaces) & 0x0F);
    markerBox(screen, box, lon, lat, radius);
    forCells(run, box, [&](size_t cell) { run.grid[cell].push_back(index); });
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
  forCells(run, box, [&](size_t cell) {
    for (int j : run.grid[cell]) {
      ImportPlace& q = run.places[static_cast<size_t>(j)];
      if (q.colour != p.colour && q.clean && overlap(box, run.boxes[static_cast<size_t>(j)]))
        q.clean = false;
    }
  });
}

// The counter text of a number of hits: blank without hits, else the number with one
// leading blank.
FixedText<10> hitCounterText(uint64_t hits) {
  FixedText<10> counter;
  counter.fill(' ');
  if (hits == 0) return counter;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, hits).ptr;
  const size_t n = std::min(static_cast<size_t>(end - digits), counter.size() - 1);
  std::memcpy(counter.data() + 1, digits, n);
  return counter;
}

void recordHit(ListImport& run, int index, bool rounded) {
  ImportPlace& p = run.places[static_cast<size_t>(index)];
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

void beginImport(ListImport& run) {
  loadPlzTable(run.st.tables, kPlaceTable, run.table);
  run.places.assign(run.table.rows.size(), ImportPlace{});
  run.boxes.assign(run.table.rows.size(), MarkerBox{});
  const Viewport& v = run.st.platform.screen.view;
  run.grid.assign(static_cast<size_t>(std::max(gridColumns(v) * gridRows(v), 1)), {});
  run.lastPaintMs = nowMs();
}

void openImportWindows(ListImport& run, const std::string& nearbyTitle) {
  WindowKit& kit = run.st.kit;
  setTitle(kit, kNearbyWindow, 1, 0x70, nearbyTitle);
  clearWindow(kit, kNearbyWindow);
  openWindow(kit, 46, 29, 80, 34, 2, 0x74, "", run.resultWindow, &run.st.saveBuffer);
  printText(kit, run.resultWindow, 1, 1, 0x70, std::string(kExactLabel));
  printText(kit, run.resultWindow, 1, 2, 0x74, std::string(kRoundedLabel));
}

void matchPlz(ListImport& run, std::string_view text) {
  markMatch(run, lookUpPlz(run.table, text, run.st.settings.roundPlz));
}

void markMatch(ListImport& run, const PlzMatch& m) {
  if (m.outcome == PlzOutcome::Exact || m.outcome == PlzOutcome::Rounded)
    recordHit(run, m.row, m.outcome == PlzOutcome::Rounded);
}

void paintImport(ListImport& run, bool now) {
  if (!run.pending) return;
  const uint64_t t = nowMs();
  if (!now && t - run.lastPaintMs < kFrameMs) return;
  WindowKit& kit = run.st.kit;
  clearWindow(kit, kNearbyWindow);
  const uint64_t shown = std::min<uint64_t>(run.lineCount, run.lines.size());
  // The place of the last hit is the current place, as of each frame: copying its row at
  // every hit would cost a reach into the whole table for each line of the list.
  if (run.lineCount > 0)
    run.st.placeRecord =
        run.table
            .rows[static_cast<size_t>(run.lines[(run.lineCount - 1) % run.lines.size()].place)];
  for (uint64_t age = 0; age < shown; ++age) {
    const NearbyLine& line = run.lines[(run.lineCount - 1 - age) % run.lines.size()];
    printText(kit, kNearbyWindow, 1, kNearbyRow - static_cast<int>(age), line.colour,
              getText(run.table.rows[static_cast<size_t>(line.place)].F2));
  }
  if (run.exact + run.rounded > 0) {
    printText(kit, run.resultWindow, kCountColumn, 1, 0x70, resultCount(run.exact));
    printText(kit, run.resultWindow, kCountColumn, 2, 0x74, resultCount(run.rounded));
  }
  refreshDisplay(run.st.platform);
  run.lastPaintMs = t;
  run.pending = false;
}

void writeHitCounters(ListImport& run, const std::function<void(int)>& afterRow) {
  if (run.st.settings.countHits != 1) return;
  TableStore& t = run.st.tables;
  checkpoint(t);  // whatever came before is not part of this change
  // Another program's lock: the table store waits and asks; when the user gives up, no
  // counter is written, and the old ones all stay.
  if (!reserveForWriting(t, kPlaceTable)) return;
  try {
    // The rows as the import read them, each with its identity and its counter then:
    // only the counters that change are written, and nothing else of their rows.
    for (size_t i = 0; i < run.places.size(); ++i) {
      const PlaceRecord& row = run.table.rows[i];
      const FixedText<10> counter = hitCounterText(run.places[i].hits);
      if (row.F7 == counter) continue;
      if (!updateHitCounter(t, kPlaceTable, row.rowId, counter)) raiseError(kErrNoCurrentRecord);
      if (afterRow) afterRow(static_cast<int>(i));
    }
  } catch (...) {
    // Half the counters must never reach the file, not even through the tables being
    // closed on the way to the error report.
    rollback(t);
    throw;
  }
  // A commit that another program's reading holds up, given up by the user: dropped
  // whole, so that nothing of it reaches the file later.
  if (!tryCheckpoint(t)) rollback(t);
}

bool importStopped(ListImport& run) {
  return takeQueuedKey(run.st.platform, key::Esc);
}

void finishImport(ListImport& run, const PlaceRecord& saved, bool waitForOk) {
  ProgramState& st = run.st;
  WindowKit& kit = st.kit;
  paintImport(run, true);
  if (waitForOk) {
    beginForm(kit, run.resultWindow, 1, 1);
    addButton(kit, 1, 22, 3, 0, 0, kOkPictures);
    waitForActivation(kit);
  }
  st.textLines.assign(kTextLineCount, std::string());
  setTitle(kit, kNearbyWindow, 0, 0x70, "in der Gegend sind auch:");
  clearWindow(kit, kNearbyWindow);
  closeWindow(kit, run.resultWindow);
  run.resultWindow = 0;
  // The place that was current before is current again, in the table too, so that
  // browsing goes on from it.
  restoreCurrentPlace(st, saved);
}

}  // namespace vemo
