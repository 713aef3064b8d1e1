// The SDL2 window: presents the screen through a streaming texture with nearest-pixel
// scaling and letterboxing, and turns SDL events into the program's input.
#include "platform/sdl_display.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/pckeys.h"

namespace vemo {

namespace {

[[noreturn]] void sdlFailed(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// SDL falls back to drivers that show nothing when no desktop answers; a window there
// would wait for input that never comes. They serve only when asked for by name.
constexpr const char* kNoDisplay =
    "no display to open the window on: Vemo needs a graphical desktop (X11 with DISPLAY "
    "set, or Wayland with WAYLAND_DISPLAY set); the script runner vemo-script needs none";

void requireVisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy" && name != "evdev") return;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && SDL_strcasecmp(asked, name.c_str()) == 0) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw std::runtime_error(kNoDisplay);
}

// The largest whole factor up to 2 at which the screen fits the desktop.
int chooseScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  int scale = 2;
  while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h))
    --scale;
  return scale;
}

// The named key an SDL key stands for; false for keys that give text or nothing.
bool pcKeyOf(SDL_Keycode sym, PcKey& k) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      k = PcKey::Enter;
      return true;
    case SDLK_ESCAPE:
      k = PcKey::Esc;
      return true;
    case SDLK_TAB:
      k = PcKey::Tab;
      return true;
    case SDLK_BACKSPACE:
      k = PcKey::Backspace;
      return true;
    case SDLK_DELETE:
      k = PcKey::Delete;
      return true;
    case SDLK_INSERT:
      k = PcKey::Insert;
      return true;
    case SDLK_UP:
      k = PcKey::Up;
      return true;
    case SDLK_DOWN:
      k = PcKey::Down;
      return true;
    case SDLK_LEFT:
      k = PcKey::Left;
      return true;
    case SDLK_RIGHT:
      k = PcKey::Right;
      return true;
    case SDLK_PAGEUP:
      k = PcKey::PgUp;
      return true;
    case SDLK_PAGEDOWN:
      k = PcKey::PgDn;
      return true;
    case SDLK_HOME:
      k = PcKey::Home;
      return true;
    case SDLK_END:
      k = PcKey::End;
      return true;
    default:
      break;
  }
  if (sym < SDLK_F1 || sym > SDLK_F10) return false;
  k = static_cast<PcKey>(static_cast<int>(PcKey::F1) + (sym - SDLK_F1));
  return true;
}

// True when the saved window's rectangle meets one of the desktop's displays, so that a
// window saved on a screen that is gone does not open out of sight.
bool onSomeDisplay(const WindowState& w) {
  const SDL_Rect window{w.x, w.y, w.width, w.height};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, meet;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &meet))
      return true;
  }
  return false;
}

// The keys the window takes for itself: F11 and Alt+Enter switch the full screen.
bool isFullScreenKey(const SDL_Keysym& keysym) {
  if (keysym.sym == SDLK_F11) return (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT)) == 0;
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT);
}

// The text SDL hands over (to be freed with SDL_free), as a string; "" for none.
std::string takeSdlText(char* text) {
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

// Ctrl wins over the left Alt key, which wins over Shift, as on a PC.
KeyModifier modifierOf(uint16_t mod) {
  if (mod & KMOD_CTRL) return KeyModifier::Ctrl;
  if (mod & KMOD_LALT) return KeyModifier::Alt;
  if (mod & KMOD_SHIFT) return KeyModifier::Shift;
  return KeyModifier::None;
}

}  // namespace

SdlDisplay::SdlDisplay(const char* title, std::string stateFile)
    : stateFile_(std::move(stateFile)) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string(kNoDisplay) + " (SDL: " + SDL_GetError() + ")");
  requireVisibleDriver();
  scale_ = chooseScale();
  WindowState saved;
  const bool known = !stateFile_.empty() && readWindowState(stateFile_, saved);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = kScreenWidth * scale_, height = kScreenHeight * scale_;
  if (known) {
    width = saved.width, height = saved.height;
    if (onSomeDisplay(saved)) x = saved.x, y = saved.y;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (known && saved.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title, x, y, width, height, flags);
  if (!window_) sdlFailed("SDL window");
  windowed_ = {x, y, width, height, false};
  if (!(flags & SDL_WINDOW_FULLSCREEN_DESKTOP)) rememberWindowedPlace();
  // Smaller, the letterboxed screen would shrink below one pixel a pixel.
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) sdlFailed("SDL renderer");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A logical size keeps the aspect (letterboxing a resized window) and converts mouse
  // positions to screen pixels; whole factors keep the pixels crisp.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) sdlFailed("SDL texture");
  for (size_t i = 0; i < 16; ++i)
    colours_[i] =
        0xFF000000u | uint32_t{kPalette[i].r} << 16 | uint32_t{kPalette[i].g} << 8 | kPalette[i].b;
  SDL_StartTextInput();
  showPointer(false);
}

SdlDisplay::~SdlDisplay() {
  if (window_ && !stateFile_.empty()) writeWindowState(stateFile_, windowState());
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::present(const Screen& screen, const TextScreen&) {
  void* data;
  int pitch;
  if (SDL_LockTexture(texture_, nullptr, &data, &pitch) == 0) {
    const uint8_t* src = screen.pixels.data();
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colours_[*src++ & 15];
    }
    SDL_UnlockTexture(texture_);
  }
  showFrame();
}

void SdlDisplay::showFrame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool SdlDisplay::fullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlDisplay::rememberWindowedPlace() {
  if (fullScreen()) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowState SdlDisplay::windowState() const {
  WindowState state = windowed_;
  state.fullScreen = fullScreen();
  return state;
}

void SdlDisplay::toggleFullScreen() {
  // The logical size keeps the picture at whole factors, centred, in either mode.
  if (fullScreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    // Not every video driver gives the window its size back by itself.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else {
    rememberWindowedPlace();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  showFrame();
}

std::string SdlDisplay::clipboardText() {
  return takeSdlText(SDL_GetClipboardText());
}

void SdlDisplay::setClipboardText(const std::string& utf8) {
  SDL_SetClipboardText(utf8.c_str());
}

std::string SdlDisplay::primarySelectionText() {
#if SDL_VERSION_ATLEAST(2, 26, 0)
  return takeSdlText(SDL_GetPrimarySelectionText());
#else
  return "";  // SDL before 2.26 knows no primary selection: the middle button pastes nothing
#endif
}

void SdlDisplay::showPointer(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlDisplay::poll(InputState& input, bool wait) {
  bool changed = false;
  SDL_Event e;
  // A button change the program has not read yet holds back later events, so that a
  // quick click during long work still shows its press before its release.
  if (input.mouseSeen) buttonUnseen_ = false;
  // Peeking after one pump takes every queued event (SDL_PollEvent would stop early at
  // the marker of an earlier pump).
  SDL_PumpEvents();
  while ((wait || !buttonUnseen_) &&
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    handle(e, input, changed);
  while (wait && !changed) {
    if (!SDL_WaitEvent(&e)) sdlFailed("SDL events");
    handle(e, input, changed);
  }
}

void SdlDisplay::handle(const SDL_Event& e, InputState& input, bool& changed) {
  switch (e.type) {
    case SDL_QUIT:
      throw CloseRequested{};
    case SDL_KEYDOWN:
      keyDown(e.key.keysym, input, changed);
      break;
    case SDL_TEXTINPUT:
      if (dropText_) {
        dropText_ = false;
        break;
      }
      for (char32_t c : decodeUtf8(e.text.text)) {
        int byte = unicodeToCp437(c);
        if (byte <= 0) continue;
        input.keys.push_back(byte);
        changed = true;
      }
      break;
    case SDL_MOUSEMOTION:
      mouseMoved(e.motion.x, e.motion.y, input.mouse.buttons, input, changed);
      break;
    case SDL_MOUSEWHEEL: {
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches == 0) break;
      input.wheel += notches;
      input.mouseSeen = false;
      changed = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_MIDDLE) {
        input.keys.push_back(key::PastePrimary);
        changed = true;
        break;
      }
      [[fallthrough]];
    case SDL_MOUSEBUTTONUP: {
      int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                      : 0;
      if (bit == 0) break;
      int buttons =
          e.type == SDL_MOUSEBUTTONDOWN ? input.mouse.buttons | bit : input.mouse.buttons & ~bit;
      mouseMoved(e.button.x, e.button.y, buttons, input, changed);
      buttonUnseen_ = true;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        showFrame();
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        rememberWindowedPlace();
      break;
    default:
      break;
  }
}

// Keys that give no text, and letters and digits with Ctrl or the left Alt key: their
// code comes from the key press; text the same press may also produce is dropped.
void SdlDisplay::keyDown(const SDL_Keysym& keysym, InputState& input, bool& changed) {
  dropText_ = false;
  if (isFullScreenKey(keysym)) {
    toggleFullScreen();
    return;
  }
  KeyModifier modifier = modifierOf(keysym.mod);
  bool alnum = (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) ||
               (keysym.sym >= SDLK_0 && keysym.sym <= SDLK_9);
  PcKey named;
  int code = -1;
  if (pcKeyOf(keysym.sym, named)) {
    code = pcKeyCode(named, modifier);
  } else if (alnum && (modifier == KeyModifier::Ctrl || modifier == KeyModifier::Alt)) {
    code = pcCharacterCode(static_cast<int>(keysym.sym), modifier);
  }
  if (code <= 0) return;
  input.keys.push_back(code);
  changed = true;
  dropText_ = alnum;
}

void SdlDisplay::mouseMoved(int x, int y, int buttons, InputState& input, bool& changed) {
  MouseState m;
  m.x = std::clamp(x, 0, kScreenWidth - 1);
  m.y = std::clamp(y, 0, kScreenHeight - 1);
  m.buttons = buttons;
  if (m.x == input.mouse.x && m.y == input.mouse.y && m.buttons == input.mouse.buttons) return;
  input.mouse = m;
  input.mouseSeen = false;
  changed = true;
}

}  // namespace vemo
