// The customer lists of the list benchmarks: name; street and number; postal code; town,
// with the code mostly one of the table's, now and then one that is no code or a code
// without its leading zero. The same seed gives the same lines in every benchmark.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace vemo::bench {

struct CustomerLine {
  std::string name, street, code, town;

  // The line as a text list holds it, with the list's line end.
  std::string text() const { return name + ";" + street + ";" + code + ";" + town + "\r\n"; }
};

class CustomerLines {
 public:
  // `codes` are the table's postal codes, `zeroCodes` those of them that start with 0.
  CustomerLines(const std::vector<std::string>& codes, const std::vector<std::string>& zeroCodes)
      : codes_(codes), zeroCodes_(zeroCodes) {}

  CustomerLine next() {
    CustomerLine line;
    line.code = nextCode();
    line.name = kNames[rng_() % std::size(kNames)];
    line.street = kStreets[rng_() % std::size(kStreets)];
    line.street += " " + std::to_string(1 + rng_() % 120);
    line.town = kTowns[rng_() % std::size(kTowns)];
    return line;
  }

 private:
  std::string nextCode() {
    const auto pick = rng_() % 100;
    if (pick < 2) return std::to_string(100000 + rng_() % 900000).substr(1);  // mostly no code
    if (pick < 3) return zeroCodes_[rng_() % zeroCodes_.size()].substr(1);
    return codes_[rng_() % codes_.size()];
  }

  static constexpr const char* kNames[] = {"Müller GmbH", "Schmidt & Söhne", "Meier KG",
                                           "Schulz",      "Bäckerei Weiß",   "Fischer AG"};
  static constexpr const char* kStreets[] = {"Hauptstr.", "Marienplatz", "Am Markt", "Goethestraße",
                                             "Lindenallee"};
  static constexpr const char* kTowns[] = {"Dresden", "München", "Köln", "Berlin", "Ort"};

  const std::vector<std::string>& codes_;
  const std::vector<std::string>& zeroCodes_;
  std::mt19937 rng_{42};
};

}  // namespace vemo::bench
