// Display adapter detection and the choice of graphics mode at start-up. The video
// hardware is asked the same questions a PC's video BIOS and ports answer; each backend
// names the adapter it stands for and `videoAnswers` gives that adapter's answers.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace vemo {

// What the detection reads from the video hardware.
struct VideoAnswers {
  bool monoStatusToggles = false;     // bit 7 of port 0x3BA changes (Hercules)
  bool combinationSupported = false;  // video BIOS display-combination call
  int displayCode = 0;                // its active display code
  bool egaAnswers = false;            // EGA information call answered
  int egaSwitches = 0;                // EGA switch setting
  bool egaColourMode = false;         // EGA reports colour mode
  uint8_t crtBase = 0xD4;             // low byte of the CRT controller base (0xB4 = mono)
};

VideoAnswers videoAnswers(VideoAdapter adapter);

// Display classes: what the detection found, and after the mode choice what the screen is.
inline constexpr int kClassNone = 0;
inline constexpr int kClassEgaMono = 1;
inline constexpr int kClassHercules = 2;  // needs its own driver first: the program ends
inline constexpr int kClassAdapterRequired = 3;
inline constexpr int kClassEgaColour = 5;  // also EGA monochrome after its mode is set
inline constexpr int kClassCga = 6;
inline constexpr int kClassVgaMono = 7;
inline constexpr int kClassVgaColour = 8;  // also VGA monochrome after its mode is set

// Bits of the detection result.
namespace displayflag {
inline constexpr uint16_t Hercules = 0x001, Cga = 0x002, EgaMono = 0x004, EgaColour = 0x008;
inline constexpr uint16_t VgaMono = 0x010, VgaColour = 0x020, McgaMono = 0x040, McgaColour = 0x080;
inline constexpr uint16_t EgaSwitched = 0x100, VgaMonoAtColour = 0x200;
}  // namespace displayflag

struct DisplayDetection {
  bool done = false;
  uint16_t flags = 0;
};

// Runs the detection once; later calls return the cached word.
uint16_t detectDisplay(DisplayDetection& cache, const VideoAnswers& hardware);
int displayClassOf(uint16_t flags);

struct GraphicsMode {
  bool set = false;  // a graphics mode was chosen
  int rows = 0;      // pixel rows of the chosen mode (480 or 350)
  int classAfter = 0;
  bool adapterRequired = false;  // class 3: "Graphics adapter required."
};
GraphicsMode graphicsModeFor(int displayClass);

}  // namespace vemo
