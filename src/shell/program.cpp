// A stand-in program until the real start-up exists: a framed screen with one line of
// text, ending on Esc.
#include "shell/program.h"

#include <string>

namespace vemo {

namespace {

void fillRect(Screen& s, int left, int top, int right, int bottom, uint8_t colour) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) s.pixels[y * kScreenWidth + x] = colour;
  ++s.changes;
}

void writeText(TextScreen& t, int column, int row, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) t.at(column + int(i), row) = {uint8_t(text[i]), attr};
}

}  // namespace

int runProgram(Platform& p) {
  fillRect(p.screen, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
  fillRect(p.screen, 2, 16, 358, 478, 2);
  writeText(p.text, 1, 1, "Vemo - Esc beendet", 0x70);
  while (waitKey(p) != key::Esc) {
  }
  return 0;
}

}  // namespace vemo
