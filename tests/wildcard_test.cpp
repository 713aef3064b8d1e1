// Wildcard text searches: counted case-sensitively, found from a position regardless of
// the case of a-z.
#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

TEST(Wildcards, CountMatchesFindMatchAndEndsWithMatch) {
  const struct {
    const char* text;
    const char* pattern;
    int count;
  } counts[] = {{"aaaa", "aa", 2},  {"a;b;c", ";", 2}, {"abc", "?", 3},  {"ABab", "ab", 1},
                {"abc", "abcd", 0}, {"abc", "", 0},    {"a?b", "??", 1}, {"", "x", 0}};
  for (auto& c : counts) EXPECT_EQ(countMatches(c.text, c.pattern), c.count) << c.text;

  const struct {
    int start;
    const char* text;
    const char* pattern;
    // Positions count from 1, even when the search starts later: from 4, "ABC" is found in
    // "abcabc" at 4. 0 means no match, which also covers a start of 0 or one past the end.
    int position;
  } finds[] = {{1, "Hallo Welt", "WELT", 7}, {1, "Hallo Welt", "l?o", 3}, {4, "abcabc", "ABC", 4},
               {5, "abcabc", "abc", 0},      {0, "abc", "a", 0},          {4, "abc", "c", 0},
               {3, "abc", "c", 3},           {1, "\x84rger", "\x8E", 0},  {1, "abc", "", 0}};
  for (auto& f : finds)
    EXPECT_EQ(findMatch(f.start, f.text, f.pattern), f.position) << f.text << " " << f.pattern;

  const struct {
    const char* text;
    const char* pattern;
    // The pattern has to fit the last characters whole, so "KTE" is too short for ".KTE".
    bool ends;
  } endings[] = {{"NEU.kte", ".KTE", true}, {"DLAND", "DLand", true}, {"K.KTE~", ".KTE", false},
                 {"KTE", ".KTE", false},    {"x.KTE", "", true},      {"ab", "?b", true}};
  for (auto& e : endings) EXPECT_EQ(endsWithMatch(e.text, e.pattern), e.ends) << e.text;
}

}  // namespace
}  // namespace vemo
