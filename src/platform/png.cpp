// PNG encoding by hand on zlib: signature, IHDR, PLTE (palette pictures), one IDAT, IEND.
#include "platform/png.h"

#include <zlib.h>

#include <fstream>

namespace vemo {

namespace {

// Assembles PNG files in memory and can write the screen to disk as one. The three encoders share
// a path: signature, header chunk, for palette pictures the colours, then the rows, each led by a
// filter byte, which putImage compresses into a single data chunk before closing the file. Numbers
// go out with the high byte first, as PNG requires. The encoders do not check sizes, so the pixel
// span must hold the full width times height.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putU32(out, uint32_t(data.size()));
  // An index rather than a pointer, because the inserts may move the buffer. The checksum covers
  // type and data but not the length, and the length counts the data alone.
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
  putU32(out, uint32_t(crc));
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::vector<uint8_t> headerChunk(int width, int height, uint8_t bitDepth, uint8_t colourType) {
  std::vector<uint8_t> header;
  putU32(header, uint32_t(width));
  putU32(header, uint32_t(height));
  header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});  // deflate, no filter, no interlace
  return header;
}

// The IDAT and IEND chunks of the filtered rows (each row led by its filter byte).
void putImage(std::vector<uint8_t>& out, const std::vector<uint8_t>& raw) {
  // The worst-case size for zlib's output; compress2 replaces it with the size really used, and
  // the buffer is cut to that.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED);
  packed.resize(packedSize);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
}

}  // namespace

std::vector<uint8_t> encodeBitmapPng(int width, int height, std::span<const uint8_t> dots) {
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  putChunk(out, "IHDR", headerChunk(width, height, 1, 0));  // 1 bit, greyscale
  // Rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
  const size_t rowBytes = (size_t(width) + 7) / 8;
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * (rowBytes + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type 0 (none)
    const uint8_t* row = dots.data() + size_t(y) * size_t(width);
    for (size_t byte = 0; byte < rowBytes; ++byte) {
      uint8_t bits = 0xFF;  // white
      for (size_t i = 0; i < 8 && byte * 8 + i < size_t(width); ++i) {
        // The leftmost pixel is the highest bit, and a cleared bit is black. In a row of 10 with
        // only pixel 9 set, the second byte is 0xFF without 0x40, or 0xBF; its six padding bits
        // stay 1.
        if (row[byte * 8 + i]) bits = uint8_t(bits & ~(0x80 >> i));
      }
      raw.push_back(bits);
    }
  }
  putImage(out, raw);
  return out;
}

std::vector<uint8_t> encodePalettePng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const Rgb> palette) {
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  putChunk(out, "IHDR", headerChunk(width, height, 8, 3));  // 8 bits, palette

  std::vector<uint8_t> plte;
  // A pixel value is the position of its colour here, so the palette must cover every index used
  // and PNG allows it at most 256 entries. The chunk has to come before the image data.
  for (const Rgb& c : palette) plte.insert(plte.end(), {c.r, c.g, c.b});
  putChunk(out, "PLTE", plte);

  // Each row starts with filter type 0 (none).
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * size_t(width + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* row = indices.data() + size_t(y) * size_t(width);
    raw.insert(raw.end(), row, row + width);
  }
  putImage(out, raw);
  return out;
}

std::vector<uint8_t> encodeRgbaPng(int width, int height, std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  putChunk(out, "IHDR", headerChunk(width, height, 8, 6));  // 8 bits, RGBA
  // Four bytes a pixel, copied as they are; PNG expects colours not multiplied by alpha.
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * (rowBytes + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type 0 (none)
    const uint8_t* row = rgba.data() + size_t(y) * rowBytes;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  putImage(out, raw);
  return out;
}

bool writeScreenPng(const std::string& path, const Screen& screen) {
  auto bytes = encodePalettePng(kScreenWidth, kScreenHeight, screen.pixels, kPalette);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();  // a full disk may show only when the buffered bytes go out
  // Covers every step: a file that could not be opened has already set the fail state, and the
  // write and close leave it set.
  return !file.fail();
}

}  // namespace vemo
