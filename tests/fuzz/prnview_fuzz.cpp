// Printer streams as vemo-prnview reads them: any bytes decode or are refused with a
// message naming a byte offset of the stream; a picture is within the largest size, one
// dot a pixel, each dot a set bit of the stream; written again as a stream of its
// language the picture decodes to the same dots (ESC/P in whole 8-pin lines, so up to
// seven empty rows are added below).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "print/prnstream.h"

using namespace vemo;
using vemo::fuzz::check;

namespace {

void put(std::vector<uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
}

std::vector<uint8_t> encodePcl(const PrintPreview& p) {
  std::vector<uint8_t> out;
  if (p.resolution > 0) put(out, "\x1b*t" + std::to_string(p.resolution) + "R");
  put(out, "\x1b*r1A");
  const int bytes = p.width / 8;
  for (int y = 0; y < p.height; ++y) {
    put(out, "\x1b*b" + std::to_string(bytes) + "W");
    for (int i = 0; i < bytes; ++i) {
      uint8_t b = 0;
      for (int k = 0; k < 8; ++k)
        if (p.dot(i * 8 + k, y)) b = static_cast<uint8_t>(b | 0x80 >> k);
      out.push_back(b);
    }
  }
  put(out, "\x1b*rB");
  return out;
}

std::vector<uint8_t> encodeEscP(const PrintPreview& p) {
  std::vector<uint8_t> out = {0x1b, '3', 24};  // 8 pin rows a line
  for (int top = 0; top < p.height; top += 8) {
    out.insert(out.end(), {0x1b, 'K', static_cast<uint8_t>(p.width & 0xff),
                           static_cast<uint8_t>(p.width >> 8)});
    for (int x = 0; x < p.width; ++x) {
      uint8_t pins = 0;
      for (int k = 0; k < 8 && top + k < p.height; ++k)
        if (p.dot(x, top + k)) pins = static_cast<uint8_t>(pins | 0x80 >> k);
      out.push_back(pins);
    }
    out.insert(out.end(), {0x0d, 0x0a});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintPreview p;
  std::string error;
  if (!decodePrinterStream(std::span(data, size), p, error)) {
    check(error.rfind("offset ", 0) == 0 || error == "the stream is empty",
          "the message names no offset");
    const size_t offset = std::strtoull(error.c_str() + 7, nullptr, 10);
    check(offset <= size, "the message names an offset beyond the stream");
    return 0;
  }
  check(error.empty(), "a decoded stream reports an error");
  check(p.language != PrintPreview::Language::None, "a picture of no printer language");
  check(p.width > 0 && p.height > 0 && p.width <= kMaxPreviewDots && p.height <= kMaxPreviewDots,
        "a picture outside the size limit");
  check(p.dots.size() == size_t(p.width) * size_t(p.height), "the dots are not width x height");
  size_t dots = 0;
  for (uint8_t d : p.dots) {
    check(d <= 1, "a dot value other than 0 and 1");
    dots += d;
  }
  size_t bits = 0;
  for (size_t i = 0; i < size; ++i) bits += size_t(std::popcount(data[i]));
  check(dots <= bits, "more dots than set bits in the stream");

  const bool pcl = p.language == PrintPreview::Language::Pcl;
  const std::vector<uint8_t> again = pcl ? encodePcl(p) : encodeEscP(p);
  PrintPreview q;
  check(decodePrinterStream(again, q, error), "the picture written again decodes");
  check(q.language == p.language && q.width == p.width && q.resolution == p.resolution,
        "the picture written again has another language, width or resolution");
  const int height = pcl ? p.height : (p.height + 7) / 8 * 8;
  check(q.height == height, "the picture written again has another height");
  for (int y = 0; y < q.height; ++y)
    for (int x = 0; x < q.width; ++x)
      check(q.dot(x, y) == (y < p.height && p.dot(x, y)),
            "the picture written again has other dots");
  return 0;
}
