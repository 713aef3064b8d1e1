// Fills table DORTE of C1.MDB with the places of assets/places.tsv, in file order, so
// that rows with the same postal code keep their main place first.
#include <stdexcept>

#include "data/tablestore.h"
#include "mkdata.h"
#include "placesource.h"
#include "platform/cp437.h"

namespace mkdata {

namespace {

vemo::PlaceRecord toRecord(const SourcePlace& p) {
  vemo::PlaceRecord r;
  vemo::setText(r.F1, p.plz);  // 5 digits, the 6th byte stays blank
  std::string name = vemo::utf8ToCp437(p.name);
  if (name.size() > r.F2.size()) throw std::runtime_error(p.plz + " " + p.name + ": name too long");
  vemo::setText(r.F2, name);
  r.F3 = p.lon;
  r.F4 = p.lat;
  r.F5 = 0;
  r.F6 = static_cast<int16_t>(p.sizeClass);
  vemo::setText(r.F7, "");
  vemo::setText(r.F8, p.source);
  return r;
}

}  // namespace

void buildPlaces(const Paths& paths, const std::string& database) {
  auto places = readPlaceSource(paths.assets + "/places.tsv");
  vemo::TableStore store;
  const int handle = 1;
  vemo::open(store, database, "DORTE", vemo::Layout::Place, handle);
  for (const auto& p : places) vemo::insert(store, handle, toRecord(p));
  vemo::closeAll(store);
}

}  // namespace mkdata
