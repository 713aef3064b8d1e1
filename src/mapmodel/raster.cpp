// Raster primitives: the fast line and PCX pictures of the screen.
#include "mapmodel/raster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/datafile.h"
#include "platform/draw.h"
#include "platform/errors.h"

namespace vemo {

namespace {

constexpr size_t kPcxReadBlock = 16384;  // bytes of the picture read at a time

bool onScreen(const Screen& s, int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < s.rows;
}

int word(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}

void putWord(uint8_t* p, int v) {
  p[0] = uint8_t(v & 0xFF);
  p[1] = uint8_t((v >> 8) & 0xFF);
}

// The eight pixels of a plane byte, one screen byte each, as the lowest bit of each: the
// byte's leftmost pixel (its top bit) first in memory. Setting a plane is then one
// 64-bit operation a plane byte rather than eight.
constexpr std::array<uint64_t, 256> kSpreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned k = 0; k < 8; ++k) {
      const unsigned byte = std::endian::native == std::endian::little ? k : 7 - k;
      table[b] |= uint64_t(b >> (7 - k) & 1) << (8 * byte);
    }
  return table;
}();
constexpr uint64_t kLowBits = 0x0101010101010101ull;  // bit 0 of each of eight pixels

// Sets plane `plane` (0..3) of the eight pixels at `px` from the bits of `b`; the other
// planes keep theirs.
void setPlaneBits(uint8_t* px, int plane, uint8_t b) {
  uint64_t pixels;
  std::memcpy(&pixels, px, sizeof pixels);
  pixels = (pixels & ~(kLowBits << plane)) | kSpreadBits[b] << plane;
  std::memcpy(px, &pixels, sizeof pixels);
}

// Writes one byte of a colour plane at a linear plane address (80 bytes a row), as the
// picture data lands in video memory; addresses past the screen are dropped.
void putPlaneByte(Screen& s, long address, int plane, uint8_t b) {
  if (plane > 3 || address < 0 || address >= long(kPlaneBytes) * kScreenHeight) return;
  setPlaneBits(
      &s.pixels[size_t((address / kPlaneBytes) * kScreenWidth + (address % kPlaneBytes) * 8)],
      plane, b);
}

}  // namespace

void fastLine(Screen& s, int x1, int y1, int x2, int y2, uint16_t colourWord) {
  if (!onScreen(s, x1, y1) || !onScreen(s, x2, y2)) raiseError(kErrBadCall);
  const auto op = RasterOp(uint8_t(colourWord >> 8) & 0x18);
  drawLine(s, x1, y1, x2, y2, uint8_t(colourWord & 0x0F), op);
}

int16_t openPcx(PcxState& pcx, const std::string& path, std::string& header) {
  std::FILE* opened = nullptr;
  if (openDataStream(path, opened) != 0) return kPcxNotReady;
  return openPcx(pcx, opened, header);
}

int16_t openPcx(PcxState& pcx, std::FILE* stream, std::string& header) {
  pcx.file.reset(stream);
  if (!stream) return kPcxNotReady;
  uint8_t h[kPcxHeaderSize];
  if (std::fread(h, 1, sizeof h, pcx.file.get()) != sizeof h || h[2] != 1) {
    pcx.file.reset();
    return kPcxNotReady;
  }
  pcx.bitsPerPixel = h[3];
  pcx.xMin = word(h + 4);
  pcx.yMin = word(h + 6);
  pcx.xMax = word(h + 8);
  pcx.yMax = word(h + 10);
  pcx.hRes = word(h + 12);
  pcx.vRes = word(h + 14);
  pcx.planes = h[65];
  pcx.bytesPerLine = word(h + 66);
  if (header.size() < kPcxHeaderBufferSize) {
    pcx.file.reset();
    return kPcxNotReady;
  }
  std::memcpy(header.data(), h, 68);
  if (pcx.bitsPerPixel == 8) {
    std::FILE* f = pcx.file.get();
    if (std::fseek(f, -768, SEEK_END) != 0 || std::fread(header.data() + 68, 1, 768, f) != 768) {
      pcx.file.reset();
      return kPcxNotReady;
    }
  }
  if (std::fseek(pcx.file.get(), long(kPcxHeaderSize), SEEK_SET) != 0) {
    pcx.file.reset();
    return kPcxNotReady;
  }
  return kPcxReady;
}

void decodePcxToScreen(PcxState& pcx, Screen& s, int page) {
  std::FILE* f = pcx.file.get();
  ++s.changes;
  if (!f || page != 0 || pcx.planes <= 0 || pcx.bytesPerLine <= 0) {
    pcx.file.reset();
    return;
  }
  uint8_t block[kPcxReadBlock];
  size_t have = 0, pos = 0;
  auto next = [&](uint8_t& b) {
    if (pos == have) {
      have = std::fread(block, 1, sizeof block, f);
      pos = 0;
      if (have == 0) return false;
    }
    b = block[pos++];
    return true;
  };
  // A run may continue into the next plane line, so its count survives the line's end.
  int runLeft = 0;
  uint8_t runByte = 0;
  // The picture's shape in locals: the stores into the pixels could alias its fields,
  // which would then be read again for every byte.
  const int planes = pcx.planes, bytesPerLine = pcx.bytesPerLine;
  const int lastRow = std::min(pcx.yMax, kScreenHeight - 1);
  for (int row = 0; row <= lastRow; ++row) {
    uint8_t* rowPixels = &s.pixels[pixelIndex(0, row)];
    for (int plane = 0; plane < planes; ++plane) {
      for (int i = 0; i < bytesPerLine; ++i) {
        if (runLeft == 0) {
          uint8_t b;
          if (!next(b)) {
            pcx.file.reset();
            return;
          }
          if (b > 0xC0) {
            runLeft = b - 0xC0;
            if (!next(runByte)) {
              pcx.file.reset();
              return;
            }
          } else {
            runLeft = 1;
            runByte = b;
          }
        }
        // Within a screen row (row <= 479) the byte's pixels are found directly.
        if (plane < 4 && i < kPlaneBytes)
          setPlaneBits(rowPixels + 8 * i, plane, runByte);
        else
          putPlaneByte(s, long(row) * kPlaneBytes + i, plane, runByte);
        --runLeft;
      }
    }
  }
  pcx.file.reset();
}

namespace {

// The largest encoding of a plane line: every byte a count and the byte.
constexpr size_t kLargestLineCode = 2 * kPlaneBytes;

// Run-length encoding of one plane line into `out`, which has room for 2 * length bytes;
// the end of what was written.
uint8_t* encodeRuns(const uint8_t* line, int length, uint8_t* out) {
  for (int i = 0; i < length;) {
    const uint8_t b = line[i];
    int n = 1;
    while (i + n < length && n < 63 && line[i + n] == b) ++n;
    if (n > 1 || b >= 0xC0) *out++ = uint8_t(0xC0 + n);
    *out++ = b;
    i += n;
  }
  return out;
}

}  // namespace

void encodePcxLine(const uint8_t* line, int length, std::string& out) {
  const size_t at = out.size();
  out.resize(at + 2 * static_cast<size_t>(std::max(length, 0)));
  auto* start = reinterpret_cast<uint8_t*>(out.data()) + at;
  out.resize(at + static_cast<size_t>(encodeRuns(line, length, start) - start));
}

int16_t saveScreenPcx(PcxState& pcx, const Screen& s, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return kPcxSaveFailed;
  const bool ok = saveScreenPcx(pcx, s, f) == kPcxSaved;
  return std::fclose(f) == 0 && ok ? kPcxSaved : kPcxSaveFailed;
}

int16_t saveScreenPcx(PcxState& pcx, const Screen& s, std::FILE* f) {
  const int yMax = s.rows == 350 ? 349 : 479;
  const int xMax = 639;
  uint8_t h[kPcxHeaderSize] = {};
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = 1;
  putWord(h + 4, pcx.xMin);
  putWord(h + 6, pcx.yMin);
  putWord(h + 8, xMax);
  putWord(h + 10, yMax);
  putWord(h + 12, xMax + 1);
  putWord(h + 14, yMax + 1);
  for (size_t c = 0; c < 16; ++c) {
    h[16 + 3 * c] = kPalette[c].r;
    h[17 + 3 * c] = kPalette[c].g;
    h[18 + 3 * c] = kPalette[c].b;
  }
  h[65] = 4;
  putWord(h + 66, (xMax + 1) / 8);

  // The whole picture is encoded into one buffer and written with the header in one go.
  std::vector<uint8_t> out(kPcxHeaderSize + size_t(yMax + 1) * 4 * kLargestLineCode);
  std::memcpy(out.data(), h, sizeof h);
  uint8_t* end = out.data() + kPcxHeaderSize;
  uint8_t line[kPlaneBytes];
  for (int row = pcx.yMin; row <= yMax; ++row)
    for (int plane = 0; plane < 4; ++plane) {
      readPlaneRow(s, row, plane, line);
      end = encodeRuns(line, kPlaneBytes, end);
    }
  const auto size = static_cast<size_t>(end - out.data());
  bool ok = std::fwrite(out.data(), 1, size, f) == size;
  if (std::fflush(f) != 0) ok = false;
  return ok ? kPcxSaved : kPcxSaveFailed;
}

}  // namespace vemo
