// The help viewer: shows a help topic of the help table in a scrolling window.
#pragma once

#include <string_view>

#include "state/state.h"

namespace vemo {

// Shows the topic and returns when the user closes the window; an empty or blank topic
// name returns at once.
void showHelp(ProgramState& st, std::string_view topic);

}  // namespace vemo
