// Decimal texts of coordinates and the number value of typed texts.
#include "places/numbertext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/records.h"

namespace vemo {

// Turns stored coordinates, single-precision values and integers into field texts, and typed texts
// back into numbers or search keys. The three text functions put a blank where a minus would
// stand. On the way back, fixedValue scales what numberValue reads by 10000, the scale
// fixedDecimalText divides out again. No state is kept, and unreadable input ends as 0 instead of
// an error.
std::string fixedDecimalText(int64_t value) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the smallest value has one too.
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // The sign is written apart from the digits because the whole part may be 0: -2500 gives
  // "-0.25".
  std::string text = negative ? "-" : " ";
  text += std::to_string(magnitude / 10000);
  std::string decimals = std::to_string(magnitude % 10000);
  // Restores the zeros lost in the remainder: 10005 leaves 5, which must become "0005" for "
  // 1.0005"; unpadded it would read 1.5.
  decimals.insert(0, 4 - decimals.size(), '0');
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

std::string singleDecimalText(float value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string text = buffer;
  if (text == "-0") text = "0";
  if (text[0] != '-') text.insert(0, 1, ' ');
  return text;
}

std::string integerText(int64_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

double numberValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t start = exponent.size();
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && exponent.size() < start + 4)
      exponent += text[j++];
    // An E without digits after it is dropped, so "5E" reads as 5.
    if (exponent.size() > start) number += exponent;
  }
  double v = std::strtod(number.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

int64_t fixedValue(std::string_view text) {
  const double scaled = std::round(numberValue(text) * 10000.0);
  // The limit lies below the largest int64_t, so the cast is defined. Scaling may have overflowed
  // to infinity, which fails this test too.
  if (!(std::fabs(scaled) < 9.0e18)) return 0;
  return static_cast<int64_t>(scaled);
}

std::string upperAsciiLetters(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string preparedSearchText(std::string_view typed) {
  return trimBlanks(upperAsciiLetters(typed));
}

}  // namespace vemo
