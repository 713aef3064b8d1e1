// Conversion between form-event key codes and one-key texts.
#include "platform/inkey.h"

#include "platform/display.h"

namespace vemo {

std::string inkeyText(int code) {
  if (code <= 0) return "";
  if (key::isExtended(code)) return std::string(1, '\0') + char(key::scanCode(code));
  return std::string(1, char(code));
}

int keyCodeOfInkey(const std::string& text) {
  if (text.empty()) return 0;
  if (text[0] == '\0' && text.size() > 1) return uint8_t(text[1]) << 8;
  return uint8_t(text[0]);
}

}  // namespace vemo
