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

}  // namespace mkdata
