// The program's entry and exit: display detection, the mouse, the error trap, the
// graphics mode, the window kit, the data set-up, the four permanent windows beside the
// map, the map screen loop and, when it ends, the settings written and all closed.
#include "shell/startup.h"

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "shell/critical.h"
#include "shell/datasetup.h"
#include "shell/maploop.h"
#include "shell/program.h"
#include "shell/workdir.h"
#include "state/boxes.h"

namespace vemo {

namespace {

// The exit status of a run ended because another program held the database.
constexpr int kExitTablesBusy = 1;
constexpr const char* kLockedDatabaseText =
    "Die Datenbank wird gerade von einem anderen Programm benutzt.";

void printPlainLine(ProgramState& st, int row, const std::string& text) {
  for (size_t col = 0; col < text.size() && col < kTextColumns; ++col) {
    putCell(st.kit, static_cast<int>(col) + 1, row, static_cast<uint8_t>(text[col]), 0x07);
  }
  std::fprintf(stderr, "%s\n", cp437ToUtf8(text).c_str());
}

// A Hercules card needs its own driver first: say so and end after a key.
void herculesMessage(ProgramState& st) {
  initWindowKit(st.kit, st.platform, kKitNoGraphics);
  clearScreen(st.platform.screen, 0);
  printPlainLine(st, 1, "You must run QBHERC.COM before running this program.");
  printPlainLine(st, 2, "Press any key to end.");
  waitKey(st.platform);
}

void openPermanentWindows(ProgramState& st) {
  int handle = kNearbyWindow;
  openWindow(st.kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", handle);
  handle = kPlaceInfoWindow;
  openWindow(st.kit, 46, 2, 80, 6, 2, 0x73, "", handle);
  handle = kButtonBarWindow;
  openWindow(st.kit, 46, 30, 80, 34, 2, 0x74, "", handle);
  setTitle(st.kit, kButtonBarWindow, 1, 0x71, "");
  handle = kTopLineWindow;
  openWindow(st.kit, 1, 1, 80, 1, 0, 0x70, "", handle);
  setWindowColour(st.kit, kNearbyWindow, 0x70);
  clearWindow(st.kit, kNearbyWindow);
}

void closePermanentWindows(ProgramState& st) {
  for (int handle : {kNearbyWindow, kPlaceInfoWindow, kButtonBarWindow, kTopLineWindow}) {
    closeWindow(st.kit, handle);
  }
}

void shutDown(ProgramState& st) {
  dataSetup(st, kSetupEnd);
  closePermanentWindows(st);
}

// Everything after the error trap is in place; errors leave as CriticalError.
void runTrapped(ProgramState& st) {
  selectGraphicsMode(st);
  setupWindowKit(st.kit, st.platform);
  // Another program's lock on the database at start-up: the busy box while the tables
  // wait for it, then the question; afterwards only the question.
  askUserWhileLocked(st, true);
  dataSetup(st, kSetupStart);
  hideBusyBox(st);
  askUserWhileLocked(st, false);
  openPermanentWindows(st);
  tellOfNewerData(st);
  try {
    mapScreenLoop(st);
  } catch (const CloseRequested&) {
    // The window's close button ends the run the way "Ende" does.
  }
  shutDown(st);
}

}  // namespace

int resetMouse(Platform& platform) {
  return platform.display != nullptr && platform.display->mouseDriverPresent() ? -1 : 0;
}

void selectGraphicsMode(ProgramState& st) {
  GraphicsMode mode = graphicsModeFor(st.displayClass);
  if (mode.adapterRequired) {
    std::fprintf(stderr, "Graphics adapter required.\n");
    throw CloseRequested{};
  }
  // Without a graphics mode there is no pixel screen: the first drawing fails.
  st.platform.screen.rows = mode.set ? mode.rows : 0;
  st.displayClass = mode.classAfter;
  if (mode.set && st.mousePresent != 0) st.mousePresent = resetMouse(st.platform);
}

namespace {

// While the program waits for the user it holds no read lock on a database, so that
// other programs can write meanwhile. A read-only commit that fails leaves the lock as it
// was; the next statement reports any fault of the file.
struct ReleaseLocksWhileWaiting {
  Platform& platform;
  ReleaseLocksWhileWaiting(Platform& p, ProgramState& st) : platform(p) {
    platform.beforeWait = [&st] {
      try {
        releaseReadLocks(st.tables);
      } catch (const CriticalError&) {
      }
    };
  }
  ~ReleaseLocksWhileWaiting() { platform.beforeWait = nullptr; }
  ReleaseLocksWhileWaiting(const ReleaseLocksWhileWaiting&) = delete;
  ReleaseLocksWhileWaiting& operator=(const ReleaseLocksWhileWaiting&) = delete;
};

}  // namespace

int runProgram(Platform& platform, ProgramOptions options) {
  auto st = std::make_unique<ProgramState>(platform);
  const ReleaseLocksWhileWaiting unlocked(platform, *st);
  st->holdReport = options.holdReport;
  try {
    uint16_t flags = detectDisplay(st->detection, videoAnswers(platform.display->videoAdapter()));
    st->displayClass = displayClassOf(flags);
    if (st->displayClass == kClassHercules) {
      herculesMessage(*st);
      return 0;
    }
    st->mousePresent = resetMouse(platform);
    try {
      runTrapped(*st);
    } catch (const TablesBusy&) {
      // The user chose not to wait for another program's lock where the program cannot go
      // on without the tables (at start-up): it ends, and nothing was changed.
      std::fprintf(stderr, "%s\n", kLockedDatabaseText);
      return kExitTablesBusy;
    } catch (const CriticalError& e) {
      return criticalError(*st, e.code);
    } catch (const std::bad_alloc&) {
      // Errors of the language library take the same road, under the nearest number.
      return criticalError(*st, kErrOutOfMemory);
    } catch (const std::out_of_range&) {
      return criticalError(*st, kErrOutOfRange);
    } catch (const std::exception&) {
      return criticalError(*st, kErrInternal);
    }
  } catch (const CloseRequested&) {
    // closed before the data was set up, or the adapter cannot show the map
  }
  return 0;
}

}  // namespace vemo
