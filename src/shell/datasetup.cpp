// Start-up and end-of-run file work: reads and writes "C1.PDT", opens the place and help
// tables, sets up the home map window and the viewport, reads the map font and loads
// the standard map named in the settings. Help, font and standard map are the working
// directory's own copies, else the shipped ones.
#include "shell/datasetup.h"

#include "mapfiles/mapload.h"
#include "mapfiles/mapsave.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "shell/workdir.h"

namespace vemo {

namespace {

// A bare DOS file name as a path of this platform: an existing file of that name in any
// letter case, else the name as given.
std::string localName(const std::string& dosName) {
  return resolvedName(dosName);
}

void startRun(ProgramState& st) {
  // What killed runs left: saves finished or undone, their temporaries removed. Only
  // names of the program's own temporaries whose process is gone are touched: a user's
  // "C1.PDT.backup" cannot be told from a name of any other scheme.
  finishInterruptedSaves(".");
  st.settings = readSettingsFile(localName(kSettingsFile));

  st.view.viewLeft = kMapViewLeft;
  st.view.viewTop = kMapViewTop;
  st.view.viewRight = kMapViewRight;
  st.view.viewBottom = kMapViewBottom;

  open(st.tables, localName(kPlaceDatabase), "DORTE", Layout::Place, kPlaceTable);

  st.settings.homeWest = 5.7f;
  st.settings.homeNorth = 55.3f;
  st.settings.homeEast = 15.5f;
  st.settings.homeSouth = 47.0f;
  st.view.west = st.settings.homeWest;
  st.view.north = st.settings.homeNorth;
  st.view.east = st.settings.homeEast;
  st.view.south = st.settings.homeSouth;
  recentre(st.view);

  applyMapView(st.platform.screen, st.view, 2);

  loadFont(st.font, readDataFile(st.platform, kMapFontFile));
  st.font.textColour = screenColour(st.settings.colourText);
  st.font.secondColour = 15;

  std::string standardMap = trimmedText(st.settings.lastMapFile);
  setText(st.settings.lastMapFile, standardMap);
  if (!standardMap.empty()) {
    // The standard map of the working directory, else the shipped one of that name.
    const std::string mapPath = readDataFile(st.platform, standardMap);
    if (fileTest(mapPath) == kIsFile) loadMapFile(st, mapPath, true);
  }

  openReadOnly(st.tables, readDataFile(st.platform, kHelpDatabase), "HelpText", Layout::HelpLine,
               kHelpTable);
}

void storeCurrentPlace(ProgramState& st) {
  // characters 20-25 of the delimiter text receive the postal code
  for (size_t i = 0; i < 6; ++i) st.settings.delimiterText[19 + i] = st.placeRecord.F1[i];
}

}  // namespace

void dataSetup(ProgramState& st, int mode) {
  switch (mode) {
    case kSetupStart:
      startRun(st);
      break;
    case kSetupEnd:
      try {
        closeAll(st.tables);  // closes every table even when a commit is given up
      } catch (const TablesBusy&) {
        // Nothing changed since the map screen's last checkpoint: nothing is lost.
      }
      storeCurrentPlace(st);
      writeSettingsFile(localName(kSettingsFile), st.settings);
      break;
    case kSetupCriticalEnd:
      saveAfterError(st);
      break;
    default:
      break;
  }
}

SavedAfterError saveAfterError(ProgramState& st) {
  SavedAfterError saved;
  try {
    closeAll(st.tables);  // closes every table and file even when a commit fails
  } catch (const CriticalError&) {
    saved.tables = false;
  } catch (const TablesBusy&) {
    saved.tables = false;
  }
  try {
    writeSettingsFile(localName(kSettingsFile), st.settings);
  } catch (const CriticalError&) {
    saved.settings = false;
  }
  return saved;
}

}  // namespace vemo
