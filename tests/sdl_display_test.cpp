// The SDL window's input mapping, fed with synthetic events on SDL's dummy driver.
#include "platform/sdl_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vemo {
namespace {

// Feeds synthetic SDL events to an SdlDisplay and checks what its poll makes of them in an
// InputState. The fixture opens a new window for each test; key() and button() put events on SDL's
// own queue, and a later poll turns them into key codes, mouse state and wheel steps. The input
// stays the same through a test, so a second poll builds on what the first one left. The window
// state test stands apart: it builds its own displays around a state file and reads that file
// after each one is destroyed.
class SdlInputTest : public ::testing::Test {
 protected:
  // The driver variable must be set before the display is built, because SDL reads it when its
  // video part starts.
  void SetUp() override {
    // The dummy driver opens the window without loading any GL library (whose leaks at
    // unloading would end the sanitizer pass); the input mapping needs no picture.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A failure in SetUp makes GoogleTest skip the test body, so no test reaches a null display_.
    try {
      display_ = std::make_unique<SdlDisplay>();
    } catch (const std::exception& e) {
      FAIL() << "SDL's off-screen driver: " << e.what();
    }
    // Opening a window can queue events of its own; dropping them leaves each test with just what
    // it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // With text, a text event follows the key press as it does for real typing, so a test can show
  // that the pair counts as one key.
  void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, const char* text = nullptr) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    if (text) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      // The event is zeroed and the last byte is left alone, so the text stays terminated.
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
  // Comparing the whole deque checks order and count. Keys without a character carry the scan code
  // in the high byte: Alt+N is 0x31 << 8 = 0x3100, while Ctrl+C is 3.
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
  // The reader of the input sets this flag; until then poll leaves the release waiting.
  input.mouseSeen = true;
  display_->poll(input, false);
  EXPECT_EQ(input.mouse.buttons, 0);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 9999, -5);
  input.mouseSeen = true;
  display_->poll(input, false);
  EXPECT_EQ(input.mouse.buttons, 2);
  // The position 9999, -5 lies outside the picture, so both coordinates must be brought back into
  // it.
  EXPECT_LE(input.mouse.x, kScreenWidth - 1);
  EXPECT_GE(input.mouse.y, 0);
}

TEST_F(SdlInputTest, WheelMiddleButtonAndClipboard) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so the same variable can serve again.
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the other way
  SDL_PushEvent(&e);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 20);
  key(SDLK_INSERT, KMOD_LSHIFT);
  display_->poll(input, false);
  // The steps add up, with the flipped one negated: -2 + -1 = -3.
  EXPECT_EQ(input.wheel, -3);
  EXPECT_EQ(input.mouse.buttons, 0) << "the middle button is no button of the program";
  EXPECT_EQ(input.keys, (std::deque<int>{key::PastePrimary, key::ShiftInsert}));
  display_->setClipboardText("01067 Dresden");
  EXPECT_EQ(display_->clipboardText(), "01067 Dresden");
}

TEST_F(SdlInputTest, F11AndAltEnterSwitchTheFullScreenAndGiveNoKey) {
  ASSERT_FALSE(display_->fullScreen());
  key(SDLK_F11);
  display_->poll(input, false);
  EXPECT_TRUE(display_->fullScreen());
  key(SDLK_RETURN, KMOD_RALT);
  display_->poll(input, false);
  EXPECT_FALSE(display_->fullScreen());
  // Nothing empties the keys between the polls, so this covers both switches.
  EXPECT_TRUE(input.keys.empty());
}

TEST(SdlWindowState, TheWindowOpensAsTheStateFileSaysAndWritesItWhenItCloses) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The process id keeps test runs at the same time off each other's file.
  const std::string path = testing::TempDir() + "vemo-window-" + std::to_string(getpid());
  std::remove(path.c_str());
  {
    SdlDisplay display("Vemo", path);  // no file: the default window
    SDL_SetWindowSize(display.window(), 1000, 800);
    display.toggleFullScreen();
  }
  // The inner block has ended, so the display is destroyed and its file written before this reads
  // it.
  WindowState saved;
  ASSERT_TRUE(readWindowState(path, saved));
  EXPECT_TRUE(saved.fullScreen);
  EXPECT_EQ(saved.width, 1000) << "the window mode's size, not the full screen's";
  EXPECT_EQ(saved.height, 800);
  {
    SdlDisplay display("Vemo", path);
    EXPECT_TRUE(display.fullScreen());
    // Leaving the full screen must bring back the size from the file, which this display was never
    // given otherwise.
    display.toggleFullScreen();
    int w = 0, h = 0;
    SDL_GetWindowSize(display.window(), &w, &h);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 800);
  }
  ASSERT_TRUE(readWindowState(path, saved));
  EXPECT_FALSE(saved.fullScreen);
  std::remove(path.c_str());
}

TEST_F(SdlInputTest, ClosingTheWindowEndsThePoll) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_THROW(display_->poll(input, true), CloseRequested);
}

TEST_F(SdlInputTest, TheWindowNeverShrinksBelowTheScreen) {
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(display_->window(), &w, &h);
  EXPECT_EQ(w, kScreenWidth);
  EXPECT_EQ(h, kScreenHeight);
  SDL_SetWindowSize(display_->window(), 320, 200);
  SDL_GetWindowSize(display_->window(), &w, &h);
  EXPECT_GE(w, kScreenWidth);
  EXPECT_GE(h, kScreenHeight);
}

}  // namespace
}  // namespace vemo
