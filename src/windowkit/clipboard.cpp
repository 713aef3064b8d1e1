// The desktop's clipboard in the input fields: the text a paste brings, cut to what could
// have been typed, and the text Ctrl+C puts out.
#include "platform/cp437.h"
#include "windowkit/kitinternal.h"

namespace vemo {

std::string kit::pastedText(WindowKit& kit, bool primary) {
  Display* display = kit.platform->display;
  if (display == nullptr) return "";
  const std::string utf8 = primary ? display->primarySelectionText() : display->clipboardText();
  std::string bytes;
  // A line break ends the text, as does a character no key could give: the field takes
  // one line of what the user would type.
  for (char32_t c : decodeUtf8(utf8)) {
    const int byte = c < U' ' ? -1 : unicodeToCp437(c);
    if (byte <= 0) break;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

void kit::copyText(WindowKit& kit, const std::string& cp437Text) {
  Display* display = kit.platform->display;
  const size_t end = cp437Text.find_last_not_of(' ');
  if (display == nullptr || end == std::string::npos) return;
  display->setClipboardText(cp437ToUtf8(cp437Text.substr(0, end + 1)));
}

}  // namespace vemo
