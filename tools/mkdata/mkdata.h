// mkdata: builds the program's data files in the run directory from the source data
// under assets/. Each part of the data has its own builder.
#pragma once

#include <string>

namespace mkdata {

struct Paths {
  std::string assets;  // the assets/ directory of the source tree
  std::string out;     // the run directory receiving the data files
};

// Table DORTE of C1.MDB, from assets/places.tsv.
void buildPlaces(const Paths& paths, const std::string& database);
// Tables DLand and DRiver of C1.MDB, from assets/dland.tsv and assets/driver.tsv.
void buildBaseMap(const Paths& paths, const std::string& database);
// Table DRoad of C1.MDB: the motorways of assets/motorways.txt through the places' positions.
void buildRoads(const Paths& paths, const std::string& database);
// VEMO3HLP.MDB with table HelpText, from assets/help.txt.
void buildHelp(const Paths& paths, const std::string& database);
// VEMO3.FNT, from assets/mapfont.txt.
void buildMapFont(const Paths& paths, const std::string& file);

}  // namespace mkdata
