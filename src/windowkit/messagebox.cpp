// The one-button message box: a centred pop-up with a text and a text button.
#include <algorithm>

#include "windowkit/kitinternal.h"

namespace vemo {

// Pops up a centred box, runs its own one-field form in it and then puts the caller's form back.
// The form is saved before beginForm replaces it, and restored only after closeWindow has put back
// the pixels beneath.
int messageBox(WindowKit& kit, const std::string& buttonText, int frame, uint8_t colour,
               const std::string& text, SaveBuffer& save, uint8_t buttonColour,
               uint8_t buttonHighlight) {
  int inner =
      std::min(static_cast<int>(std::max(text.size(), buttonText.size())) + 4, kTextColumns - 2);
  // The two extra columns are the frame: a 27-character text gives inner 31, width 33 and columns
  // 24 to 56.
  int width = inner + 2, height = 7;
  int left = (kTextColumns - width) / 2 + 1, top = (kTextRows - height) / 2 + 1;
  FormBuffer kept;
  saveForm(kit, kept);
  int handle = 0;
  openWindow(kit, left, top, left + width - 1, top + height - 1, frame, colour, "", handle, &save);
  // A text wider than inner gets a negative column and loses both ends to clipping.
  printText(kit, handle, (inner - static_cast<int>(text.size())) / 2, 1, 0, text);
  beginForm(kit, handle, 1, 1);
  uint8_t normal = buttonColour ? buttonColour : colour;
  uint8_t focused =
      buttonHighlight ? buttonHighlight : static_cast<uint8_t>((normal << 4) | (normal >> 4));
  addTextButton(kit, 1, (inner - static_cast<int>(buttonText.size())) / 2, 3, normal, buttonText,
                focused);
  for (;;) {
    FormEvent e = waitEvent(kit);
    if ((e.field == 1 && e.activated) || e.key == key::Esc) break;
  }
  closeWindow(kit, handle);
  kit.form = Form{};
  restoreForm(kit, kept);
  return 1;
}

}  // namespace vemo
