// Mouse access of the window kit: status, pointer visibility and the horizontal range.
#include <algorithm>

#include "windowkit/kitinternal.h"
#include "windowkit/windowkit.h"

namespace vemo {

// Reads the pointer for the kit and changes its visibility and range. Button reads go through
// readKitMouse, and mouseStatus adds the right press that waitEvent left in unreadPress, handing
// it out once.
MouseState kit::readKitMouse(WindowKit& kit) {
  MouseState m = readMouse(*kit.platform);
  const Display* display = kit.platform->display;
  if (display != nullptr && !display->mouseDriverPresent()) m.buttons = 0;
  return m;
}

MouseState mouseStatus(WindowKit& kit) {
  MouseState m = kit::readKitMouse(kit);
  // Stored before unreadPress is merged in, so it holds only buttons that are really down.
  kit.lastMouseButtons = m.buttons;
  m.buttons |= kit.unreadPress;
  kit.unreadPress = 0;
  return m;
}

void hideMouse(WindowKit& kit) {
  if (Display* display = kit.platform->display) display->showPointer(false);
}
void showMouse(WindowKit& kit) {
  if (Display* display = kit.platform->display) display->showPointer(true);
}

// A stored right press counts as held in the first pass only, because mouseStatus clears it.
void waitForButtonsUp(WindowKit& kit) {
  while (mouseStatus(kit).buttons != 0) waitInput(*kit.platform);
}

void limitMouseX(WindowKit& kit, int left, int right) {
  if (right < left) std::swap(left, right);
  kit.platform->mouseLimitLeft = std::clamp(left, 0, kScreenWidth - 1);
  kit.platform->mouseLimitRight = std::clamp(right, 0, kScreenWidth - 1);
}

}  // namespace vemo
