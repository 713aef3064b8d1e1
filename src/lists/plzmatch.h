// One list import in progress, shared by the ASCII and the DBF list import: the lookup
// of one postal code (matchPlz), the markers, the places window, the result window with
// the two counts, and the hit counters of the place table.
//
// The place table is read once when the import starts (plzlookup.h); lookups then never
// touch the table store. The hits per row are counted in memory and written in one pass when
// reading has ended, together with the clearing of every other counter, in one transaction: a run
// killed at any moment leaves the old counters or the new ones, never a mix.
//
// The screen is the one that drawing every hit in file order gives: markers are drawn as
// they are hit (a repeat of a marker that nothing of another colour has touched since it
// was drawn would change no pixel and is left out), while the places window's last lines
// and the counts are kept in memory and painted at most about 60 times a second and at
// the end; scrolling line by line and painting the last lines give the same cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/plzlookup.h"
#include "state/state.h"

namespace vemo {

// What an import keeps for one row of the place table.
struct ImportPlace {
  uint64_t hits = 0;
  // The marker: colour, and whether it stands unchanged since it was last drawn (the
  // pixels it can touch are kept apart, so that a hit reads 16 bytes of its place).
  uint8_t colour = 0;
  bool drawn = false, clean = false;
};

// The pixels a place's marker can touch, in screen pixels (none while right < left).
struct MarkerBox {
  int16_t left = 0, top = 0, right = -1, bottom = -1;
};

struct NearbyLine {
  int place = 0;
  uint8_t colour = 0x70;
};

struct ListImport {
  explicit ListImport(ProgramState& s) : st(s) {}

  ProgramState& st;
  PlzTable table;
  std::vector<ImportPlace> places;  // one for each row of the table, in its order
  std::vector<MarkerBox> boxes;     // of each row's marker once drawn, in the same order
  uint64_t exact = 0, rounded = 0;
  int resultWindow = 0;
  // The places window's last 20 lines, oldest first from `nextLine`.
  std::array<NearbyLine, 20> lines{};
  uint64_t lineCount = 0;
  // Markers of other colours are looked for in a grid of 8 x 8 pixel cells.
  std::vector<std::vector<int>> grid;
  std::array<int, 16> drawnOfColour{};
  uint64_t lastPaintMs = 0;
  bool pending = false;  // lines or counts not yet painted
};

// The result window's two labels, and where and how it writes each count after its label
// (once there is a hit at all).
inline constexpr std::string_view kExactLabel = "gefunden:", kRoundedLabel = "gerundet:";
inline constexpr int kCountColumn = 11;
inline std::string resultCount(uint64_t count) {
  return " " + std::to_string(count);
}

// Reads the place table and prepares the lookups. Leaves handle 1 in stored order.
void beginImport(ListImport& run);
// The result window with its two labels; the places window titled `nearbyTitle`.
void openImportWindows(ListImport& run, const std::string& nearbyTitle);
// The lookup of one postal-code text (lookUpPlz with "runden"); a hit is marked on the
// map, listed in the places window and counted.
void matchPlz(ListImport& run, std::string_view text);
// The same for a lookup already made: an import that looks up many texts in one go and
// then marks them lets the processor overlap the lookups' reads of the code table.
void markMatch(ListImport& run, const PlzMatch& m);
// Paints the places window and the counts when the last frame is older than about
// 1/60 s (`now`: at once); the place of the last hit becomes the current place then.
void paintImport(ListImport& run, bool now = false);
// True when the user pressed Esc to stop the import while it reads (other keys stay
// queued). A stopped import writes no counter.
bool importStopped(ListImport& run);
// With "Statistik" on: every row's counter becomes its hits of this run (blank without
// hits) in one pass, and the change is committed. While another program holds the
// table, the table store waits and asks; when the user gives up, every counter stays as
// it was. `afterRow` (tests) is called after each row written.
void writeHitCounters(ListImport& run, const std::function<void(int)>& afterRow = {});
// The OK button on the result window, then the places window back to its own title,
// the result window closed, the shared list emptied and the current place restored
// (`saved`) and sought again.
void finishImport(ListImport& run, const PlaceRecord& saved, bool waitForOk);

}  // namespace vemo
