// The printer stream reader: one pass collects the graphics lines or raster rows as
// pieces of the input, a second paints them into the picture once its size is known.
#include "print/prnstream.h"

#include <algorithm>
#include <cstdio>

namespace vemo {

namespace {

constexpr uint8_t kEsc = 0x1B;

// One ESC K / ESC L line (ESC/P) or one raster row (PCL, x and y unused).
struct Piece {
  long long y = 0;            // pin row of the line's top pin
  long long x = 0;            // first column
  // Only the position is kept, not the bytes, so painting reads the input a second time.
  size_t at = 0, length = 0;  // its bytes in the input
};

std::string hex(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", b);
  return text;
}

// Holds the whole state of one decode and is meant for a single run(), since nothing resets the
// position, print head or pieces.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, PrintPreview& preview, std::string& error)
      : in_(bytes), out_(preview), error_(error) {}

  // Each command() call takes at least one byte or fails, so the loop ends; a command leaves pos_
  // just past its own data, at the next command.
  bool run() {
    while (pos_ < in_.size()) {
      if (!command()) return false;
    }
    if (raster_) return fail(in_.size(), "the stream ends inside raster graphics (no ESC *rB)");
    if (pieces_.empty()) return fail(in_.size(), "no graphics in the stream");
    return paint();
  }

 private:
  // Returns false so that a caller can return the call itself. The offset is usually the start of
  // the refused command, not the byte that gave it away.
  bool fail(size_t at, const std::string& what) {
    error_ = "offset " + std::to_string(at) + ": " + what;
    return false;
  }
  // Must come before reading bytes the caller has not yet checked for. pos_ stays at or below
  // in_.size(), so the subtraction cannot wrap; start serves only the message.
  bool need(size_t start, size_t count, const char* what) {
    if (in_.size() - pos_ >= count) return true;
    return fail(start, std::string("the stream ends inside ") + what);
  }
  // The first command that belongs to a language fixes it for the whole stream. CR and LF count as
  // ESC/P, so even a line break next to PCL commands is refused.
  bool language(PrintPreview::Language l, size_t at) {
    if (out_.language == PrintPreview::Language::None) out_.language = l;
    if (out_.language == l) return true;
    return fail(at, "the stream mixes ESC/P and PCL commands");
  }

  bool command() {
    const size_t start = pos_;
    const uint8_t b = in_[pos_++];
    if (b == 0x0D || b == 0x0A) {
      if (!language(PrintPreview::Language::EscP, start)) return false;
      if (b == 0x0D)
        x_ = 0;
      else
        y_ += spacing_;
      // A line feed keeps the column and a carriage return keeps the line; it takes both to begin
      // a new line at the left edge.
      return true;
    }
    if (b != kEsc) return fail(start, "byte " + hex(b) + " is not a command of the raster output");
    if (!need(start, 1, "an escape sequence")) return false;
    const uint8_t c = in_[pos_++];
    switch (c) {
      case '3':
        return lineSpacing(start);
      case 'K':
      case 'L':
        return bitImage(start, c);
      case '*':
        return pcl(start);
      default:
        return fail(start, "ESC " + hex(c) + " is not a command of the raster output");
    }
  }

  bool lineSpacing(size_t start) {
    if (!language(PrintPreview::Language::EscP, start) || !need(start, 1, "ESC 3")) return false;
    const uint8_t n = in_[pos_++];
    // A pin row is 3/216 inch, so n = 24 moves the head 8 rows, exactly the height of one line of
    // pins, while n = 25 would fall between rows.
    if (n % 3 != 0)
      return fail(start, "line spacing " + std::to_string(n) +
                             "/216 inch is not a whole number of pin rows");
    spacing_ = n / 3;
    return true;
  }

  bool bitImage(size_t start, uint8_t c) {
    if (!language(PrintPreview::Language::EscP, start) || !need(start, 2, "a bit-image header"))
      return false;
    // Low byte first: D0h 02h is 208 + 256 * 2 = 720 columns.
    const size_t n = in_[pos_] + 256u * in_[pos_ + 1];
    pos_ += 2;
    if (density_ == 0) density_ = c;
    if (density_ != c)
      return fail(start, "the stream mixes ESC K (60 dpi) and ESC L (120 dpi) graphics");
    if (!need(start, n, "bit-image data")) return false;
    // x_ counts all graphics since the last carriage return, so the limit holds for several bit
    // images side by side, not just for this one.
    if (x_ + static_cast<long long>(n) > kMaxPreviewDots)
      return fail(start, "a line wider than " + std::to_string(kMaxPreviewDots) + " dots");
    pieces_.push_back({y_, x_, pos_, n});
    x_ += static_cast<long long>(n);
    pos_ += n;
    return true;
  }

  // ESC * followed by a group character, then value and parameter pairs; a lower-case
  // parameter character continues the sequence, an upper-case one ends it.
  bool pcl(size_t start) {
    if (!language(PrintPreview::Language::Pcl, start) || !need(start, 1, "a PCL command"))
      return false;
    const uint8_t group = in_[pos_++];
    if (group < 0x60 || group > 0x7E)
      return fail(start, "ESC * followed by byte " + hex(group) + " is not a PCL command");
    for (;;) {
      while (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
      const size_t digitsAt = pos_;
      long long value = 0;
      while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
        // The cap keeps a long run of digits from overflowing; a capped row length is still far
        // above the widest row accepted below.
        value = std::min<long long>(value * 10 + (in_[pos_] - '0'), 1'000'000);
        ++pos_;
      }
      const bool hasValue = pos_ > digitsAt;
      if (!need(start, 1, "a PCL command")) return false;
      const uint8_t parameter = in_[pos_++];
      // 40h-5Eh ends the sequence and 60h-7Eh continues it; both forms are then handled as upper
      // case, for example 'w' (77h) as 'W' (57h).
      const bool last = parameter >= 0x40 && parameter <= 0x5E;
      if (!last && (parameter < 0x60 || parameter > 0x7E))
        return fail(start, "byte " + hex(parameter) + " inside a PCL command");
      const uint8_t upper = last ? parameter : static_cast<uint8_t>(parameter - 0x20);
      if (!pclParameter(start, group, upper, hasValue, value)) return false;
      if (last) return true;
    }
  }

  // Carries out one value and parameter pair. For a raster row it also moves pos_ past the data
  // bytes, so that pcl() goes on after them.
  bool pclParameter(size_t start, uint8_t group, uint8_t parameter, bool hasValue,
                    long long value) {
    if (group == 't' && parameter == 'R' && hasValue) {
      out_.resolution = static_cast<int>(value);
      return true;
    }
    if (group == 'r' && parameter == 'A' && (!hasValue || value <= 1)) {
      raster_ = true;
      return true;
    }
    // The rows collected so far stay, so a later raster section adds its rows below them in the
    // same picture.
    if (group == 'r' && parameter == 'B' && !hasValue) {
      raster_ = false;
      return true;
    }
    if (group == 'b' && parameter == 'W' && hasValue) {
      if (!raster_) return fail(start, "a raster row outside raster graphics (no ESC *r1A)");
      const size_t n = static_cast<size_t>(value);
      if (!need(start, n, "raster data")) return false;
      // At most 512 bytes, which make 4096 dots.
      if (n * 8 > kMaxPreviewDots)
        return fail(start, "a raster row wider than " + std::to_string(kMaxPreviewDots) + " dots");
      if (pieces_.size() >= kMaxPreviewDots)
        return fail(start, "more than " + std::to_string(kMaxPreviewDots) + " raster rows");
      // The index in pieces_ is the row number, so a row of 0 bytes is kept too and becomes a
      // blank row.
      pieces_.push_back({0, 0, pos_, n});
      pos_ += n;
      return true;
    }
    std::string text = "ESC *";
    text += static_cast<char>(group);
    if (hasValue) text += std::to_string(value);
    text += static_cast<char>(parameter);
    return fail(start, "the PCL command " + text + " is not one the raster output writes");
  }

  bool paint() {
    // Pieces without bytes would give a picture of width 0; past this check at least one piece has
    // a column to paint.
    bool empty =
        std::all_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.length == 0; });
    if (empty) return fail(in_.size(), "no graphics in the stream");
    if (out_.language == PrintPreview::Language::Pcl) return paintRows();
    return paintLines();
  }

  bool paintRows() {
    size_t widest = 0;
    for (const Piece& p : pieces_) widest = std::max(widest, p.length);
    out_.width = static_cast<int>(widest * 8);
    out_.height = static_cast<int>(pieces_.size());
    // Starting from zeros leaves the right end blank where a row is shorter than the widest one.
    out_.dots.assign(static_cast<size_t>(out_.width) * pieces_.size(), 0);
    for (size_t row = 0; row < pieces_.size(); ++row) {
      const Piece& p = pieces_[row];
      uint8_t* dots = out_.dots.data() + row * static_cast<size_t>(out_.width);
      // Bit 7 comes first: a byte A0h becomes the dots 1 0 1 0 0 0 0 0.
      for (size_t i = 0; i < p.length * 8; ++i) dots[i] = (in_[p.at + i / 8] >> (7 - i % 8)) & 1;
    }
    return true;
  }

  // Rows are counted from the topmost line, which drops the feed before it. With a spacing of 8,
  // lines at y = 8 and y = 16 give top 8, bottom 24 and a height of 16.
  bool paintLines() {
    long long top = pieces_.front().y, bottom = 0, right = 0;
    for (const Piece& p : pieces_) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y + 8);
      right = std::max(right, p.x + static_cast<long long>(p.length));
    }
    // Line feeds alone can move the head very far, so the height is checked before it is narrowed
    // to int and used to size the picture.
    if (bottom - top > kMaxPreviewDots)
      return fail(in_.size(), "a picture higher than " + std::to_string(kMaxPreviewDots) + " dots");
    out_.width = static_cast<int>(right);
    out_.height = static_cast<int>(bottom - top);
    out_.dots.assign(static_cast<size_t>(out_.width) * static_cast<size_t>(out_.height), 0);
    for (const Piece& p : pieces_) {
      for (size_t i = 0; i < p.length; ++i) {
        const uint8_t pins = in_[p.at + i];
        for (int k = 0; k < 8; ++k) {
          if (!(pins & (0x80 >> k))) continue;
          size_t y = static_cast<size_t>(p.y - top + k), x = static_cast<size_t>(p.x) + i;
          // Dots are only set, not cleared, so lines that overlap, after a feed of less than 8
          // rows or a carriage return alone, print over each other as on paper.
          out_.dots[y * static_cast<size_t>(out_.width) + x] = 1;
        }
      }
    }
    return true;
  }

  std::span<const uint8_t> in_;
  PrintPreview& out_;
  std::string& error_;
  size_t pos_ = 0;
  // ESC/P: the print head's line (in pin rows) and column, the line spacing in pin rows
  // (1/6 inch at power-on) and the graphics command in use.
  long long y_ = 0, x_ = 0;
  // At 12 rows a feed leaves 4 blank rows between lines of 8 pins until ESC 3 changes it.
  int spacing_ = 12;
  // 0 until the first bit image, then its command letter, 'K' or 'L'.
  uint8_t density_ = 0;
  // PCL: inside ESC *r1A ... ESC *rB.
  bool raster_ = false;
  std::vector<Piece> pieces_;
};

}  // namespace

bool decodePrinterStream(std::span<const uint8_t> bytes, PrintPreview& preview,
                         std::string& error) {
  // Clears the results of an earlier call. After a failure the preview has no dots, but language
  // and resolution may already be set.
  preview = PrintPreview{};
  error.clear();
  if (bytes.empty()) {
    error = "the stream is empty";
    return false;
  }
  return Reader(bytes, preview, error).run();
}

}  // namespace vemo
