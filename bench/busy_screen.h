// A busy screen for the benchmarks that encode or print whole screens: many short lines
// of all colours over a few filled areas, so that encoders meet both runs and single
// bytes. The seed picks one of many such screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/draw.h"

namespace vemo::bench {

inline Screen busyScreen(unsigned seed) {
  Screen s;
  std::mt19937 rng(seed);
  for (int i = 0; i < 40; ++i)
    fillBox(s, {int(rng() % 640), int(rng() % 480), int(rng() % 640), int(rng() % 480)},
            uint8_t(rng() % 16));
  for (int i = 0; i < 20000; ++i) {
    int x = int(rng() % 640), y = int(rng() % 480);
    drawLine(s, x, y, std::min(639, x + int(rng() % 30)), std::min(479, y + int(rng() % 30)),
             uint8_t(rng() % 16));
  }
  return s;
}

}  // namespace vemo::bench
