// PNG encoding by hand on zlib: signature, IHDR, PLTE, one IDAT, IEND.
#include "platform/png.h"

#include <zlib.h>

#include <fstream>

namespace vemo {

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putU32(out, uint32_t(data.size()));
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
  putU32(out, uint32_t(crc));
}

}  // namespace

std::vector<uint8_t> encodePalettePng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const Rgb> palette) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> out(kSignature, kSignature + 8);

  std::vector<uint8_t> header;
  putU32(header, uint32_t(width));
  putU32(header, uint32_t(height));
  header.insert(header.end(),
                {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter, no interlace
  putChunk(out, "IHDR", header);

  std::vector<uint8_t> plte;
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
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED);
  packed.resize(packedSize);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

bool writeScreenPng(const std::string& path, const Screen& screen) {
  auto bytes = encodePalettePng(kScreenWidth, kScreenHeight, screen.pixels, kPalette);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file);
}

}  // namespace vemo
