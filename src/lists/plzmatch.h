// One list import in progress, shared by the ASCII and the DBF list import: the lookup
// of one postal code (matchPlz), the markers, the places window, the result window with
// the two counts, and the hit counters of the place table.
//
// The place table is read once when the import starts: every row in stored order, the
// first row of each postal code (the row a seek by code finds) in a hash table of codes,
// and the lengths of the codes the table holds. Lookups then never touch the table store.
// The hits per row are counted in memory and written in one pass when reading has ended,
// together with the clearing of every other counter, in one transaction: a run killed at
// any moment leaves the old counters or the new ones, never a mix.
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

#include "state/state.h"

namespace vemo {

struct ImportPlace {
  PlaceRecord row;
  uint64_t hits = 0;
  // The marker: colour, the pixels it can touch, and whether it stands unchanged since
  // it was last drawn.
  uint8_t colour = 0;
  bool drawn = false, clean = false;
  int left = 0, top = 0, right = -1, bottom = -1;
};

// Postal codes (6 blank-padded bytes) to the index of the first row with that code. The
// first two bytes of every code are marked in a bit table, so that words of a list that
// begin like no code are refused without hashing.
class CodeTable {
 public:
  void build(const std::vector<ImportPlace>& places);
  // -1 when no row has the code.
  int find(const char* code6) const;

 private:
  static uint64_t keyOf(const char* code6);
  static size_t prefixOf(const char* code6) {
    return static_cast<size_t>(static_cast<unsigned char>(code6[0])) << 8 |
           static_cast<unsigned char>(code6[1]);
  }
  std::vector<bool> prefixes_ = std::vector<bool>(65536);
  std::vector<uint64_t> keys_;
  std::vector<int> rows_;
  uint64_t mask_ = 0;
};

struct NearbyLine {
  int place = 0;
  uint8_t colour = 0x70;
};

struct ListImport {
  explicit ListImport(ProgramState& s) : st(s) {}

  ProgramState& st;
  std::vector<ImportPlace> places;  // the place table in stored order
  CodeTable codes;
  std::array<bool, 7> lookedUp{};  // trimmed lengths that are looked up
  bool leadingZero = false;        // the table holds 5-digit codes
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

// Reads the place table and prepares the lookups. Leaves handle 1 in stored order.
void beginImport(ListImport& run);
// The result window with its two labels; the places window titled `nearbyTitle`.
void openImportWindows(ListImport& run, const std::string& nearbyTitle);
// The lookup of one postal-code text: trimmed, looked up when its length is 4, 6 or a
// length of the table's codes (a 4-digit text also as "0" + text when the table holds
// 5-digit codes), then with "runden" once more with its last character "0". A hit is
// marked on the map, listed in the places window and counted.
void matchPlz(ListImport& run, std::string_view text);
// Paints the places window and the counts when the last frame is older than about
// 1/60 s (`now`: at once).
void paintImport(ListImport& run, bool now = false);
// With "Statistik" on: every row's counter becomes its hits of this run (blank without
// hits) in one pass, and the change is committed. `afterRow` (tests) is called after
// each row written.
void writeHitCounters(ListImport& run, const std::function<void(int)>& afterRow = {});
// The OK button on the result window, then the places window back to its own title,
// the result window closed, the shared list emptied and the current place restored
// (`saved`) and sought again.
void finishImport(ListImport& run, const PlaceRecord& saved, bool waitForOk);

}  // namespace vemo
