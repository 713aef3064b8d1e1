// The four raster outputs (laser or dot-matrix, portrait or landscape) over a frame
// buffer of colour indices.
//
// A "dot byte" is 8 horizontally neighbouring pixels of one row turned into 8 dots, bit 7
// the leftmost pixel. Which colours make a dot depends on the row's group: the rows are
// taken in the order they are read (portrait from the top, landscape from the bottom of
// each 8-pixel column) and their groups run 3, 2, 1, 0, 3, 2, ...
//
// Streams (ESC = 1Bh):
//   laser          ESC *t<res>R ESC *r1A, then the rows, then ESC *rB
//     portrait     per screen row: the layout's row command (ESC *b80W) + its bytes
//     landscape    per 8-pixel column from the left: 8 rows ESC *b90W + 90 bytes, row k
//                  holding bit k (from the left) of the column's dot bytes, the bottom
//                  screen row first
//   dot-matrix     ESC 3 24 (8 pins a line), then the lines
//     portrait     per band of 8 screen rows: CR LF ESC L D0h 02h + 720 columns, each a
//                  byte of the band's pixels in that column (bit 0 the band's last row)
//     landscape    per 8-pixel column: CR LF ESC K nL nH + the column's dot bytes from
//                  the bottom row up (bit 7 = leftmost pixel = top pin)
// The bytes go out in blocks; the first byte the printer does not answer with "ready"
// ends the stream.
#include "print/rasterprint.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

namespace vemo {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int kLineBytes = 720;     // the line buffer: 720 columns, or 8 rows of 90 bytes
constexpr int kLaserRowBytes = 90;  // a landscape raster row: 720 dots

// One screen layout per supported frame size.
struct Layout {
  int width, height;
  int rowCommandBytes;  // bytes of a laser portrait row: ESC *b<n>W
  int landscapeLength;  // N of a dot-matrix landscape line
  int byteRepeat;       // each landscape dot byte sent this many times
  bool monochrome;      // one bit a pixel: every colour but 0 a dot, no masks
};

constexpr std::array<Layout, 5> kLayouts{{
    {320, 200, 40, 200, 1, false},
    {640, 200, 80, 400, 2, false},
    {640, 350, 80, 350, 1, false},
    {640, 480, 80, 480, 1, false},
    {720, 350, 90, 350, 1, true},
}};

const Layout* layoutOf(const FrameBuffer& frame) {
  for (const Layout& l : kLayouts) {
    if (l.width == frame.width && l.height == frame.height) return &l;
  }
  return nullptr;
}

// The colour-to-dot masks of the patterns, by row group and colour plane (0 blue,
// 1 green, 2 red, 3 intensity).
constexpr uint8_t kPatternMasks[4][4] = {
    {0x01, 0x54, 0xEE, 0x00},
    {0x10, 0x2A, 0xDD, 0x00},
    {0x04, 0x15, 0xBB, 0x40},
    {0x40, 0x8A, 0x77, 0x00},
};

// For each row group and colour, the dot positions of an 8-pixel group at which that
// colour prints: the OR of the masks of the planes the colour has.
using DotTable = std::array<std::array<uint8_t, 16>, 4>;

DotTable dotTable(bool patterns, bool monochrome) {
  DotTable t{};
  for (int g = 0; g < 4; ++g) {
    for (int c = 1; c < 16; ++c) {
      uint8_t dots = 0xFF;
      if (patterns && !monochrome) {
        dots = 0;
        for (int p = 0; p < 4; ++p) {
          if (c & (1 << p)) dots = static_cast<uint8_t>(dots | kPatternMasks[g][p]);
        }
      }
      t[static_cast<size_t>(g)][static_cast<size_t>(c)] = dots;
    }
  }
  return t;
}

// Row group of the i-th row read.
int groupOf(int i) {
  return 3 - (i & 3);
}

class DotReader {
 public:
  DotReader(const FrameBuffer& frame, const DotTable& table) : frame_(frame), table_(table) {}
  // The dot byte of the 8 pixels from column 8 * cx in row y, with the masks of group g.
  uint8_t dotByte(int y, int cx, int g) const {
    const uint8_t* px = row(y) + 8 * cx;
    const auto& dots = table_[static_cast<size_t>(g)];
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
      out = static_cast<uint8_t>(out | (dots[px[i] & 0x0F] & (0x80 >> i)));
    }
    return out;
  }
  // The dot of the pixel at (x, y) with the masks of group g: 0 or 1.
  int dot(int x, int y, int g) const {
    uint8_t c = row(y)[x] & 0x0F;
    return (table_[static_cast<size_t>(g)][c] >> (7 - (x & 7))) & 1;
  }

 private:
  const uint8_t* row(int y) const {
    return frame_.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame_.width);
  }
  const FrameBuffer& frame_;
  const DotTable& table_;
};

// Collects bytes into blocks for the printer and stops for good at the first failure.
class Emitter {
 public:
  Emitter(PrinterPort& printer, int port) : printer_(printer), port_(port) {}
  bool failed() const { return failed_; }
  void put(uint8_t b) {
    if (used_ == block_.size()) flush();
    block_[used_++] = b;
  }
  void put(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) put(b);
  }
  void put(std::string_view text) {
    for (char c : text) put(static_cast<uint8_t>(c));
  }
  void flush() {
    if (failed_ || used_ == 0) {
      used_ = 0;
      return;
    }
    size_t sent = 0;
    uint8_t answer = printer_.sendBlock(port_, std::span(block_.data(), used_), sent);
    if (!printerReady(answer) || sent < used_) failed_ = true;
    used_ = 0;
  }

 private:
  PrinterPort& printer_;
  int port_;
  std::array<uint8_t, 8192> block_{};
  size_t used_ = 0;
  bool failed_ = false;
};

void laserStart(Emitter& out, std::string_view resolution) {
  out.put(kEsc);
  out.put("*t");
  out.put(resolution);
  out.put("R");
  out.put(kEsc);
  out.put("*r1A");
}

void laserEnd(Emitter& out) {
  out.put(kEsc);
  out.put("*rB");
}

void laserRowCommand(Emitter& out, int bytes) {
  out.put(kEsc);
  out.put("*b");
  out.put(std::to_string(bytes));
  out.put("W");
}

void laserPortrait(Emitter& out, const FrameBuffer& frame, const Layout& layout,
                   const DotReader& reader, std::string_view resolution) {
  laserStart(out, resolution);
  laserRowCommand(out, layout.rowCommandBytes);
  const int groups = frame.width / 8;
  for (int y = 0; y < frame.height && !out.failed(); ++y) {
    for (int cx = 0; cx < groups; ++cx) out.put(reader.dotByte(y, cx, groupOf(y)));
    if (y + 1 < frame.height) laserRowCommand(out, layout.rowCommandBytes);
  }
  laserEnd(out);
}

// Turns 8 dot bytes, one per dot position, into 8 buffer bytes, one per pixel of the
// group: bit 7 - j of out[k] is bit 7 - k of in[j] (an 8 x 8 bit matrix transposed).
void transpose8(const uint8_t* in, uint8_t* out) {
  uint64_t x = 0;
  for (int j = 0; j < 8; ++j) x = x << 8 | in[j];
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x = x ^ t ^ (t << 28);
  for (int k = 7; k >= 0; --k, x >>= 8) out[k] = static_cast<uint8_t>(x);
}

void laserLandscape(Emitter& out, const FrameBuffer& frame, const DotReader& reader,
                    std::string_view resolution, int rowRepeat, int dotRepeat) {
  laserStart(out, resolution);
  constexpr int kDots = kLaserRowBytes * 8;
  std::array<uint8_t, kLineBytes> buffer{};  // 8 rows of 90 bytes
  std::array<uint8_t, kDots> column{};       // the dot byte at each dot position
  const int groups = frame.width / 8;
  for (int cx = 0; cx < groups && !out.failed(); ++cx) {
    column.fill(0);
    int position = 0;
    for (int i = 0; i < frame.height && position < kDots; ++i) {
      const uint8_t dots = reader.dotByte(frame.height - 1 - i, cx, groupOf(i));
      for (int r = 0; r < dotRepeat && position < kDots; ++r)
        column[static_cast<size_t>(position++)] = dots;
    }
    for (int b = 0; b < kLaserRowBytes; ++b) {
      uint8_t rows[8];
      transpose8(column.data() + 8 * b, rows);
      for (int k = 0; k < 8; ++k) buffer[static_cast<size_t>(k * kLaserRowBytes + b)] = rows[k];
    }
    for (int k = 0; k < 8; ++k) {
      for (int r = 0; r < rowRepeat; ++r) {
        laserRowCommand(out, kLaserRowBytes);
        out.put(std::span(buffer.data() + k * kLaserRowBytes, kLaserRowBytes));
      }
    }
    buffer.fill(0);
  }
  laserEnd(out);
}

void dotMatrixSetup(Emitter& out) {
  out.put(kEsc);
  out.put(0x33);
  out.put(24);  // 24/216 inch: 8 pins join the next line without a gap
}

void dotMatrixLineHeader(Emitter& out, uint8_t command, int columns) {
  out.put(0x0D);
  out.put(0x0A);
  out.put(kEsc);
  out.put(command);
  out.put(static_cast<uint8_t>(columns & 0xFF));
  out.put(static_cast<uint8_t>(columns >> 8));
}

void dotMatrixPortrait(Emitter& out, const FrameBuffer& frame, const DotReader& reader) {
  dotMatrixSetup(out);
  std::array<uint8_t, kLineBytes> buffer{};
  auto sendBand = [&] {
    dotMatrixLineHeader(out, 'L', kLineBytes);
    out.put(buffer);
    buffer.fill(0);
  };
  const int width = std::min(frame.width, kLineBytes);
  for (int y = 0; y < frame.height && !out.failed(); ++y) {
    const int g = groupOf(y);
    for (int x = 0; x < width; ++x) {
      uint8_t& column = buffer[static_cast<size_t>(x)];
      column = static_cast<uint8_t>((column << 1) | reader.dot(x, y, g));
    }
    if (y % 8 == 7) sendBand();
  }
  // A last band of fewer than 8 rows goes out as it is: its rows in the low bits.
  if (frame.height % 8 != 0) sendBand();
}

void dotMatrixLandscape(Emitter& out, const FrameBuffer& frame, const Layout& layout,
                        const DotReader& reader) {
  dotMatrixSetup(out);
  const int groups = frame.width / 8;
  for (int cx = 0; cx < groups && !out.failed(); ++cx) {
    dotMatrixLineHeader(out, 'K', layout.landscapeLength);
    for (int i = 0; i < frame.height; ++i) {
      uint8_t dots = reader.dotByte(frame.height - 1 - i, cx, groupOf(i));
      for (int r = 0; r < layout.byteRepeat; ++r) out.put(dots);
    }
  }
}

}  // namespace

bool patternDot(uint8_t colour, int x, int y) {
  static const DotTable patterns = dotTable(true, false);
  return ((patterns[static_cast<size_t>(groupOf(y))][colour & 0x0F] >> (7 - (x & 7))) & 1) != 0;
}

FrameBuffer screenFrame(const Screen& screen) {
  int rows = std::clamp(screen.rows, 0, kScreenHeight);
  return {std::span(screen.pixels.data(), static_cast<size_t>(rows * kScreenWidth)), kScreenWidth,
          rows};
}

void printScreen(PrinterPort& printer, const FrameBuffer& frame, std::string_view resolution,
                 int& port, int patterns, int rowRepeat, int dotRepeat, int landscape) {
  const Layout* layout = layoutOf(frame);
  if (layout == nullptr) return;
  assert(frame.pixels.size() >= static_cast<size_t>(frame.width * frame.height));
  const DotTable table = dotTable(patterns != 0, layout->monochrome);
  const DotReader reader(frame, table);
  const bool laser = resolution.size() == 3;

  printer.beginJob(port);
  Emitter out(printer, port);
  if (laser && landscape) {
    laserLandscape(out, frame, reader, resolution, rowRepeat, dotRepeat);
  } else if (laser) {
    laserPortrait(out, frame, *layout, reader, resolution);
  } else if (landscape) {
    dotMatrixLandscape(out, frame, *layout, reader);
  } else {
    dotMatrixPortrait(out, frame, reader);
  }
  out.flush();
  const bool complete = !out.failed();
  if (!printer.endJob(port, complete) || !complete) port = kPrintStopped;
}

}  // namespace vemo
