// The SDL2 backend: a window showing the 640 x 480 screen enlarged by a whole factor,
// keyboard and mouse input as form-event key codes and screen pixels. The system's
// mouse pointer is the program's pointer; the screen never has one drawn into it.
// F11 and Alt+Enter switch between the window and the desktop's full screen themselves;
// the wheel's notches and the desktop's clipboard reach the program through the
// display interface, the middle button as the code that pastes the primary selection.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/windowstate.h"

namespace vemo {

class SdlDisplay : public Display {
 public:
  // Opens the window; throws std::runtime_error when SDL cannot. The system's pointer is
  // hidden over the window until the program shows it. With a `stateFile`, the window
  // opens where and as that file says, and its place is written there when it closes.
  explicit SdlDisplay(const char* title = "Vemo", std::string stateFile = "");
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  void present(const Screen& screen, const TextScreen& text) override;
  void poll(InputState& input, bool wait) override;
  bool mouseDriverPresent() const override { return true; }
  void showPointer(bool shown) override;
  VideoAdapter videoAdapter() const override { return VideoAdapter::VgaColour; }
  std::string clipboardText() override;
  void setClipboardText(const std::string& utf8) override;
  std::string primarySelectionText() override;

  // Between the window and the desktop's full screen (F11, Alt+Enter).
  void toggleFullScreen();
  bool fullScreen() const;
  // The window's place now: the window mode's size and position, and full screen or not.
  WindowState windowState() const;

  int scale() const { return scale_; }
  SDL_Window* window() const { return window_; }

 private:
  void handle(const SDL_Event& e, InputState& input, bool& changed);
  void keyDown(const SDL_Keysym& keysym, InputState& input, bool& changed);
  void mouseMoved(int x, int y, int buttons, InputState& input, bool& changed);
  void showFrame();
  void rememberWindowedPlace();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int scale_ = 2;
  bool dropText_ = false;      // the key just delivered also arrives as text: ignore that
  bool buttonUnseen_ = false;  // a button change waits for the program to read it
  uint32_t colours_[16];
  std::string stateFile_;
  WindowState windowed_;  // the last size and position of the window mode
};

}  // namespace vemo
