// mkdata ASSETS_DIR OUT_DIR: builds C1.MDB, VEMO3HLP.MDB and VEMO3.FNT from the source
// data under ASSETS_DIR. Every file is first written under a temporary name and renamed
// only after all three are complete, so an interrupted or failed build never leaves a
// half-written data file in OUT_DIR. C1.MDB carries a data version: the age of the
// newest file under ASSETS_DIR, so that data built from changed sources is newer than a
// user's copy of older data.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dataversion.h"
#include "data/tablestore.h"
#include "mkdata.h"
#include "platform/errors.h"

namespace {

namespace fs = std::filesystem;

struct Output {
  std::string final;
  std::string temporary;
};

Output outputFile(const mkdata::Paths& paths, const std::string& name) {
  std::string final = (fs::path(paths.out) / name).string();
  return {final, final + ".tmp"};
}

void removeTemporaries(const std::vector<Output>& outputs) {
  std::error_code ignored;
  for (const Output& o : outputs) {
    fs::remove(o.temporary, ignored);
    fs::remove(o.temporary + "-journal", ignored);
  }
}

// Seconds from 2020-01-01 to the newest change under the assets directory, at least 1
// (a 32-bit version that lasts until 2088).
constexpr long long kDataVersionEpoch = 1577836800;  // 2020-01-01 00:00 UTC

int dataVersionOfAssets(const std::string& assets) {
  long long newest = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(assets)) {
    const auto changed = std::chrono::file_clock::to_sys(e.last_write_time());
    newest = std::max<long long>(
        newest,
        std::chrono::duration_cast<std::chrono::seconds>(changed.time_since_epoch()).count());
  }
  return static_cast<int>(std::clamp<long long>(newest - kDataVersionEpoch, 1, 0x7fffffff));
}

void buildAll(const mkdata::Paths& paths, const Output& places, const Output& help,
              const Output& font) {
  vemo::createDatabase(places.temporary, {"DORTE", "DLand", "DRiver", "DRoad"});
  mkdata::buildPlaces(paths, places.temporary);
  mkdata::buildBaseMap(paths, places.temporary);
  mkdata::buildRoads(paths, places.temporary);
  vemo::setDataVersion(places.temporary, dataVersionOfAssets(paths.assets));
  vemo::createDatabase(help.temporary, {"HelpText"});
  mkdata::buildHelp(paths, help.temporary);
  mkdata::buildMapFont(paths, font.temporary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdata ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  mkdata::Paths paths{argv[1], argv[2]};
  Output places = outputFile(paths, "C1.MDB");
  Output help = outputFile(paths, "VEMO3HLP.MDB");
  Output font = outputFile(paths, "VEMO3.FNT");
  std::vector<Output> outputs{places, help, font};
  try {
    fs::create_directories(paths.out);
    buildAll(paths, places, help, font);
    for (const Output& o : outputs) fs::rename(o.temporary, o.final);
  } catch (const vemo::CriticalError& e) {
    std::fprintf(stderr, "mkdata: table store error %d\n", e.code);
    removeTemporaries(outputs);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkdata: %s\n", e.what());
    removeTemporaries(outputs);
    return 1;
  }
  return 0;
}
