// The SDL window's input mapping, fed with synthetic events on SDL's dummy driver.
#include "platform/sdl_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vemo {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver opens the window without loading any GL library (whose leaks at
    // unloading would end the sanitizer pass); the input mapping needs no picture.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // An exception from the constructor becomes a fatal failure in SetUp, and the test body, which
    // uses display_ unchecked, is then not run.
    try {
      display_ = std::make_unique<SdlDisplay>();
    } catch (const std::exception& e) {
      FAIL() << "SDL's off-screen driver: " << e.what();
    }
    // Opening a window queues events of its own. They are dropped so that each poll sees only what
    // the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL reports a typed character twice, as a key press and then as text. Passing text pushes
  // both, in that order.
  void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, const char* text = nullptr) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    if (text) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      // The event is zeroed and one byte is left out of the copy, so the text stays terminated.
      std::strncpy(t.text.text, text, sizeof t.text.text - 1);
      SDL_PushEvent(&t);
    }
  }
  void button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<SdlDisplay> display_;
  InputState input;
};

TEST_F(SdlInputTest, KeysArriveOnceWithFormEventCodes) {
  key(SDLK_a, KMOD_NONE, "a");
  key(SDLK_UNKNOWN, KMOD_NONE, "ü");  // typed text becomes code page 437
  key(SDLK_n, KMOD_LALT, "n");        // Alt+N: the scan code, not the letter too
  key(SDLK_c, KMOD_LCTRL);
  key(SDLK_F10, KMOD_LSHIFT);
  key(SDLK_TAB, KMOD_LSHIFT);
  key(SDLK_UP);
  key(SDLK_RETURN);
  key(SDLK_ESCAPE);
  key(SDLK_SPACE, KMOD_NONE, " ");
  display_->poll(input, false);
  // Ten key presses give ten codes: the 'a' and the space, which come as key and as text, must
  // each count once. Ctrl+C is 3, the third letter.
  EXPECT_EQ(input.keys,
            (std::deque<int>{'a', 0x81, 0x3100, 3, 0x5D00, 15 << 8, 72 << 8, 13, 27, ' '}));
}

TEST_F(SdlInputTest, ClickPressIsSeenBeforeItsRelease) {
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
  display_->poll(input, false);
  EXPECT_FALSE(input.mouseSeen);
  EXPECT_EQ(input.mouse.buttons, 1);
  display_->poll(input, false);
  EXPECT_EQ(input.mouse.buttons, 1) << "release held back until the press was read";
  // This stands in for the program reading the mouse; the poll alone must not set it, or short
  // clicks would be lost.
  input.mouseSeen = true;
  display_->poll(input, false);
  EXPECT_EQ(input.mouse.buttons, 0);
  // Both coordinates lie outside the window and must be brought back onto the screen before the
  // program sees them.
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 9999, -5);
  input.mouseSeen = true;
  display_->poll(input, false);
  EXPECT_EQ(input.mouse.buttons, 2);
  EXPECT_LE(input.mouse.x, kScreenWidth - 1);
  EXPECT_GE(input.mouse.y, 0);
}

TEST_F(SdlInputTest, ClosingTheWindowEndsThePoll) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // Closing is reported as an exception and not as a key, so it also leaves loops that ignore
  // unknown input.
  EXPECT_THROW(display_->poll(input, true), CloseRequested);
}

TEST_F(SdlInputTest, TheWindowNeverShrinksBelowTheScreen) {
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(display_->window(), &w, &h);
  EXPECT_EQ(w, kScreenWidth);
  EXPECT_EQ(h, kScreenHeight);
  SDL_SetWindowSize(display_->window(), 320, 200);
  SDL_GetWindowSize(display_->window(), &w, &h);
  // The request for 320 x 200 is below the minimum. A window manager may choose a larger size, so
  // only the lower bound is checked.
  EXPECT_GE(w, kScreenWidth);
  EXPECT_GE(h, kScreenHeight);
}

}  // namespace
}  // namespace vemo
