// File names and the message box of the map commands.
#include "mapfiles/mapnames.h"

#include "shell/boxes.h"

namespace vemo {

std::string companionName(const std::string& name, const std::string& extension) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return name + "." + extension;
  return name.substr(0, dot + 1) + extension;
}

void showMapMessage(ProgramState& st, const std::string& text) {
  int result = 0;
  messageBox(st, "  OK  ", 49, 0x47, text, 1, 0x28, 0xE4, result, st.busySaveBuffer);
}

}  // namespace vemo
