// The window's place on the desktop kept from one run to the next: its size and position
// in the window mode and whether it was full screen, in a small text file of the user's
// configuration directory ($XDG_CONFIG_HOME/vemo/window, else ~/.config/vemo/window):
//
//   x 120
//   y 80
//   width 1280
//   height 960
//   fullscreen 0
//
// One "name value" pair a line, each of the five once; a file that is missing, damaged or
// holds values no window can have gives the default window (centred, the largest whole
// factor that fits).
#pragma once

#include <string>
#include <string_view>

namespace vemo {

struct WindowState {
  int x = 0, y = 0;           // the window's top-left corner on the desktop
  int width = 0, height = 0;  // the window mode's size, at least 640 x 480
  bool fullScreen = false;
};

// Limits of a window state the reader accepts.
inline constexpr int kWindowStateMaxSize = 16384;
inline constexpr int kWindowStateMaxOffset = 65536;

// Parses the file's text; false (and `state` unchanged) for anything but the five pairs
// with sound values.
bool parseWindowState(std::string_view text, WindowState& state);
std::string windowStateText(const WindowState& state);

// The state file's path; "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string windowStateFile();
// Reads the file; false when it is missing or damaged.
bool readWindowState(const std::string& path, WindowState& state);
// Writes the file (through a temporary beside it), making its directory first; false
// when that fails.
bool writeWindowState(const std::string& path, const WindowState& state);

}  // namespace vemo
