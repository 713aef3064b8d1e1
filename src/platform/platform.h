// The platform record: the screen, the text screen, the backend and the input it
// delivers, and the printer ports. The window kit and every command reach screen and
// input through it.
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace vemo {

struct Platform {
  Screen screen;
  TextScreen text;
  Display* display = nullptr;
  PrinterPort* printer = nullptr;  // the parallel ports; none attached when null
  InputState input;
  int mouseLimitLeft = 0, mouseLimitRight = kScreenWidth - 1;
  uint64_t presentedChanges = ~uint64_t{0};
  uint64_t lastPresentMs = 0;
  // Called before the program waits for the user, so that it holds nothing others need
  // while it waits (the shell ends the table store's read locks there).
  std::function<void()> beforeWait;
  // The folder of the shipped data (help, font, standard map, the place table's original),
  // read where the working directory has no copy of its own; empty: none.
  std::string shippedDataDir;
};

// Presents the screen if it changed and the last frame is older than about 1/60 s.
void refreshDisplay(Platform& p);
// True when the last frame is older than about 1/60 s (reads the clock).
bool frameDue(const Platform& p);
// Presents the screen now if it changed (before waiting for the user).
void presentNow(Platform& p);
// Polls the backend once without blocking; returns the next key code, or 0 for none.
int pollKey(Platform& p);
// Waits for and returns the next key code.
int waitKey(Platform& p);
// Polls the backend once and returns the mouse (x limited to the horizontal limits).
MouseState readMouse(Platform& p);
// Polls the backend once and takes the first `code` from the keys queued: true when
// there was one. Other keys stay queued, in their order, for whoever reads keys next.
bool takeQueuedKey(Platform& p, int code);
// Takes the wheel notches turned since the last take (+ up), as the last poll left them;
// read with the mouse, after readMouse.
int takeWheel(Platform& p);
// Waits until a new key is queued or the mouse changed since the program last read it.
void waitInput(Platform& p);

}  // namespace vemo
