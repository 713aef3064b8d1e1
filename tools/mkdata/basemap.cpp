// The base map's land and river layers: assets/dland.tsv into DLand and
// assets/driver.tsv into DRiver, row for row in file order, which is the stored order
// the map draws in.
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/records.h"
#include "data/tablestore.h"
#include "mkdata.h"

namespace mkdata {
namespace {

// "12.3456" as degrees x 10000, exactly: the digits are read, never a binary fraction.
int64_t parseFixed(const std::string& text, const std::string& where) {
  size_t i = 0;
  bool negative = false;
  // The sign is only remembered here and applied at the end, since a whole part of 0 could not
  // carry it: "-0.5" becomes -5000.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t whole = 0, frac = 0;
  int digits = 0, fracDigits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
    whole = whole * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // A fifth decimal is refused rather than rounded, so no digit of the asset is lost silently.
      if (fracDigits == 4) throw std::runtime_error(where + ": more than 4 decimals: " + text);
      frac = frac * 10 + (text[i] - '0');
      ++fracDigits;
    }
  }
  // Only digits before the point count here: "5." passes, ".5" and an empty field do not.
  if (i != text.size() || digits == 0) throw std::runtime_error(where + ": not a number: " + text);
  // Pads the decimals to four places: "12.5" has frac 5, which grows to 5000 and gives 125000.
  for (; fracDigits < 4; ++fracDigits) frac *= 10;
  int64_t v = whole * 10000 + frac;
  return negative ? -v : v;
}

void loadLayer(vemo::TableStore& store, const std::string& asset, const std::string& database,
               const char* table) {
  std::ifstream in(asset);
  if (!in) throw std::runtime_error("cannot read " + asset);
  // The 1 is the number under which insert and close below reach this table; both layers use it in
  // turn.
  vemo::open(store, database, table, vemo::Layout::MapPoint, 1);
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines still advance lineNo, so an error names the line as an editor shows it.
    if (line.empty() || line[0] == '#') continue;
    std::string where = asset + ":" + std::to_string(lineNo);
    std::istringstream fields(line);
    std::string typ, laenge, breite, extra;
    // The fourth read has to fail: if it succeeds, the line has a field too many.
    if (!std::getline(fields, typ, '\t') || !std::getline(fields, laenge, '\t') ||
        !std::getline(fields, breite, '\t') || std::getline(fields, extra, '\t') || typ.size() != 1)
      throw std::runtime_error(where + ": expected TYP<TAB>LAENGE<TAB>BREITE");
    vemo::MapPoint row;
    row.LAENGE = parseFixed(laenge, where);
    row.BREITE = parseFixed(breite, where);
    vemo::setText(row.TYP, typ);
    vemo::insert(store, 1, row);
  }
  // Closed before returning because the next layer opens its table under the same number.
  vemo::close(store, 1);
}

}  // namespace

void buildBaseMap(const Paths& paths, const std::string& database) {
  vemo::TableStore store;
  loadLayer(store, paths.assets + "/dland.tsv", database, "DLand");
  loadLayer(store, paths.assets + "/driver.tsv", database, "DRiver");
  vemo::closeAll(store);
}

}  // namespace mkdata
