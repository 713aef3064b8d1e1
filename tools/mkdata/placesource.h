// The rows of assets/places.tsv as read by the data builders: the place table's rows
// and the positions the motorways are laid through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

struct SourcePlace {
  std::string plz;     // 5 digits
  std::string name;    // UTF-8, fits 20 code page 437 characters
  int64_t lon = 0;     // degrees x 10000; 0 = no position
  int64_t lat = 0;     // degrees x 10000
  int sizeClass = 1;   // 1-10
  std::string source;  // where the position came from ("GN", "PLZ-NACHB", ...)
};

// "13.7383" as 137383; the text must have exactly four decimals. False when it is not
// such a number.
bool parseFixed4(std::string_view text, int64_t& value);

// Reads the place rows in file order; a malformed row raises std::runtime_error naming
// the file and line.
std::vector<SourcePlace> readPlaceSource(const std::string& file);

}  // namespace mkdata
