// The one program-state record: settings, the current place, the map view, the windows,
// the shared buffers and the open tables. It lives for the whole run; every command is a
// free function that takes it by reference.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/mapfilerecord.h"
#include "data/records.h"
#include "data/tablestore.h"
#include "mapmodel/mapfont.h"
#include "mapmodel/mapview.h"
#include "mapmodel/raster.h"
#include "platform/platform.h"
#include "state/display_detect.h"
#include "state/settings.h"
#include "windowkit/windowkit.h"

namespace vemo {

// Table handles that stay open for the whole run.
inline constexpr int kPlaceTable = 1;
inline constexpr int kHelpTable = 3;

// Handles of the four permanent windows beside the map.
inline constexpr int kNearbyWindow = 1;
inline constexpr int kPlaceInfoWindow = 3;
inline constexpr int kButtonBarWindow = 5;
inline constexpr int kTopLineWindow = 7;

// The last zoom selection, in absolute screen pixels; it survives the command.
struct ZoomSelection {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What "Orte anzeigen" asks for: discs and names, each for places whose diameter class
// F6 is at least the given minimum (1..10). The dialog starts with the values last
// confirmed in the run; the first time with these, which keep the home map readable
// with the bundled place table: discs from class 3 (about 4,700 of the 12,881 places)
// and the names of the 15 largest cities (class 9 and 10), which touch only in the Ruhr.
struct PlaceDrawOptions {
  bool discs = true;
  int discMinimum = 3;
  bool names = true;
  int nameMinimum = 9;
};

// The lines of the shared text list (textLines): the file selector's names, the place
// chooser's names, the list imports' field names and types, the error report's table.
inline constexpr size_t kTextLineCount = 602;

struct ProgramState {
  explicit ProgramState(Platform& p) : platform(p) {}

  Platform& platform;
  WindowKit kit;
  TableStore tables;

  ProgramSettings settings;
  PlaceRecord placeRecord;
  PlaceRecord placeRecordSaved;
  HelpLine helpRecord;
  MapView view;
  MapFont font;
  PcxState pcx;
  MapFileRecord mapFile;  // the last ".KTE" record read; its reserved word goes to the next save
  ZoomSelection zoom;
  PlaceDrawOptions placeDrawOptions;  // the last confirmed "Orte anzeigen" values

  // Shared working storage.
  SaveBuffer saveBuffer;       // the screen under pop-up windows
  SaveBuffer busySaveBuffer;   // the screen under the busy box and other short boxes
  SaveBuffer lockSaveBuffer;   // the screen under the question about another program's lock
  FormBuffer formStateBuffer;  // the button bar's form while a menu runs
  std::vector<std::string> textLines = std::vector<std::string>(kTextLineCount);
  std::array<std::string, 4> lastMenuItems;  // 1 = newest; 0 unused
  std::array<std::string, 11> editTexts;     // the place editor's texts, 1-10

  DisplayDetection detection;
  int displayClass = 0;
  int mousePresent = 0;  // -1 when a mouse driver answered

  bool holdReport = false;  // the critical-error report waits for a key

  bool busyShown = false;
  int busyHandle = 0;
};

}  // namespace vemo
