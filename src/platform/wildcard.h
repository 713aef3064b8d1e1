// Wildcard text searches: a pattern in which "?" matches any character, counted or found
// in a text, or matched at its end. The replacement of every occurrence (replaceAll) is
// built on findMatch.
#pragma once

#include <string_view>

namespace vemo {

// Non-overlapping occurrences of `pattern` in `text`, "?" matching any character; case
// sensitive. An empty pattern occurs nowhere.
int countMatches(std::string_view text, std::string_view pattern);
// 1-based position of the first occurrence at or after `start`, "?" matching any character
// and the letters a-z matched regardless of case; 0 when there is none, when `start` lies
// outside the text or when the pattern is empty.
int findMatch(int start, std::string_view text, std::string_view pattern);
// Whether `text` ends in `pattern`, matched as findMatch matches ("?" any character, a-z
// regardless of case).
bool endsWithMatch(std::string_view text, std::string_view pattern);

}  // namespace vemo
