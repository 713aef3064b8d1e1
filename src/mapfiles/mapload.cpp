// Loading a saved map.
//
//   ".KTE" read ──(short, not a drawable window)──> "Fehler: NAME.KTE", window unchanged
//        │
//   window set ──(picture missing, not a whole screen picture)──> previous window back,
//        │        "Fehler: NAME.PCX", land drawn again
//   picture on the screen, window recentred, the record kept for the next save
#include "mapfiles/mapload.h"

#include <fstream>
#include <iterator>

#include "map/layers.h"
#include "mapfiles/filedialogs.h"
#include "mapfiles/mapnames.h"
#include "mapfiles/mapsave.h"
#include "mapfiles/picturecheck.h"
#include "mapmodel/raster.h"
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

// The whole content of a file, or false when it cannot be read (a directory of that
// name included: reading one throws in the stream library).
bool readWholeFile(const std::string& dosName, std::string& bytes) {
  std::string host;
  if (fileTest(dosName) != kIsFile || resolveName(dosName, host) != 0) return false;
  try {
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  } catch (const std::ios_base::failure&) {
    return false;
  }
}

// The record of a map file; errors of the file itself go to the error report, except for
// the standard map at start-up (`quiet`): a file that cannot be read then reads as empty,
// so that a bad standard map never ends every start in the report.
std::string readMapRecord(const std::string& mapPath, bool quiet) {
  DosFile file;
  if (int error = tryOpenFile(mapPath, OpenMode::Read, file)) {
    if (quiet) return {};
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
  drawLayer(st, "DLand", st.settings.colourBorders);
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
  const std::string picturePath = directoryOf(mapPath) + pictureName;
  std::string picture, host;
  std::string header(kPcxHeaderBufferSize, ' ');
  if (!readWholeFile(picturePath, picture) || !isScreenPicture(picture) ||
      resolveName(picturePath, host) != 0 || openPcx(st.pcx, host, header) != kPcxReady) {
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
  // writes; a map chosen elsewhere that has no namesake here is read where it is.
  loadMapFile(st, fileTest(name) == kIsFile ? name : chosen);
}

}  // namespace vemo
