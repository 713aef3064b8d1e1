// For the tests of the place commands: a map rig whose display keeps a picture of the
// screen (pixels and text cells) each time the program polls for input with a changed
// screen, so that what a command showed while it waited can be checked after it ended.
#pragma once

#include <string>
#include <vector>

#include "map_rig.h"
#include "platform/display.h"

namespace vemo::testing {

struct ScreenShot {
  std::vector<uint8_t> pixels;
  TextScreen text;
  // `length` characters from a window's interior cell; (left, top) is its frame cell.
  std::string at(int left, int top, int column, int row, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i)
      s += static_cast<char>(text.at(left + 1 + column + i, top + 1 + row).ch);
    return s;
  }
  // One whole text row (1-34) of the screen.
  std::string row(int r) const {
    std::string s;
    for (int c = 1; c <= kTextColumns; ++c) s += static_cast<char>(text.at(c, r).ch);
    return s;
  }
  uint8_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y * kScreenWidth + x)]; }
};

class RecordingDisplay : public Display {
 public:
  RecordingDisplay(Platform& p, Display& inner) : platform_(p), inner_(inner) {}
  void present(const Screen& screen, const TextScreen& text) override {
    inner_.present(screen, text);
  }
  void poll(InputState& input, bool wait) override {
    if (platform_.screen.changes != lastChanges_) {
      lastChanges_ = platform_.screen.changes;
      shots.push_back({platform_.screen.pixels, platform_.text});
    }
    inner_.poll(input, wait);
  }
  bool mouseDriverPresent() const override { return inner_.mouseDriverPresent(); }
  void showPointer(bool shown) override { inner_.showPointer(shown); }
  VideoAdapter videoAdapter() const override { return inner_.videoAdapter(); }

  // The first picture with `text` anywhere on the text screen; null when none.
  const ScreenShot* firstShowing(const std::string& text) const {
    for (const ScreenShot& s : shots)
      for (int r = 1; r <= kTextRows; ++r)
        if (s.row(r).find(text) != std::string::npos) return &s;
    return nullptr;
  }

  std::vector<ScreenShot> shots;

 private:
  Platform& platform_;
  Display& inner_;
  uint64_t lastChanges_ = ~uint64_t{0};
};

// A map rig with a recording display.
struct PlacesRig : MapRig {
  explicit PlacesRig(std::string_view script = "", bool mouse = true)
      : MapRig(script, mouse), recorder(platform, display) {
    platform.display = &recorder;
  }
  // Creates "VEMO3HLP.MDB" with one line for each topic named and opens it on handle 3.
  void openHelp(std::initializer_list<std::string_view> topics = {}) {
    createDatabase("VEMO3HLP.MDB", {"HelpText"});
    open(st->tables, "VEMO3HLP.MDB", "HelpText", Layout::HelpLine, kHelpTable);
    for (std::string_view topic : topics) {
      HelpLine line;
      setText(line.THEMA, topic);
      line.ZEILE = 1;
      setText(line.HELPMSG, "Hilfe zum Thema");
      insert(st->tables, kHelpTable, line);
    }
  }
  RecordingDisplay recorder;
};

}  // namespace vemo::testing
