// The main menu and its three sub-menus, through which every command is reached.
#pragma once

#include "state/state.h"

namespace vemo {

// mainMenu's result when the user chose "Ende".
inline constexpr int kMainMenuEnd = -1;
// Runs the main menu; `result` becomes kMainMenuEnd when the user chose "Ende" and is
// left unchanged otherwise.
void mainMenu(ProgramState& st, int& result);
void placesMenu(ProgramState& st);
void mapMenu(ProgramState& st);
void fileMenu(ProgramState& st);

// Remembers a chosen menu entry: lastMenuItems 1 is the newest of three.
void recordMenuItem(ProgramState& st, const std::string& label);

}  // namespace vemo
