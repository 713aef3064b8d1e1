// Setting up the window kit: graphics mode, the 8 x 14 font, the character table of
// frame and shadow characters, the text cursor and the picture set.
#include "platform/font8x14.h"
#include "windowkit/windowkit.h"

namespace vemo {

void initWindowKit(WindowKit& kit, Platform& platform, int graphicsMode) {
  kit = WindowKit{};
  kit.platform = &platform;
  kit.graphicsMode = graphicsMode;
  kit.font = kFont8x14;
  const uint8_t single[6] = {218, 191, 192, 217, 196, 179};
  const uint8_t dbl[6] = {201, 187, 200, 188, 205, 186};
  for (size_t i = 0; i < 6; ++i) {
    kit.chars[i] = single[i];
    kit.chars[8 + i] = dbl[i];
  }
  kit.chars[39] = 177;  // shadow beside, below: medium shade until set-up asks for blocks
  kit.chars[43] = 177;
  kit.lastMouseButtons = platform.input.mouse.buttons;
}

void setFont(WindowKit& kit, const uint8_t (*font)[14]) {
  kit.font = font;
}

void setKitChar(WindowKit& kit, int entry, uint8_t ch) {
  if (entry >= 0 && entry < static_cast<int>(kit.chars.size())) kit.chars[size_t(entry)] = ch;
}

void setTextCursor(WindowKit& kit, bool on) {
  kit.cursorOn = on;
}

void registerPictures(WindowKit& kit) {
  kit.picturesRegistered = true;
}

void setupWindowKit(WindowKit& kit, Platform& platform) {
  initWindowKit(kit, platform, kKitGraphics);
  setFont(kit, kFont8x14);
  setKitChar(kit, 39, 219);
  setKitChar(kit, 43, 219);
  setTextCursor(kit, false);
  registerPictures(kit);
  // The forms are used with the mouse: its pointer is shown from here on (a mode change
  // has hidden it), and only drawing hides it for a while.
  showMouse(kit);
}

}  // namespace vemo
