// The SDL2 backend: a window showing the 640 x 480 screen enlarged by a whole factor,
// keyboard and mouse input as form-event key codes and screen pixels. The system's
// mouse pointer is the program's pointer; the screen never has one drawn into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace vemo {

class SdlDisplay : public Display {
 public:
  // Opens the window; throws std::runtime_error when SDL cannot. The system's pointer is
  // hidden over the window until the program shows it.
  explicit SdlDisplay(const char* title = "Vemo");
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  void present(const Screen& screen, const TextScreen& text) override;
  void poll(InputState& input, bool wait) override;
  bool mouseDriverPresent() const override { return true; }
  void showPointer(bool shown) override;
  VideoAdapter videoAdapter() const override { return VideoAdapter::VgaColour; }

  int scale() const { return scale_; }
  SDL_Window* window() const { return window_; }

 private:
  void handle(const SDL_Event& e, InputState& input, bool& changed);
  void keyDown(const SDL_Keysym& keysym, InputState& input, bool& changed);
  void mouseMoved(int x, int y, int buttons, InputState& input, bool& changed);
  void showFrame();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int scale_ = 2;
  bool dropText_ = false;      // the key just delivered also arrives as text: ignore that
  bool buttonUnseen_ = false;  // a button change waits for the program to read it
  uint32_t colours_[16];
};

}  // namespace vemo
