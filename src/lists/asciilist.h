// "ASCII-Datei anzeigen": the places whose postal codes stand in a text file, marked on
// the map. The file is cut into fields at the delimiter characters of the settings;
// every field is looked up as a postal code.
#pragma once

#include <cstddef>
#include <string_view>

#include "lists/fieldcutter.h"
#include "lists/plzmatch.h"
#include "state/state.h"

namespace vemo {

void importAsciiList(ProgramState& st);

// The delimiter set of text lists: the first 16 characters of the setting "Begrenzer",
// blanks included.
inline constexpr size_t kDelimiterSetLength = 16;
inline std::string_view listDelimiters(const ProgramSettings& s) {
  return {s.delimiterText.data(), kDelimiterSetLength};
}

}  // namespace vemo
