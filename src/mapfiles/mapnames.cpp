// File names of the map commands.
#include "mapfiles/mapnames.h"

namespace vemo {

std::string companionName(const std::string& name, const std::string& extension) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return name + "." + extension;
  return name.substr(0, dot + 1) + extension;
}

}  // namespace vemo
