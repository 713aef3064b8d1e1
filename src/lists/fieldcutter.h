// The cutting of a text list into lines and fields, piece by piece as it is read, for
// "ASCII-Datei anzeigen" and vemo-plz alike.
//
// A byte of the delimiter set ends a field; CR, LF and CR LF end a line (and its last
// field). Fields are numbered from 1 in their line (two adjacent delimiters give an empty
// field, which has its number too), lines from 1 in the text. Only fields whose text
// without blanks at both ends has at most six characters are handed on (longer ones are
// never a postal code), or at most eight when it begins with "D" (a code with the
// country's prefix, "DE-80331"), so a line of any length needs no memory. A UTF-8 byte order mark
// at the very start is skipped.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vemo {

// For a reader that does not care where lines end.
struct NoLineEnd {
  void operator()() const {}
};

class FieldCutter {
 public:
  explicit FieldCutter(std::string_view delimiterSet);

  // Feeds the next bytes: `onField(text)` gets each complete short field, `onLineEnd()`
  // is called at each line end; in both, line() and field() tell where it stands.
  template <typename F, typename L = NoLineEnd>
  void feed(const char* data, size_t size, F&& onField, L&& onLineEnd = {});
  // The end of the text: its last field and the end of its last line, when the text
  // does not end in a line end.
  template <typename F, typename L = NoLineEnd>
  void finish(F&& onField, L&& onLineEnd = {});

  uint64_t line() const { return line_; }
  uint64_t field() const { return field_; }

 private:
  static constexpr size_t kLongest = 6;          // the longest field handed on
  static constexpr size_t kLongestPrefixed = 8;  // the same with the country's prefix
  static size_t longestFrom(char first) { return first == 'D' ? kLongestPrefixed : kLongest; }
  void reset() { length_ = blanks_ = 0, tooLong_ = false; }
  static constexpr unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};
  template <typename F, typename L>
  void endField(char c, F& onField, L& onLineEnd);
  template <typename F, typename L>
  void notAMark(F& onField, L& onLineEnd);
  // One byte of a field that began in earlier bytes, or goes on in later ones.
  void take(char c) {
    lineOpen_ = true;
    afterCr_ = false;
    if (c == ' ') {
      if (length_ > 0) ++blanks_;  // blanks before the text are trimmed
    } else if (length_ + blanks_ >= longestFrom(text_[0])) {
      tooLong_ = true;
    } else {
      for (; blanks_ > 0; --blanks_) text_[length_++] = ' ';
      text_[length_++] = c;
    }
  }

  // The first byte at or after `from` that ends a field, or `size`. When at most
  // kWordEnds bytes end a field (the settings' sets mostly hold ";" and the blank, with CR
  // and LF) eight bytes are tested at a time: with each such byte in all eight lanes of a
  // word, a byte of the text equal to it is a lane that XOR makes 0, and the lowest lane
  // found 0 is exactly the first such byte. The last bytes are tested one by one.
  size_t fieldEnd(const char* data, size_t from, size_t size) const {
    constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    for (; wordEnds_ > 0 && size - from >= 8; from += 8) {
      uint64_t word = 0;
      std::memcpy(&word, data + from, 8);
      uint64_t zeroLanes = 0;  // the top bit of each lane found 0
      for (size_t k = 0; k < kWordEnds; ++k) {
        const uint64_t x = word ^ endWords_[k];
        zeroLanes |= (x - kLow) & ~x & kHigh;
      }
      if (zeroLanes != 0) return from + static_cast<size_t>(std::countr_zero(zeroLanes)) / 8;
    }
    while (from < size && !ends_[static_cast<unsigned char>(data[from])]) ++from;
    return from;
  }
  static constexpr size_t kWordEnds = 4;

  bool ends_[256] = {};
  // The bytes that end a field, each in every lane of a word (the last one repeated to
  // fill the four), for fieldEnd; wordEnds_ is 0 when more than four bytes end a
  // field or the machine stores words with their highest byte first.
  uint64_t endWords_[kWordEnds] = {};
  size_t wordEnds_ = 0;
  char text_[8] = {};
  size_t length_ = 0, blanks_ = 0;  // text so far; blanks after it not yet known inner
  bool tooLong_ = false;
  int bomSeen_ = 0;  // bytes of a byte order mark matched at the start; -1 past it
  uint64_t line_ = 1, field_ = 1;
  bool lineOpen_ = false;  // bytes of the current line have been read
  bool afterCr_ = false;   // the last byte was a CR: an LF now ends no second line
};

// Every field of `text` as cut above, for tests and the fuzz harnesses.
template <typename F, typename L = NoLineEnd>
void cutFields(std::string_view text, std::string_view delimiterSet, F&& onField,
               L&& onLineEnd = {}) {
  FieldCutter cutter(delimiterSet);
  cutter.feed(text.data(), text.size(), onField, onLineEnd);
  cutter.finish(onField, onLineEnd);
}

template <typename F, typename L>
void FieldCutter::endField(char c, F& onField, L& onLineEnd) {
  if (!tooLong_ && length_ > 0) onField(std::string_view(text_, length_));
  reset();
  if (c != '\r' && c != '\n') {
    ++field_;
    lineOpen_ = true;
    afterCr_ = false;
    return;
  }
  if (c == '\r' || !afterCr_) {
    onLineEnd();
    ++line_;
  }
  field_ = 1;
  lineOpen_ = false;
  afterCr_ = c == '\r';
}

template <typename F, typename L>
void FieldCutter::notAMark(F& onField, L& onLineEnd) {
  // The bytes matched so far are text.
  const int matched = bomSeen_;
  bomSeen_ = -1;
  for (int k = 0; k < matched; ++k) {
    const char c = static_cast<char>(kBom[k]);
    feed(&c, 1, onField, onLineEnd);
  }
}

template <typename F, typename L>
void FieldCutter::feed(const char* data, size_t size, F&& onField, L&& onLineEnd) {
  size_t i = 0;
  while (bomSeen_ >= 0 && i < size) {
    if (static_cast<unsigned char>(data[i]) != kBom[bomSeen_]) {
      notAMark(onField, onLineEnd);
      break;
    }
    ++i;
    if (++bomSeen_ == 3) bomSeen_ = -1;
  }
  while (i < size) {
    if (length_ == 0 && !tooLong_) {
      // A field that starts here: when it also ends in these bytes it is taken where it
      // stands, trimmed at both ends, without a copy byte by byte.
      const size_t end = fieldEnd(data, i, size);
      if (end == size) {  // it goes on in the next bytes
        for (; i < size; ++i) take(data[i]);
        break;
      }
      if (end > i) {
        lineOpen_ = true;
        afterCr_ = false;
        size_t from = i, to = end;
        while (from < to && data[from] == ' ') ++from;
        while (to > from && data[to - 1] == ' ') --to;
        if (to > from && to - from <= longestFrom(data[from]))
          onField(std::string_view(data + from, to - from));
      }
      const char c = data[end];
      i = end + 1;
      if (c != '\r' && c != '\n') {  // a delimiter: the next field of the line
        ++field_;
        lineOpen_ = true;
        afterCr_ = false;
        continue;
      }
      endField(c, onField, onLineEnd);
      continue;
    }
    if (tooLong_) {  // the rest of a long field: straight on to its end
      i = fieldEnd(data, i, size);
      if (i == size) break;
    }
    const char c = data[i++];
    if (ends_[static_cast<unsigned char>(c)])
      endField(c, onField, onLineEnd);
    else
      take(c);
  }
}

template <typename F, typename L>
void FieldCutter::finish(F&& onField, L&& onLineEnd) {
  if (bomSeen_ > 0) notAMark(onField, onLineEnd);  // a text that is the start of a mark
  if (!tooLong_ && length_ > 0) onField(std::string_view(text_, length_));
  reset();
  if (lineOpen_) {
    onLineEnd();
    ++line_;
  }
  field_ = 1;
  lineOpen_ = afterCr_ = false;
  bomSeen_ = -1;
}

}  // namespace vemo
