// The place table in memory and the lookup of one postal-code text in it.
#include "lists/plzlookup.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace vemo {

namespace {

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the lookups of one text have met so far.
struct Probe {
  int hit = kNoRow;
  int unpositioned = kNoRow;
};

// Looks one blank-padded code up: a positioned row is a hit, a row without position is
// remembered (the first one only). Inline in the lookup below, which a list import runs
// for millions of words.
[[gnu::always_inline]] inline bool probe(const PlzTable& table, uint64_t key, Probe& p) {
  bool positioned = false;
  const int i = table.codes.find(key, positioned);
  if (i == kNoRow) return false;
  if (positioned) {
    p.hit = i;
    return true;
  }
  if (p.unpositioned == kNoRow) p.unpositioned = i;
  return false;
}

}  // namespace

void CodeTable::build(const std::vector<PlaceRecord>& rows) {
  build(rows, rows.size());
  // Many rows share a code: the table is made again at twice the number of codes, so
  // that the slots a list's words reach stay within the processor's nearer caches.
  const auto codes = static_cast<uint64_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.key != 0; }));
  if (std::bit_ceil(std::max<uint64_t>(16, codes * 2)) < slots_.size()) build(rows, codes);
  buildFiveDigits(rows);
}

void CodeTable::buildFiveDigits(const std::vector<PlaceRecord>& rows) {
  fiveDigits_.clear();
  if (rows.size() >= kFiveRow) return;
  std::vector<uint16_t> entries(100000, 0);
  for (const Slot& slot : slots_) {
    if (slot.key == 0) continue;
    if (slot.key >> 40 != kFiveDigitsTail || !holdsFiveDigits(slot.key)) continue;
    entries[fiveDigitsNumber(slot.key)] =
        static_cast<uint16_t>((slot.row + 1) | (slot.positioned ? kFivePositioned : 0));
  }
  fiveDigits_ = std::move(entries);
}

void CodeTable::build(const std::vector<PlaceRecord>& rows, uint64_t codes) {
  const uint64_t size = std::bit_ceil(std::max<uint64_t>(16, codes * 2));
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint64_t key = keyOf(rows[i].F1.data());
    prefixes_[prefixOf(key)] = true;
    uint64_t slot = slotOf(key);
    while (slots_[slot].key != 0 && slots_[slot].key != key) slot = (slot + 1) & mask_;
    if (slots_[slot].key == 0)  // the first row of a code is the one a seek finds
      slots_[slot] = {key, static_cast<int>(i), rows[i].F4 != 0};
  }
}

void loadPlzTable(TableStore& tables, int handle, PlzTable& out) {
  // Stored order is rowid order, so the first row of a code met here is also the first
  // in the "PLZ" order (code, then rowid) that a seek by code finds.
  setIndex(tables, handle, "");
  out.rows.clear();
  PlaceRecord row;
  for (moveFirst(tables, handle); !eof(tables, handle); moveNext(tables, handle)) {
    retrieve(tables, handle, row);
    out.rows.push_back(row);
  }
  indexPlzTable(out);
}

void indexPlzTable(PlzTable& table) {
  table.codes.build(table.rows);
  table.lookedUp = {};
  table.lookedUp[4] = table.lookedUp[6] = true;
  table.leadingZero = false;
  for (const PlaceRecord& row : table.rows) {
    const std::string code = trimmedText(row.F1);
    if (code.empty()) continue;
    table.lookedUp[code.size()] = true;
    if (code.size() == 5 && allDigits(code)) table.leadingZero = true;
  }
}

std::string_view withoutCountryPrefix(std::string_view s) {
  if (s.empty() || s[0] != 'D') return s;
  size_t at = s.size() > 1 && s[1] == 'E' ? 2 : 1;
  if (at < s.size() && (s[at] == '-' || s[at] == ' '))
    ++at;
  else if (at == 1)
    return s;  // "D80331" is no way of writing a German code
  const std::string_view code = s.substr(at);
  return (code.size() == 4 || code.size() == 5) && allDigits(code) ? code : s;
}

namespace {

// The lookup of text[b, e), already trimmed, with its rounding steps.
PlzMatch lookUpTrimmed(const PlzTable& table, std::string_view text, size_t b, size_t e,
                       int roundSteps) {
  const size_t length = e - b;
  if (length == 0 || length > kCodeLength || !table.lookedUp[length]) return {};
  // The code as its key (CodeTable::keyOf), built in a register: byte i at bits 8i.
  const auto bytes = [](size_t from, size_t n) {
    return n == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * n) << (8 * from);
  };
  uint64_t key = CodeTable::kKeyMark | (0x202020202020ull & ~bytes(0, length));
  for (size_t i = 0; i < length; ++i)
    key |= uint64_t{static_cast<unsigned char>(text[b + i])} << (8 * i);
  // A 4-digit text is also sought as "0" + text when the table holds 5-digit codes
  // (spreadsheets drop the leading zero of 01067); rounding keeps it all digits.
  const bool zeroFirst = table.leadingZero && length == 4 && allDigits(text.substr(b, length));
  // Past `length` steps every character is "0" already: more steps seek the same code.
  const int steps = std::min(roundSteps, static_cast<int>(length));
  Probe p;
  for (int s = 0; s <= steps; ++s) {
    bool found = probe(table, key, p);
    if (!found && zeroFirst)
      found = probe(table, CodeTable::kKeyMark | ((key << 8 | '0') & bytes(0, kCodeLength)), p);
    if (found) return {s == 0 ? PlzOutcome::Exact : PlzOutcome::Rounded, p.hit};
    const size_t replaced = std::min(static_cast<size_t>(s) + 1, length);
    const uint64_t zeros = bytes(length - replaced, replaced);
    key = (key & ~zeros) | (0x303030303030ull & zeros);
  }
  if (p.unpositioned != kNoRow) return {PlzOutcome::NoPosition, p.unpositioned};
  return {PlzOutcome::NotFound, kNoRow};
}

}  // namespace

PlzMatch lookUpPlz(const PlzTable& table, std::string_view text, int roundSteps) {
  // A text of five digits alone (most fields of a German list) is found by its number.
  if (const int row = table.codes.findPositionedFiveDigits(text); row != kNoRow)
    return {PlzOutcome::Exact, row};
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b < e && text[b] == 'D') {
    const std::string_view code = withoutCountryPrefix(text.substr(b, e - b));
    if (code.size() != e - b) {
      // A table that stores the code with its prefix ("D-8000") keeps its exact hit.
      const PlzMatch asWritten = lookUpTrimmed(table, text, b, e, 0);
      if (asWritten.outcome == PlzOutcome::Exact) return asWritten;
      b = static_cast<size_t>(code.data() - text.data());
    }
  }
  return lookUpTrimmed(table, text, b, e, roundSteps);
}

}  // namespace vemo
