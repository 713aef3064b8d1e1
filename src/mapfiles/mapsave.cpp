// Saving the map as a pair of files.
//
//   picture to NAME.PCX~vemo ─┐
//   record to NAME.KTE~vemo ──┼─(any failure)──> both temporaries removed, old pair kept,
//   both on the disk ─────────┤                  "Fehler: NAME.xxx nicht gespeichert !"
//   NAME.PCX~vemo -> NAME.PCX ┤
//   NAME.KTE~vemo -> NAME.KTE ┘
//
// The temporaries reach the disk before they replace the old pair, so that a machine
// going down just after a save leaves the new files or the old ones, never empty ones.
//
// A kill between the two renames leaves NAME.KTE~vemo alone: finishInterruptedSave
// renames it at the next load.
#include "mapfiles/mapsave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "mapfiles/filedialogs.h"
#include "mapfiles/mapnames.h"
#include "mapmodel/raster.h"
#include "platform/files.h"
#include "state/boxes.h"

namespace vemo {

namespace {

constexpr const char* kTemporarySuffix = "~vemo";

bool writeRecordFile(const std::string& hostPath, const MapFileBytes& bytes) {
  std::FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

// Writes the file's data through to the disk.
bool syncFile(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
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
  const std::string pictureTemp = picture + kTemporarySuffix;
  const std::string recordTemp = record + kTemporarySuffix;

  if (saveScreenPcx(st.pcx, st.platform.screen, pictureTemp) != kPcxSaved) {
    removeFile(pictureTemp);
    return fail(pictureName);
  }
  st.mapFile.west = st.view.west;
  st.mapFile.north = st.view.north;
  st.mapFile.east = st.view.east;
  st.mapFile.south = st.view.south;
  if (!syncFile(pictureTemp)) {
    removeFile(pictureTemp);
    return fail(pictureName);
  }
  if (!writeRecordFile(recordTemp, encodeMapFile(st.mapFile)) || !syncFile(recordTemp)) {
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

void finishInterruptedSave(const std::string& mapName) {
  std::string picture, record;
  if (resolveName(companionName(mapName, "PCX"), picture) != 0 ||
      resolveName(companionName(mapName, "KTE"), record) != 0)
    return;
  const std::string pictureTemp = picture + kTemporarySuffix;
  const std::string recordTemp = record + kTemporarySuffix;
  std::FILE* f = std::fopen(pictureTemp.c_str(), "rb");
  const bool pictureTempThere = f != nullptr;
  if (f) std::fclose(f);
  f = std::fopen(recordTemp.c_str(), "rb");
  const bool recordTempThere = f != nullptr;
  if (f) std::fclose(f);
  if (recordTempThere && !pictureTempThere) {
    // The record temporary is complete: the picture is renamed only after it was closed.
    if (std::rename(recordTemp.c_str(), record.c_str()) != 0) removeFile(recordTemp);
    return;
  }
  if (pictureTempThere) removeFile(pictureTemp);
  if (recordTempThere) removeFile(recordTemp);
}

void saveMap(ProgramState& st) {
  std::string name;
  int asStandard = 0;
  saveAsDialog(st, name, "KTE", asStandard, "", {"PCX"});
  if (name == kSaveCancelled) return;
  saveMapFiles(st, name, asStandard == 1);
}

}  // namespace vemo
