// The platform edge: a backend shows the screen and delivers keys and mouse input.
// Two backends implement it: the SDL2 window and the headless script runner.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/screen.h"
#include "platform/textscreen.h"

namespace vemo {

// Key codes as form events report them: a code page 437 character 1..255, or the
// scan code of an extended key times 256.
namespace key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
inline constexpr int ShiftTab = 15 << 8;
inline constexpr int F1 = 59 << 8;  // F1..F10: scan codes 59..68
inline constexpr int ShiftF1 = 84 << 8;  // Shift+F1..F10: 84..93 (Shift+F10 = 0x5D00)
inline constexpr int CtrlF1 = 94 << 8;   // Ctrl+F1..F10: 94..103
inline constexpr int AltF1 = 104 << 8;   // Alt+F1..F10: 104..113
inline constexpr int Home = 71 << 8, Up = 72 << 8, PgUp = 73 << 8, Left = 75 << 8;
inline constexpr int Right = 77 << 8, End = 79 << 8, Down = 80 << 8, PgDn = 81 << 8;
inline constexpr int Insert = 82 << 8, Delete = 83 << 8;
inline constexpr int AltD = 0x20 << 8, AltN = 0x31 << 8, AltV = 0x2F << 8;
inline constexpr bool isExtended(int code) { return code >= 256; }
inline constexpr int scanCode(int code) { return code >> 8; }
}  // namespace key

struct MouseState {
  int x = 0, y = 0;
  int buttons = 0;  // bit 0 left (1), bit 1 right (2)
};

// What the backends deliver and the program consumes.
struct InputState {
  std::deque<int> keys;  // key codes as above, oldest first
  MouseState mouse;
  bool mouseSeen = true;  // the program has read the mouse since it last changed
};

// The display adapter the video detection of start-up sees.
enum class VideoAdapter {
  VgaColour,
  VgaMono,
  EgaColour,
  EgaMono,
  Mcga,
  Cga,
  Hercules,
  HerculesVga
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen now.
  virtual void present(const Screen& screen, const TextScreen& text) = 0;
  // Takes new input into `input`. With `wait`, blocks until something new has arrived.
  // May throw CloseRequested (the user closed the window) or ScriptEnded (headless).
  virtual void poll(InputState& input, bool wait) = 0;
  virtual bool mouseDriverPresent() const = 0;
  virtual VideoAdapter videoAdapter() const = 0;
};

// The user closed the window: the program ends as through "Ende".
struct CloseRequested {};
// The headless script is used up while the program waits: the run ends without saving.
struct ScriptEnded {};

}  // namespace vemo
