// Reads assets/places.tsv: PLZ, NAME, LON, LAT, SIZECLASS, SOURCE separated by tabs,
// '#' lines being comments.
#include "placesource.h"

#include <fstream>
#include <stdexcept>

namespace mkdata {

// Parses tab-separated place rows into SourcePlace values, stopping at the first malformed row.
// readPlaceSource skips empty and comment lines and adds the file and line number to whatever
// parseRow throws. The fields from splitTabs are views into the current line, so parseRow copies
// them into strings before the next line is read.
bool parseFixed4(std::string_view text, int64_t& value) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || text.size() - dot - 1 != 4) return false;
  int64_t v = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == dot) continue;
    // Checking v before the multiplication keeps it near 10^13 at most, far below the int64_t
    // limit.
    if (text[i] < '0' || text[i] > '9' || v > 1'000'000'000'000) return false;
    v = v * 10 + (text[i] - '0');
  }
  // The sign is applied last because "-0.5000" has a zero whole part: v is 5000 and the result
  // -5000.
  value = negative ? -v : v;
  return true;
}

namespace {

// Keeps empty fields: two tabs in a row, or one at the end, yield an empty view, so the count is
// always tabs plus one.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool isPlz(std::string_view s) {
  if (s.size() != 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

SourcePlace parseRow(std::string_view line) {
  auto f = splitTabs(line);
  if (f.size() != 6) throw std::runtime_error("expected 6 tab-separated fields");
  SourcePlace p;
  if (!isPlz(f[0])) throw std::runtime_error("PLZ is not 5 digits");
  p.plz = f[0];
  p.name = f[1];
  if (p.name.empty()) throw std::runtime_error("empty place name");
  if (!parseFixed4(f[2], p.lon) || !parseFixed4(f[3], p.lat))
    throw std::runtime_error("position needs degrees with 4 decimals");
  if (f[4].size() < 1 || f[4].size() > 2) throw std::runtime_error("size class not 1-10");
  p.sizeClass = std::stoi(std::string(f[4]));
  if (p.sizeClass < 1 || p.sizeClass > 10) throw std::runtime_error("size class not 1-10");
  p.source = f[5];
  return p;
}

}  // namespace

std::vector<SourcePlace> readPlaceSource(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot be read");
  std::vector<SourcePlace> places;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without this, a CRLF file would leave the carriage return in the last field, and blank lines
    // would not count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    try {
      places.push_back(parseRow(line));
    } catch (const std::exception& e) {
      throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return places;
}

}  // namespace mkdata
