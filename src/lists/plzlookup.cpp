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
// remembered (the first one only).
bool probe(const PlzTable& table, const char* code6, Probe& p) {
  const int i = table.codes.find(code6);
  if (i == kNoRow) return false;
  if (table.rows[static_cast<size_t>(i)].F4 != 0) {
    p.hit = i;
    return true;
  }
  if (p.unpositioned == kNoRow) p.unpositioned = i;
  return false;
}

// One lookup of a trimmed text: the text itself, and a 4-digit text as "0" + text when
// the table holds 5-digit codes (spreadsheets drop the leading zero of 01067).
bool lookUpOnce(const PlzTable& table, const char* text, size_t length, Probe& p) {
  char code[kCodeLength];
  std::memset(code, ' ', sizeof code);
  std::memcpy(code, text, length);
  if (probe(table, code, p)) return true;
  if (!table.leadingZero || length != 4 || !allDigits({text, length})) return false;
  code[0] = '0';
  std::memcpy(code + 1, text, length);
  return probe(table, code, p);
}

}  // namespace

uint64_t CodeTable::keyOf(const char* code6) {
  uint64_t k = 0;
  std::memcpy(&k, code6, kCodeLength);
  return k | (uint64_t{1} << 56);  // never 0, the mark of an empty slot
}

void CodeTable::build(const std::vector<PlaceRecord>& rows) {
  const uint64_t size = std::bit_ceil(std::max<uint64_t>(16, rows.size() * 2));
  keys_.assign(size, 0);
  rows_.assign(size, kNoRow);
  mask_ = size - 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint64_t key = keyOf(rows[i].F1.data());
    prefixes_[prefixOf(rows[i].F1.data())] = true;
    uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask_;
    while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & mask_;
    if (keys_[slot] == 0) {  // the first row of a code is the one a seek finds
      keys_[slot] = key;
      rows_[slot] = static_cast<int>(i);
    }
  }
}

int CodeTable::find(const char* code6) const {
  if (keys_.empty() || !prefixes_[prefixOf(code6)]) return kNoRow;
  const uint64_t key = keyOf(code6);
  for (uint64_t slot = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask_;; slot = (slot + 1) & mask_) {
    if (keys_[slot] == key) return rows_[slot];
    if (keys_[slot] == 0) return kNoRow;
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

PlzMatch lookUpPlz(const PlzTable& table, std::string_view text, int roundSteps) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);
  const size_t length = text.size();
  if (length == 0) return {};
  if (length > kCodeLength || !table.lookedUp[length]) return {};
  char code[kCodeLength];
  std::memcpy(code, text.data(), length);
  // Past `length` steps every character is "0" already: more steps seek the same code.
  const int steps = std::min(roundSteps, static_cast<int>(length));
  Probe p;
  for (int s = 0; s <= steps; ++s) {
    if (lookUpOnce(table, code, length, p))
      return {s == 0 ? PlzOutcome::Exact : PlzOutcome::Rounded, p.hit};
    const size_t replaced = std::min(static_cast<size_t>(s) + 1, length);
    std::memset(code + length - replaced, '0', replaced);
  }
  if (p.unpositioned != kNoRow) return {PlzOutcome::NoPosition, p.unpositioned};
  return {PlzOutcome::NotFound, kNoRow};
}

}  // namespace vemo
