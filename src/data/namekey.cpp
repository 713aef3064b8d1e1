// Folding of code page 437 names into index keys.
#include "data/namekey.h"

#include <array>

namespace vemo {

namespace {

// The folded spelling of each code page 437 byte; empty for "unchanged".
std::array<const char*, 256> makeFoldTable() {
  // Entries not set below stay null, which foldedNameKey takes as "keep the byte".
  std::array<const char*, 256> t{};
  static const char* const kUpper[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                         "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                         "S", "T", "U", "V", "W", "X", "Y", "Z"};
  for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = kUpper[size_t(c - 'a')];
  const struct {
    unsigned char byte;
    const char* folded;
  } kLetters[] = {
      {0x80, "C"}, {0x81, "U"}, {0x82, "E"}, {0x83, "A"},  {0x84, "A"},  {0x85, "A"},  {0x86, "A"},
      {0x87, "C"}, {0x88, "E"}, {0x89, "E"}, {0x8A, "E"},  {0x8B, "I"},  {0x8C, "I"},  {0x8D, "I"},
      {0x8E, "A"}, {0x8F, "A"}, {0x90, "E"}, {0x91, "AE"}, {0x92, "AE"}, {0x93, "O"},  {0x94, "O"},
      {0x95, "O"}, {0x96, "U"}, {0x97, "U"}, {0x98, "Y"},  {0x99, "O"},  {0x9A, "U"},  {0xA0, "A"},
      {0xA1, "I"}, {0xA2, "O"}, {0xA3, "U"}, {0xA4, "N"},  {0xA5, "N"},  {0xE1, "SS"},
  };
  for (const auto& l : kLetters) t[l.byte] = l.folded;
  return t;
}

const std::array<const char*, 256> kFold = makeFoldTable();

}  // namespace

std::string foldedNameKey(std::string_view cp437, size_t width) {
  std::string key;
  key.reserve(width);
  for (char c : cp437) {
    // Where char is signed, bytes from 0x80 up would give a wrong index without the cast.
    const char* folded = kFold[static_cast<unsigned char>(c)];
    if (folded)
      key += folded;
    else
      key += c;
    // Tested after appending, so a two-letter folding can overshoot by one: at width 1, byte 0xE1
    // appends "SS".
    if (key.size() >= width) break;
  }
  // Cuts that overshoot and also pads short names: "Ab" at width 4 becomes "AB" and two blanks.
  key.resize(width, ' ');
  return key;
}

char nameInitial(std::string_view cp437) {
  if (cp437.empty()) return 0;
  // Width 1 keeps just the first letter of a two-letter folding, so 0x91 gives "AE" and then 'A'.
  // The range is tested after folding, so lower-case and accented initials count as letters too.
  char c = foldedNameKey(cp437.substr(0, 1), 1)[0];
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

}  // namespace vemo
