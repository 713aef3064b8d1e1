// "ASCII-Datei anzeigen": the places whose postal codes stand in a text file, marked on
// the map. The file is cut into fields at the delimiter characters of the settings;
// every field is looked up as a postal code.
#pragma once

#include <cstddef>
#include <string_view>

#include "lists/plzmatch.h"
#include "state/state.h"

namespace vemo {

void importAsciiList(ProgramState& st);

// Cuts a text into fields, piece by piece as it is read: a byte of the delimiter set, a
// CR or an LF ends a field. Only fields whose text without blanks at both ends has at
// most six characters are handed on (longer ones are never a postal code), so a line of
// any length needs no memory. A UTF-8 byte order mark at the very start is skipped.
class FieldCutter {
 public:
  explicit FieldCutter(std::string_view delimiterSet);
  // Feeds the next bytes; `onField(text)` gets each complete short field.
  template <typename F>
  void feed(const char* data, size_t size, F&& onField);
  // The last field of a text that does not end in a line end.
  template <typename F>
  void finish(F&& onField);

 private:
  void reset() { length_ = blanks_ = 0, tooLong_ = false; }
  bool ends_[256] = {};
  char text_[8] = {};
  size_t length_ = 0, blanks_ = 0;  // text so far; blanks after it not yet known inner
  bool tooLong_ = false;
  int bomSeen_ = 0;  // bytes of a byte order mark matched at the start; -1 past it
};

// Every field of `text` as cut above, for tests and the fuzz harness.
template <typename F>
void cutFields(std::string_view text, std::string_view delimiterSet, F&& onField) {
  FieldCutter cutter(delimiterSet);
  cutter.feed(text.data(), text.size(), onField);
  cutter.finish(onField);
}

template <typename F>
void FieldCutter::feed(const char* data, size_t size, F&& onField) {
  size_t i = 0;
  static constexpr unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};
  while (bomSeen_ >= 0 && i < size) {
    if (static_cast<unsigned char>(data[i]) != kBom[bomSeen_]) {
      // Not a mark after all: the bytes matched so far are text.
      const int matched = bomSeen_;
      bomSeen_ = -1;
      for (int k = 0; k < matched; ++k) {
        const char c = static_cast<char>(kBom[k]);
        feed(&c, 1, onField);
      }
      break;
    }
    ++i;
    if (++bomSeen_ == 3) bomSeen_ = -1;
  }
  while (i < size) {
    if (tooLong_) {  // the rest of a long field: straight on to its end
      while (i < size && !ends_[static_cast<unsigned char>(data[i])]) ++i;
      if (i == size) break;
    }
    const char c = data[i++];
    if (ends_[static_cast<unsigned char>(c)]) {
      if (!tooLong_ && length_ > 0) onField(std::string_view(text_, length_));
      reset();
    } else if (c == ' ') {
      if (length_ > 0) ++blanks_;  // blanks before the text are trimmed
    } else if (length_ + blanks_ >= 6) {
      tooLong_ = true;
    } else {
      for (; blanks_ > 0; --blanks_) text_[length_++] = ' ';
      text_[length_++] = c;
    }
  }
}

template <typename F>
void FieldCutter::finish(F&& onField) {
  if (!tooLong_ && length_ > 0) onField(std::string_view(text_, length_));
  reset();
  bomSeen_ = -1;
}

}  // namespace vemo
