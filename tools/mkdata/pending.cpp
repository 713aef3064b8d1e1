// Stand-ins for the builders of the place and base-map data while their own files are
// not part of the tree yet. They are weak definitions: a builder's real definition in
// another file of mkdata takes precedence, so both may exist side by side for a while.
#include <cstdio>

#include "mkdata.h"

namespace mkdata {

[[gnu::weak]] void buildPlaces(const Paths&, const std::string&) {
  std::fprintf(stderr, "mkdata: no builder for DORTE yet, table left empty\n");
}
[[gnu::weak]] void buildBaseMap(const Paths&, const std::string&) {
  std::fprintf(stderr, "mkdata: no builder for DLand and DRiver yet, tables left empty\n");
}
[[gnu::weak]] void buildRoads(const Paths&, const std::string&) {
  std::fprintf(stderr, "mkdata: no builder for DRoad yet, table left empty\n");
}
[[gnu::weak]] void buildHelp(const Paths&, const std::string&) {
  std::fprintf(stderr, "mkdata: no builder for HelpText yet, table left empty\n");
}
[[gnu::weak]] void buildMapFont(const Paths&, const std::string& file) {
  std::fprintf(stderr, "mkdata: no font builder yet, writing an empty font\n");
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    static const unsigned char zeros[897] = {};
    std::fwrite(zeros, 1, sizeof zeros, f);
    std::fclose(f);
  }
}

}  // namespace mkdata
