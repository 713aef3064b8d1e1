// Saving the map as a pair of files.
//
//   picture to NAME.PCX~vemo.<pid>.<token> ─┐
//   record to NAME.KTE~vemo.<pid>.<token> ──┼─(any failure)──> both temporaries removed,
//   both on the disk ───────────────────────┤    old pair kept, "Fehler: NAME.xxx nicht
//   NAME.KTE~vemo.lock taken ───────────────┤    gespeichert !"
//   picture temporary -> NAME.PCX ──────────┤
//   record temporary -> NAME.KTE ───────────┘
//
// The temporaries are created exclusively under names nobody can guess, never through a
// link, and reach the disk before they replace the old pair, so that a machine going down
// just after a save leaves the new files or the old ones, never empty ones.
//
// A kill between the two renames leaves the record temporary without its picture
// temporary: finishInterruptedSaves renames it at the next load or start.
#include "mapfiles/mapsave.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "mapfiles/filedialogs.h"
#include "mapfiles/mapnames.h"
#include "mapmodel/raster.h"
#include "platform/files.h"
#include "platform/namelock.h"
#include "platform/temporaries.h"
#include "platform/wildcard.h"
#include "state/boxes.h"

namespace vemo {

namespace {

// Creates the temporary, writes it through `write` and brings it to the disk; a
// temporary that fails is removed again. A name already taken is never written.
bool writeTemporary(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  const int fd = createTemporary(path);
  if (fd < 0) return false;
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    ::close(fd);
    std::remove(path.c_str());
    return false;
  }
  bool ok = write(f) && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool writeRecord(std::FILE* f, const MapFileBytes& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

void removeFile(const std::string& hostPath) {
  std::remove(hostPath.c_str());
}

}  // namespace

bool saveMapFiles(ProgramState& st, const std::string& mapName, bool asStandard) {
  clearWindow(st.kit, kNearbyWindow);
  clearWindow(st.kit, kPlaceInfoWindow);

  const std::string pictureName = companionName(mapName, "PCX");
  const std::string recordName = companionName(mapName, "KTE");
  auto fail = [&](const std::string& name) {
    showMessage(st, "Fehler: " + name + " nicht gespeichert !");
    return false;
  };
  std::string picture, record;
  if (resolveName(pictureName, picture) != 0) return fail(pictureName);
  if (resolveName(recordName, record) != 0) return fail(recordName);
  // One token for both, so that the pair is known again after a kill.
  const std::string token = newTemporaryToken();
  const std::string pictureTemp = temporaryPath(picture, token);
  const std::string recordTemp = temporaryPath(record, token);

  if (!writeTemporary(pictureTemp, [&](std::FILE* f) {
        return saveScreenPcx(st.pcx, st.platform.screen, f) == kPcxSaved;
      }))
    return fail(pictureName);
  st.mapFile.west = st.view.west;
  st.mapFile.north = st.view.north;
  st.mapFile.east = st.view.east;
  st.mapFile.south = st.view.south;
  const MapFileBytes bytes = encodeMapFile(st.mapFile);
  if (!writeTemporary(recordTemp, [&](std::FILE* f) { return writeRecord(f, bytes); })) {
    removeFile(pictureTemp);
    return fail(recordName);
  }
  // Saves of one name by two programs follow each other: the pair's two renames under the
  // name's lock, so that it never holds one program's picture and the other's record.
  const NameLock pairLock(record);
  if (!pairLock.held()) {
    removeFile(pictureTemp);
    removeFile(recordTemp);
    return fail(recordName);
  }
  if (std::rename(pictureTemp.c_str(), picture.c_str()) != 0) {
    removeFile(pictureTemp);
    removeFile(recordTemp);
    return fail(pictureName);
  }
  if (std::rename(recordTemp.c_str(), record.c_str()) != 0) {
    removeFile(recordTemp);
    return fail(recordName);
  }
  if (asStandard) setText(st.settings.lastMapFile, recordName);
  return true;
}

void finishInterruptedSaves(const std::string& dir) {
  const std::vector<LeftTemporary> left = leftTemporaries(dir);
  std::map<std::string, int> ofToken;
  for (const LeftTemporary& t : left) ++ofToken[t.token];
  for (const LeftTemporary& t : left) {
    // A record alone: its picture was renamed already, so the record follows it. It is
    // complete, as the picture is renamed only after both were on the disk.
    if (endsWithMatch(t.finalPath, ".KTE") && ofToken[t.token] == 1 &&
        std::rename(t.path.c_str(), t.finalPath.c_str()) == 0)
      continue;
    removeFile(t.path);
  }
}

void finishInterruptedSave(const std::string& mapName) {
  std::string record;
  if (resolveName(companionName(mapName, "KTE"), record) != 0) return;
  const std::string dir = std::filesystem::path(record).parent_path().string();
  finishInterruptedSaves(dir.empty() ? "." : dir);
}

void saveMap(ProgramState& st) {
  std::string name;
  int asStandard = 0;
  saveAsDialog(st, name, "KTE", asStandard, "", {"PCX"});
  if (name == kSaveCancelled) return;
  saveMapFiles(st, name, asStandard == 1);
}

}  // namespace vemo
