// Display adapter detection: the probing order of the video BIOS calls and ports, the
// mapping of the result to a display class, and the graphics mode each class gets.
#include "state/display_detect.h"

namespace vemo {

// Turns an adapter into a display class and a graphics mode in steps. videoAnswers supplies the
// hardware's answers, probe (run once through detectDisplay) condenses them into flag bits,
// displayClassOf picks one class from the bits, and graphicsModeFor gives that class its mode.
// Answers not set for an adapter keep the defaults of VideoAnswers, which is how plain CGA is
// recognised: nothing responds and the CRT base is not mono.
VideoAnswers videoAnswers(VideoAdapter adapter) {
  VideoAnswers a;
  switch (adapter) {
    case VideoAdapter::VgaColour:
      a.combinationSupported = true;
      a.displayCode = 8;
      break;
    case VideoAdapter::VgaMono:
      a.combinationSupported = true;
      a.displayCode = 7;
      a.crtBase = 0xB4;
      break;
    case VideoAdapter::EgaColour:
      a.egaAnswers = true;
      a.egaSwitches = 0x09;
      a.egaColourMode = true;
      break;
    case VideoAdapter::EgaMono:
      a.egaAnswers = true;
      a.egaSwitches = 0x0B;
      a.crtBase = 0xB4;
      break;
    case VideoAdapter::Mcga:
      a.combinationSupported = true;
      a.displayCode = 0x0C;
      break;
    case VideoAdapter::Cga:
      break;
    case VideoAdapter::Hercules:
      a.monoStatusToggles = true;
      a.crtBase = 0xB4;
      break;
    case VideoAdapter::HerculesVga:
      a.monoStatusToggles = true;
      a.combinationSupported = true;
      a.displayCode = 8;
      break;
  }
  return a;
}

namespace {

uint16_t probe(const VideoAnswers& hw) {
  using namespace displayflag;
  uint16_t flags = 0;
  // The Hercules bit is only added to what follows, since a second adapter may be present:
  // HerculesVga yields 0x001 | 0x020 = 0x021.
  if (hw.monoStatusToggles) flags |= Hercules;
  if (hw.combinationSupported) {
    if (hw.displayCode == 7) return flags | (hw.crtBase == 0xB4 ? VgaMono : VgaMonoAtColour);
    if (hw.displayCode == 8) return flags | (hw.crtBase != 0xB4 ? VgaColour : VgaMono);
  }
  if (hw.egaAnswers) {
    // Only switch settings with both bits 1 and 2 set leave the plain EGA results: 0x09 & 6 is 0
    // and 0x0B & 6 is 2, so both stay EGA.
    if ((hw.egaSwitches & 6) == 6) {
      if (hw.egaColourMode) return flags | EgaSwitched;
    } else {
      return flags | (hw.egaColourMode ? EgaColour : EgaMono);
    }
  }
  // A mono CRT base rules out CGA and MCGA, so a lone Hercules card ends here with just its own
  // bit.
  if (hw.crtBase == 0xB4) return flags;
  if (!hw.combinationSupported) return flags | Cga;
  return flags | (hw.displayCode == 0x0B ? McgaMono : McgaColour);
}

}  // namespace

uint16_t detectDisplay(DisplayDetection& cache, const VideoAnswers& hardware) {
  if (!cache.done) {
    cache.flags = probe(hardware);
    cache.done = true;
  }
  return cache.flags;
}

int displayClassOf(uint16_t flags) {
  using namespace displayflag;
  // The order decides when several bits are set: 0x021 becomes VGA colour, and Hercules counts
  // only when no bit tested before it is set. MCGA and EgaSwitched bits alone give kClassNone.
  if (flags & (VgaMonoAtColour | VgaColour)) return kClassVgaColour;
  if (flags & VgaMono) return kClassVgaMono;
  if (flags & EgaColour) return kClassEgaColour;
  if (flags & EgaMono) return kClassEgaMono;
  if (flags & Cga) return kClassCga;
  if (flags & Hercules) return kClassHercules;
  return kClassNone;
}

GraphicsMode graphicsModeFor(int displayClass) {
  switch (displayClass) {
    case kClassEgaMono:
    case kClassEgaColour:
      // Mono and colour share one mode, and the class becomes the colour one, so later code sees
      // no mono class.
      return {true, 350, kClassEgaColour, false};
    case kClassVgaMono:
    case kClassVgaColour:
      return {true, 480, kClassVgaColour, false};
    case kClassAdapterRequired:
      return {false, 0, kClassAdapterRequired, true};
    default:
      return {false, 0, displayClass, false};
  }
}

}  // namespace vemo
