// What the map commands share: the names of a map's two files.
#pragma once

#include <string>

#include "state/state.h"

namespace vemo {

// The file of the same base name with another extension: the name up to and including
// its first "." followed by `extension` ("BAYERN.KTE" -> "BAYERN.PCX"); a name without
// "." gets "." and the extension.
std::string companionName(const std::string& name, const std::string& extension);

}  // namespace vemo
