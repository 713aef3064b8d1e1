// Numbers as the place commands show and read them in their text fields: the decimal
// text of a stored coordinate or a screen coordinate (a leading blank for values that
// are not negative), and the number value of a typed text, which reads the number at its
// start and gives 0 for a text that does not begin with one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vemo {

// The decimal text of a fixed-point value (degrees x 10000): " 13.4053", " 7.5", " 0",
// "-3.25". Trailing zeros of the decimals are left out.
std::string fixedDecimalText(int64_t value);
// The decimal text of a single-precision value with up to seven significant digits:
// " 13.40532", "-0.5", " 12".
std::string singleDecimalText(float value);
// The decimal text of an integer: " 5", "-1".
std::string integerText(int64_t value);

// The number at the start of a text after leading blanks: an optional sign, digits with
// at most one decimal point, an optional exponent (E or D). Anything else ends the
// number; a text without digits gives 0. Never throws.
double numberValue(std::string_view text);
// The number value in the fixed-point form, rounded to four decimal places; values
// beyond the range of the form give 0.
int64_t fixedValue(std::string_view text);

// Upper case for the letters a to z only (umlauts and other bytes stay as typed).
std::string upperAsciiLetters(std::string_view text);
// A typed search text as the place commands use it: upper-cased (a to z), blanks removed
// at the end and then at the beginning.
std::string preparedSearchText(std::string_view typed);

}  // namespace vemo
