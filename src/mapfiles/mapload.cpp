// Loading a saved map.
//
//   ".KTE" read ──(short, not a drawable window)──> "Fehler: NAME.KTE", window unchanged
//        │
//   window set ──(picture missing, not a whole screen picture)──> previous window back,
//        │        "Fehler: NAME.PCX", land drawn again
//   picture on the screen, window recentred, the record kept for the next save
#include "mapfiles/mapload.h"

#include <sys/stat.h>

#include <cstdio>

#include "data/schema.h"
#include "map/layers.h"
#include "mapfiles/filedialogs.h"
#include "mapfiles/mapnames.h"
#include "mapfiles/mapsave.h"
#include "mapfiles/picturecheck.h"
#include "mapmodel/raster.h"
#include "platform/datafile.h"
#include "platform/files.h"
#include "state/boxes.h"

namespace vemo {

namespace {

// The directory part of a DOS path, up to and including its last "\" ("" for none).
std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
  return path.substr(directoryOf(path).size());
}

bool isRegularFile(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The bytes of a map picture (a host path): false when it cannot be read as a data file
// (a pipe or a device included) or is larger than the largest picture its header allows,
// which is refused before its data is read (a sparse file of gigabytes costs nothing).
bool readPictureFile(const std::string& hostPath, std::string& bytes) {
  std::FILE* f = nullptr;
  long long size = 0;
  if (openDataStream(hostPath, f, size) != 0) return false;
  bytes.assign(kPcxHeaderSize, '\0');
  bool ok = std::fread(bytes.data(), 1, kPcxHeaderSize, f) == kPcxHeaderSize &&
            static_cast<unsigned long long>(size) <= largestScreenPicture(bytes);
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    const size_t rest = bytes.size() - kPcxHeaderSize;
    ok = std::fread(bytes.data() + kPcxHeaderSize, 1, rest, f) == rest;
  }
  std::fclose(f);
  return ok;
}

// The host path of the picture beside the map file `mapPath`: the map file's own host name
// with the picture's extension in the case of its own ("AB.KTE" -> "AB.PCX", "ab.kte" ->
// "ab.pcx"), so that of two maps alike but for letter case each shows its own picture;
// else the picture of that DOS name, found without regard to case. "" when there is none.
std::string pictureHostPath(const std::string& mapPath, const std::string& dosPicture) {
  std::string host;
  if (resolveName(mapPath, host) == 0) {
    const size_t slash = host.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = host.find('.', start);
    const bool lowerExtension = dot != std::string::npos && dot + 1 < host.size() &&
                                host[dot + 1] >= 'a' && host[dot + 1] <= 'z';
    const std::string own =
        host.substr(0, start) + companionName(host.substr(start), lowerExtension ? "pcx" : "PCX");
    if (isRegularFile(own)) return own;
  }
  return resolveName(dosPicture, host) == 0 ? host : std::string();
}

// Whether the DOS path names a file in the working directory.
bool inWorkingDirectory(const std::string& dosPath) {
  std::string host;
  if (resolveName(dosPath, host) != 0) return false;
  const size_t slash = host.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "."
                                : slash == 0               ? "/"
                                                           : host.substr(0, slash);
  struct stat there {
  }, here{};
  return ::stat(directory.c_str(), &there) == 0 && ::stat(".", &here) == 0 &&
         there.st_dev == here.st_dev && there.st_ino == here.st_ino;
}

// The record of a map file; errors of the file itself go to the error report, except for
// the standard map at start-up (`quiet`): a file that cannot be read then reads as empty,
// so that a bad standard map never ends every start in the report. A pipe or a device
// reads as empty always: it is refused as a record too short, never waited for.
std::string readMapRecord(const std::string& mapPath, bool quiet) {
  DosFile file;
  if (int error = tryOpenFile(mapPath, OpenMode::Read, file)) {
    if (quiet || error == kErrNotRegularFile) return {};
    raiseError(error);
  }
  std::string bytes(kMapFileRecordLength, '\0');
  const size_t got =
      readRecord(file, 1, kMapFileRecordLength, reinterpret_cast<uint8_t*>(bytes.data()));
  closeFile(file);
  bytes.resize(got);
  return bytes;
}

void setWindow(MapView& view, const MapFileRecord& r) {
  view.west = r.west;
  view.north = r.north;
  view.east = r.east;
  view.south = r.south;
}

// The previous window back, the message, and the land drawn again in that window.
void refusePicture(ProgramState& st, const MapView& previous, const std::string& pictureName) {
  st.view = previous;
  applyMapView(st.platform.screen, st.view);
  showMessage(st, "Fehler: " + pictureName);
  showBusyBox(st);
  drawLayer(st, kLandTable, st.settings.colourBorders);
  hideBusyBox(st);
}

}  // namespace

bool loadMapFile(ProgramState& st, const std::string& mapPath, bool standardMap) {
  finishInterruptedSave(mapPath);
  MapFileRecord record;
  if (!decodeMapFile(readMapRecord(mapPath, standardMap), record) || !isDrawableWindow(record)) {
    showMessage(st, "Fehler: " + fileNameOf(mapPath));
    return false;
  }
  const MapView previous = st.view;
  setWindow(st.view, record);
  applyMapView(st.platform.screen, st.view);

  const std::string pictureName = companionName(fileNameOf(mapPath), "PCX");
  const std::string host = pictureHostPath(mapPath, directoryOf(mapPath) + pictureName);
  std::string picture;
  std::string header(kPcxHeaderBufferSize, ' ');
  if (!readPictureFile(host, picture) || !isScreenPicture(picture) ||
      openPcx(st.pcx, host, header) != kPcxReady) {
    refusePicture(st, previous, pictureName);
    return false;
  }
  decodePcxToScreen(st.pcx, st.platform.screen, 0);
  recentre(st.view);
  st.mapFile = record;
  return true;
}

void loadMap(ProgramState& st, int mode) {
  if (mode != kLoadMapAsking) {
    const std::string name = trimmedText(st.settings.lastMapFile);
    if (!name.empty()) loadMapFile(st, name, true);
    return;
  }
  std::string mask = "*.kte";
  const std::string chosen = trimBlanks(fileSelector(st, "", mask, "Karte laden"));
  if (fileTest(chosen) != kIsFile) return;
  const std::string name = trimBlanks(fileNameOf(chosen));
  if (name.empty()) return;
  // The map is read under its name in the current directory, where the save-as dialog
  // writes; a map chosen here (of two alike but for letter case, the very one chosen) or
  // elsewhere without a namesake here is read as chosen.
  const bool namesakeHere = !inWorkingDirectory(chosen) && fileTest(name) == kIsFile;
  loadMapFile(st, namesakeHere ? name : chosen);
}

}  // namespace vemo
