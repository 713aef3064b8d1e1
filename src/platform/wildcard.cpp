// Wildcard text searches: countMatches, findMatch and endsWithMatch.
#include "platform/wildcard.h"

#include <cstddef>

namespace vemo {

namespace {

bool sameChar(char a, char b, bool foldCase) {
  if (!foldCase) return a == b;
  // Folds just the 26 ASCII letters, whatever the locale; other bytes must be equal.
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  return up(a) == up(b);
}

// The caller makes sure that at + pattern.size() stays within the text; the index is not checked
// here.
bool matchesAt(std::string_view text, size_t at, std::string_view pattern, bool foldCase) {
  for (size_t j = 0; j < pattern.size(); ++j)
    if (pattern[j] != '?' && !sameChar(text[at + j], pattern[j], foldCase)) return false;
  return true;
}

}  // namespace

int countMatches(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  int n = 0;
  for (size_t i = 0; i + pattern.size() <= text.size();) {
    if (matchesAt(text, i, pattern, false)) {
      ++n;
      // Going on behind the whole match keeps matches apart: "aa" occurs twice in "aaaa", not
      // three times.
      i += pattern.size();
    } else {
      ++i;
    }
  }
  return n;
}

int findMatch(int start, std::string_view text, std::string_view pattern) {
  if (start < 1 || size_t(start) > text.size() || pattern.empty()) return 0;
  for (size_t i = size_t(start) - 1; i + pattern.size() <= text.size(); ++i)
    if (matchesAt(text, i, pattern, true)) return int(i) + 1;
  return 0;
}

// The length test comes first, or the subtraction would wrap around. An empty pattern matches
// here, unlike in findMatch.
bool endsWithMatch(std::string_view text, std::string_view pattern) {
  return pattern.size() <= text.size() &&
         matchesAt(text, text.size() - pattern.size(), pattern, true);
}

}  // namespace vemo
