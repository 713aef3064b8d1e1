// Input and presentation on top of a backend: throttled refresh during long work, a
// present before every wait, key polling and waiting, and the mouse with its limits.
#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/platform.h"

namespace vemo {

namespace {

constexpr uint64_t kFrameMs = 16;  // about 60 frames a second

uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void presentFrame(Platform& p) {
  p.display->present(p.screen, p.text);
  p.presentedChanges = p.screen.changes;
  p.lastPresentMs = nowMs();
}

int popKey(Platform& p) {
  int code = p.input.keys.front();
  p.input.keys.pop_front();
  return code;
}

}  // namespace

void refreshDisplay(Platform& p) {
  if (p.screen.changes == p.presentedChanges) return;
  if (nowMs() - p.lastPresentMs < kFrameMs) return;
  presentFrame(p);
}

bool frameDue(const Platform& p) {
  return nowMs() - p.lastPresentMs >= kFrameMs;
}

void presentNow(Platform& p) {
  if (p.screen.changes != p.presentedChanges) presentFrame(p);
}

int pollKey(Platform& p) {
  p.display->poll(p.input, false);
  return p.input.keys.empty() ? 0 : popKey(p);
}

namespace {

// Before a wait: the screen shown, and nothing held that others need meanwhile.
void prepareToWait(Platform& p) {
  presentNow(p);
  if (p.beforeWait) p.beforeWait();
}

}  // namespace

int waitKey(Platform& p) {
  if (p.input.keys.empty())
    prepareToWait(p);
  else
    presentNow(p);
  while (p.input.keys.empty()) p.display->poll(p.input, true);
  return popKey(p);
}

bool takeQueuedKey(Platform& p, int code) {
  p.display->poll(p.input, false);
  auto& keys = p.input.keys;
  const auto found = std::find(keys.begin(), keys.end(), code);
  if (found == keys.end()) return false;
  keys.erase(found);
  return true;
}

MouseState readMouse(Platform& p) {
  p.display->poll(p.input, false);
  p.input.mouseSeen = true;
  MouseState m = p.input.mouse;
  int left = std::min(p.mouseLimitLeft, p.mouseLimitRight);
  int right = std::max(p.mouseLimitLeft, p.mouseLimitRight);
  m.x = std::clamp(m.x, left, right);
  return m;
}

int takeWheel(Platform& p) {
  return std::exchange(p.input.wheel, 0);
}

void waitInput(Platform& p) {
  prepareToWait(p);
  // Keys already queued do not end the wait: a loop that reads only the mouse waits for
  // something new, and the keys stay queued for whoever reads keys next.
  size_t queued = p.input.keys.size();
  while (p.input.keys.size() <= queued && p.input.mouseSeen) p.display->poll(p.input, true);
}

}  // namespace vemo
