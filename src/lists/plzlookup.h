// The lookup of postal-code texts in the place table, shared by the list imports and the
// address-list tool vemo-plz, so that both count every list alike.
//
// The place table is read once: every row in stored order, the first row of each postal
// code (the row a seek by code finds) in a hash table of codes, and the lengths of the
// codes the table holds. Lookups then never touch the table store.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "data/tablestore.h"

namespace vemo {

inline constexpr int kNoRow = -1;         // a lookup that found no row
inline constexpr size_t kCodeLength = 6;  // the width of F1

// Postal codes (6 blank-padded bytes) to the index of the first row with that code and
// whether that row has a position, both in the code's slot, so that a lookup reads one
// slot and not the row. The first two bytes of every code are marked in a bit table, so
// that words of a list that begin like no code are refused without hashing.
class CodeTable {
 public:
  void build(const std::vector<PlaceRecord>& rows);
  // A code's key: its six bytes, the first lowest, and a bit above them that no empty
  // slot has.
  static uint64_t keyOf(const char* code6) {
    uint64_t k = 0;
    for (size_t i = 0; i < kCodeLength; ++i)
      k |= uint64_t{static_cast<unsigned char>(code6[i])} << (8 * i);
    return k | kKeyMark;
  }
  static constexpr uint64_t kKeyMark = uint64_t{1} << 56;

  // kNoRow when no row has the code. Inline: a list import looks up millions of words.
  int find(const char* code6) const {
    bool positioned = false;
    return find(keyOf(code6), positioned);
  }
  // The same by key, and whether the row has a position (latitude not 0).
  [[gnu::always_inline]] int find(uint64_t key, bool& positioned) const {
    if (!fiveDigits_.empty()) {
      // Five digits and a blank: the code's own entry, without hashing or probing.
      if (key >> 40 == kFiveDigitsTail && holdsFiveDigits(key)) {
        const uint16_t entry = fiveDigits_[fiveDigitsNumber(key)];
        positioned = (entry & kFivePositioned) != 0;
        return static_cast<int>(entry & kFiveRow) - 1;
      }
    }
    if (slots_.empty() || !prefixes_[prefixOf(key)]) return kNoRow;
    for (uint64_t i = slotOf(key);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.key == key) {
        positioned = slot.positioned;
        return slot.row;
      }
      if (slot.key == 0) return kNoRow;
    }
  }
  // The first row of a code of five digits, the text being those five digits alone, when
  // that row has a position: found by the code's number. kNoRow for any other text (find
  // then tells more).
  int findPositionedFiveDigits(std::string_view text) const {
    if (text.size() != 5 || fiveDigits_.empty()) return kNoRow;
    uint64_t key = 0;
    for (size_t i = 0; i < 5; ++i) key |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    if (!holdsFiveDigits(key)) return kNoRow;
    const uint16_t entry = fiveDigits_[fiveDigitsNumber(key)];
    return (entry & kFivePositioned) != 0 ? static_cast<int>(entry & kFiveRow) - 1 : kNoRow;
  }

 private:
  // The table of `codes` codes at most.
  void build(const std::vector<PlaceRecord>& rows, uint64_t codes);
  struct Slot {
    uint64_t key = 0;  // 0: empty
    int row = kNoRow;
    bool positioned = false;
  };
  uint64_t slotOf(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> 40 & mask_; }
  // The code's first two bytes.
  static size_t prefixOf(uint64_t key) {
    return static_cast<size_t>((key & 0xFF) << 8 | (key >> 8 & 0xFF));
  }
  // The codes of five digits (most German ones) have an entry each, indexed by their
  // number: the first row + 1 (0: none) and whether it has a position, in 16 bits, so
  // that the 200 KB stay in the processor's nearer caches. Built for a table of fewer
  // than kFiveRow rows only.
  void buildFiveDigits(const std::vector<PlaceRecord>& rows);
  static constexpr uint16_t kFivePositioned = 0x8000, kFiveRow = 0x7FFF;
  // A key's first five bytes are digits when subtracting "0" from each and adding what
  // takes "9" to 0x7F leave every byte's top bit clear (a byte below "0" borrows into its
  // top bit, one above "9" carries into it); then come the blank and the key's mark.
  static constexpr uint64_t kFiveZeros = 0x3030303030ull;
  static constexpr uint64_t kFiveNines = 0x4646464646ull;
  static constexpr uint64_t kFiveTopBits = 0x8080808080ull;
  static constexpr uint64_t kFiveDigitsTail = (kKeyMark | 0x200000000000ull) >> 40;
  // Whether the low five bytes of `key` are digits.
  static bool holdsFiveDigits(uint64_t key) {
    return (((key - kFiveZeros) | (key + kFiveNines)) & kFiveTopBits) == 0;
  }
  // The number those five digits write, the first digit in the lowest byte.
  static size_t fiveDigitsNumber(uint64_t key) {
    const uint64_t d = key - kFiveZeros;
    return (d & 0xFF) * 10000 + (d >> 8 & 0xFF) * 1000 + (d >> 16 & 0xFF) * 100 +
           (d >> 24 & 0xFF) * 10 + (d >> 32 & 0xFF);
  }
  std::vector<uint16_t> fiveDigits_;
  std::vector<bool> prefixes_ = std::vector<bool>(65536);
  std::vector<Slot> slots_;
  uint64_t mask_ = 0;
};

struct PlzTable {
  std::vector<PlaceRecord> rows;  // the place table in stored order
  CodeTable codes;
  std::array<bool, kCodeLength + 1> lookedUp{};  // trimmed lengths that are looked up
  bool leadingZero = false;                      // the table holds 5-digit codes
};

// Reads every row of the place table open under `handle`, in stored order (the handle is
// left in stored order), and prepares the lookups.
void loadPlzTable(TableStore& tables, int handle, PlzTable& out);
// Prepares the lookups for the rows already in `table.rows`.
void indexPlzTable(PlzTable& table);

enum class PlzOutcome : uint8_t {
  Skipped,     // not of a length that is looked up: no lookup at all
  Exact,       // the code itself (or a 4-digit code with its leading zero) has a place
  Rounded,     // found after rounding
  NoPosition,  // a row has the code, but no position (latitude 0); nothing positioned
  NotFound,
};

struct PlzMatch {
  PlzOutcome outcome = PlzOutcome::Skipped;
  int row = kNoRow;  // the row hit (Exact, Rounded), or the row without position
};

// A code with the country's prefix, as address lists write it: "D-80331", "D 80331",
// "DE-80331" and "DE80331" stand for 80331 (four or five digits after the prefix). Any
// other text is returned as it is.
std::string_view withoutCountryPrefix(std::string_view text);

// The lookup of one postal-code text: trimmed of blanks and of a country prefix ("D-",
// "D ", "DE-" or "DE" before four or five digits; a text the table holds as it is written,
// prefix and all, is that exact hit), looked up when its length is 4,
// 6 or a length of the table's codes (a 4-digit text also as "0" + text when the table
// holds 5-digit codes), then with each of `roundSteps` steps ("runden") once more with
// one more of its last characters "0". A row whose latitude is 0 has no position and
// counts as not found; the first such row met is the one a NoPosition outcome names.
PlzMatch lookUpPlz(const PlzTable& table, std::string_view text, int roundSteps);

}  // namespace vemo
