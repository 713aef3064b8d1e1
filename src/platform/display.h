// The platform edge: a backend shows the screen and delivers keys and mouse input.
// Two backends implement it: the SDL2 window and the headless script runner.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/pckeys.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace vemo {

struct MouseState {
  int x = 0, y = 0;
  int buttons = 0;  // bit 0 left (1), bit 1 right (2)
};

// What the backends deliver and the program consumes.
struct InputState {
  std::deque<int> keys;  // key codes as above, oldest first
  MouseState mouse;
  bool mouseSeen = true;  // the program has read the mouse since it last changed
  int wheel = 0;          // wheel notches turned since the program last took them, + up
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
  // The mouse driver's pointer over the screen, shown or hidden; hidden at the start.
  virtual void showPointer(bool shown) = 0;
  virtual VideoAdapter videoAdapter() const = 0;
  // The desktop's clipboard and primary selection (the text last marked, pasted with the
  // middle button), in UTF-8; "" when empty or when the backend has none.
  virtual std::string clipboardText() { return ""; }
  virtual void setClipboardText(const std::string& /*utf8*/) {}
  virtual std::string primarySelectionText() { return ""; }
};

// The user closed the window: the program ends as through "Ende".
struct CloseRequested {};
// The headless script is used up while the program waits: the run ends without saving.
struct ScriptEnded {};

}  // namespace vemo
