// Code page 437 is the text encoding inside the program; UTF-8 is used only at the edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

// The character a code page 437 byte shows (codes 1-31 as their screen symbols).
char32_t cp437ToUnicode(uint8_t byte);
// The code page 437 byte of a character, or -1 when the code page has none.
int unicodeToCp437(char32_t c);
// One code point appended to `out` as UTF-8.
void appendUtf8(std::string& out, char32_t c);
// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);
// UTF-8 to code page 437; characters the code page lacks become `replacement`.
std::string utf8ToCp437(std::string_view text, char replacement = '?');
// Code page 437 to UTF-8 (byte 0 as a blank).
std::string cp437ToUtf8(std::string_view text);

// A UTF-8 source literal as code page 437 text: cp("Menü").
inline std::string cp(std::string_view utf8) {
  return utf8ToCp437(utf8);
}

}  // namespace vemo
